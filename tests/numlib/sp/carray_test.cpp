/*
 * Checks that the data pointer and size of a Carray stay consistent through construction, resize
 * and reallocate. resize keeps the leading values and, if it fails, leaves the array alone and
 * returns its current size; reallocate gives up the old contents and, if it fails, leaves an empty
 * array and returns 0.
 */
#include "numlib/sp/carray.h"

#include <gtest/gtest.h>

#include "numlib/sp/complex.h"

namespace {

TEST(Carray, ComplexElementsStartAtZero) {
  Carray<float_complex> a(4);
  ASSERT_NE(a.data, nullptr);
  EXPECT_EQ(a.size, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.data[i], float_complex(0, 0));
  Carray<double_complex> b(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.data[i], double_complex(0, 0));
}

TEST(Carray, EmptyAndFailedAllocationLeaveNullData) {
  Carray<double> empty(0);
  EXPECT_EQ(empty.data, nullptr);
  EXPECT_EQ(empty.size, 0);
  // A negative count reads back as size 0, so loops up to size do not touch the null data.
  Carray<cmplx> negative(-5);
  EXPECT_EQ(negative.data, nullptr);
  EXPECT_EQ(negative.size, 0);
}

TEST(Carray, ResizeKeepsTheLeadingValues) {
  Carray<double> a(5);
  for (int i = 0; i < 5; ++i) a.data[i] = i + 1;
  const double* before = a.data;
  EXPECT_EQ(a.resize(5), 5);
  EXPECT_EQ(a.data, before);  // same size: nothing reallocated
  EXPECT_EQ(a.resize(3), 3);
  EXPECT_EQ(a.size, 3);
  EXPECT_EQ(a.data[0], 1);
  EXPECT_EQ(a.data[2], 3);
  // Only the three surviving values are defined by this test; nothing is asserted about elements 3
  // and 4 after growing.
  EXPECT_EQ(a.resize(5), 5);
  EXPECT_EQ(a.data[2], 3);
  // A size that cannot be allocated keeps the array as it was.
  EXPECT_EQ(a.resize(-1), 5);
  EXPECT_EQ(a.data[1], 2);
}

TEST(Carray, ReallocateDropsTheOldBlock) {
  Carray<float> a(3);
  EXPECT_EQ(a.reallocate(7), 1);
  EXPECT_EQ(a.size, 7);
  ASSERT_NE(a.data, nullptr);
  EXPECT_EQ(a.reallocate(-2), 0);
  EXPECT_EQ(a.size, 0);
  EXPECT_EQ(a.data, nullptr);
}

}  // namespace
