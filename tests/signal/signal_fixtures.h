// Small signals for the signal-store tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "signal/listed_signal.h"

namespace halvarind_test {

inline float* Samples(const std::vector<float>& v) {
  float* a = new float[v.size() + 2]();
  std::copy(v.begin(), v.end(), a);
  return a;
}

// A signal of the given kind with one array per channel (the kind is kept
// even when SetMultiData would change it).
inline void Fill(CTovSignal& s, int32_t type, const std::vector<std::vector<float>>& channels, float scale = 1,
                 float shift = 0) {
  std::vector<float*> arrays;
  std::vector<int32_t> sizes;
  for (const auto& c : channels) {
    arrays.push_back(Samples(c));
    sizes.push_back(static_cast<int32_t>(c.size()));
  }
  s.Type = type;
  s.SetMultiData(arrays.data(), sizes.data(), static_cast<int16_t>(channels.size()));
  s.Type = type;
  s.Scale = scale;
  s.Shift = shift;
}

// A new valid single-channel signal titled title.
inline CTovSignal* NewSignal(const std::string& title, std::vector<float> samples = {1, 2, 3}) {
  CTovSignal* s = new CTovSignal;
  Fill(*s, kSigSignal, {samples});
  s->SetTitle(title, 0);
  s->Validate();
  return s;
}

// An inter-beat-interval series without samples, with a title and units.
inline void EmptyIbi(CTovSignal& s) {
  Fill(s, kSigIbi, {{}}, 1, 0);
  s.SetTitle("no beats", 0);
  s.UnitX = "s";
  s.UnitY = "ms";
}

// Writes EmptyIbi to path with handler h and expects it read back unchanged.
template <typename Handler>
void ExpectEmptyIbiRoundTrip(Handler& h, const std::string& path) {
  CTovSignal empty;
  EmptyIbi(empty);
  ASSERT_TRUE(empty.Validate());
  ASSERT_EQ(h.Write(path.c_str(), &empty), 0);
  CTovSignal back;
  ASSERT_EQ(h.Read(path.c_str(), &back), 0);
  EXPECT_EQ(back.Type, kSigIbi);
  EXPECT_EQ(back.GetTitle(), "no beats");
  EXPECT_EQ(back.UnitX, "s");
  EXPECT_EQ(back.UnitY, "ms");
  EXPECT_EQ(back.Dim, 1);
  EXPECT_EQ(back.GetSize(), 0);
  EXPECT_TRUE(back.Validate());
}

}  // namespace halvarind_test
