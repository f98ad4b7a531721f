/*
 * Checks the signal record by itself: taking in samples, validating them, asking for ranges,
 * titles and copying. Most tests hand over arrays, set the kind, shift and scale, and call
 * Validate, which replaces samples that are not finite and works out the extremes. The range
 * queries use 1 and up for channels and negative numbers for axes: -1 for y, -2 for x and -3 for
 * the values of a grid.
 */
#include "signal/sig_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each call makes a new array, which the tests pass to SetData or SetMultiData and never delete
// themselves. The two extra places are not filled, and they keep the array from having length 0
// when v is empty.
float* Samples(const std::vector<float>& v) {
  float* a = new float[v.size() + 2];
  for (size_t i = 0; i < v.size(); ++i) a[i] = v[i];
  return a;
}

// The positions of the extremes are x values and not indexes: shift + index * scale. With shift 10
// and scale 2, a maximum at index 2 is expected at 14.
struct ValidateCase {
  const char* name;
  std::vector<float> samples;
  float shift, scale;
  bool valid;
  float max, min, argmax, argmin;
};

class ValidateTable : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateTable, ExtremesPositionsAndUndefinedSamples) {
  const ValidateCase& c = GetParam();
  CTovSigRecord r;
  r.SetData(Samples(c.samples), static_cast<int32_t>(c.samples.size()));
  r.Shift = c.shift;
  r.Scale = c.scale;
  ASSERT_EQ(r.Validate(), c.valid);
  for (int32_t i = 0; i < r.Size; ++i) {
    // The input copy is asked, since Validate has overwritten the record's own sample with
    // kUndefined. This happens even when the record turns out not to be valid.
    if (!std::isfinite(c.samples[i])) {
      EXPECT_EQ(r.Data[i], kUndefined) << i;
    }
  }
  // Without a defined sample there are no extremes to compare.
  if (!c.valid) return;
  EXPECT_EQ(r.MaxY, c.max);
  EXPECT_EQ(r.MinY, c.min);
  EXPECT_EQ(r.ArgMaxY, c.argmax);
  EXPECT_EQ(r.ArgMinY, c.argmin);
}

// Equal extremes keep the first position: 9 stands at 1 and 3 and gives 1. A sample of -FLT_MAX
// counts as a real minimum and not as a mark for "nothing found". The names become part of the
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Record, ValidateTable,
    ::testing::Values(
        ValidateCase{"undefined_between", {3, kNaN, 5, -kInf}, 10, 2, true, 5, 3, 14, 10},
        ValidateCase{"leading_nans", {kNaN, kNaN, 7}, 1, 0.5f, true, 7, 7, 2, 2},
        ValidateCase{"ties_keep_earlier", {2, 9, 1, 9, 1}, 0, 1, true, 9, 1, 1, 2},
        ValidateCase{"marker_skipped", {kUndefined, -4, kUndefined}, 0, 1, true, -4, -4, 1, 1},
        ValidateCase{"negative_extreme_float", {-FLT_MAX, 0}, 0, 1, true, 0, -FLT_MAX, 1, 0},
        ValidateCase{"all_undefined", {kNaN, kInf, kUndefined}, 0, 1, false, 0, 0, 0, 0},
        ValidateCase{"empty", {}, 0, 1, false, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Record, ValidateChecksChannelCountAgainstKind) {
  struct {
    int32_t type;
    int16_t dim;
    bool ok;
  } cases[] = {{kSigSignal, 1, true}, {kSigSignal, 2, false}, {kSigComplex, 2, true}, {kSigComplex, 3, false},
               {kSigPlot, 2, true},   {kSigPlot, 3, true},    {kSigPlot, 4, false},   {kSigChannel, 5, true},
               {kSigCwt, 2, false},   {kSigIbi, 1, true}};
  for (const auto& c : cases) {
    CTovSigRecord r;
    std::vector<float*> arrays;
    for (int k = 0; k < c.dim; ++k) arrays.push_back(Samples({1, 2, 3}));
    r.SetMultiData(arrays.data(), 3, c.dim);
    // The kind is set after the data because SetMultiData can change it; two channels turn a plain
    // signal into kSigChannel.
    r.Type = c.type;
    r.Scale = 1;
    EXPECT_EQ(r.Validate(), c.ok) << c.type << " dim " << c.dim;
  }
}

// The channels have different lengths and each gets its own extremes. The y range then spans them
// all: 1 to 2 and -3 to 8 give -3 to 8.
TEST(Record, ValidateComputesEveryChannel) {
  CTovSigRecord r;
  float* a[2] = {Samples({1, 2}), Samples({kNaN, -3, 8})};
  int32_t n[2] = {2, 3};
  r.SetMultiData(a, n, 2);
  EXPECT_EQ(r.Type, kSigChannel);
  r.Scale = 1;
  ASSERT_TRUE(r.Validate());
  const CTovChannel* c2 = r.GetChannel(2);
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c2->Size, 3);
  EXPECT_EQ(c2->MinY, -3);
  EXPECT_EQ(c2->MaxY, 8);
  EXPECT_EQ(c2->ArgMaxY, 2);
  double lo = 0, hi = 0;
  ASSERT_TRUE(r.GetYRange(lo, hi));
  EXPECT_EQ(lo, -3);
  EXPECT_EQ(hi, 8);
}

// The samples are the gaps between beats, so the time of a beat is the running sum: 0.8, 1.8, 3.0.
// The x range therefore starts at the first interval and ends at the sum of all three.
TEST(Record, IbiSeriesRangeAndZeroExtremes) {
  CTovSigRecord r;
  r.SetData(Samples({0.8f, 1.0f, 1.2f}), 3);
  r.Type = kSigIbi;
  ASSERT_TRUE(r.Validate());
  EXPECT_EQ(r.MaxY, 0);
  EXPECT_EQ(r.MinY, 0);
  double lo = 0, hi = 0;
  ASSERT_TRUE(r.GetRange(-2, lo, hi, false));
  EXPECT_FLOAT_EQ(lo, 0.8f);
  EXPECT_NEAR(hi, 3.0, 1e-6);

  // One undefined interval makes the whole series invalid, since the times after it would be
  // unknown. An empty series of this kind is valid, unlike an empty plain signal.
  CTovSigRecord gap;
  gap.SetData(Samples({0.8f, kNaN}), 2);
  gap.Type = kSigIbi;
  EXPECT_FALSE(gap.Validate());
  CTovSigRecord empty;
  empty.SetData(Samples({}), 0);
  empty.Type = kSigIbi;
  EXPECT_TRUE(empty.Validate());
}

TEST(Record, GridExtremesAndRanges) {
  CTovSigRecord r;
  // Alloc takes the columns first and then the rows, while the cells are addressed as rows[y][x].
  float** rows = r.Grid.Alloc(2, 4);
  ASSERT_NE(rows, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) rows[y][x] = static_cast<float>(y * 10 + x);
  r.Type = kSigGrid;
  r.Grid.yshift = 1;
  r.Grid.yscale = 0.5;
  r.Dim = 3;
  ASSERT_TRUE(r.Validate());
  EXPECT_EQ(r.MinY, 1);
  // MaxY counts all four rows, 1 + 4 * 0.5 = 3, while GetRange below ends at the last row, 1 + 3 *
  // 0.5 = 2.5. The last argument of GetRange says whether the shift is included; without it the
  // same range is 0 to 1.5.
  EXPECT_EQ(r.MaxY, 3);
  double lo = 0, hi = 0;
  ASSERT_TRUE(r.GetRange(-1, lo, hi, true));
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2.5);
  ASSERT_TRUE(r.GetRange(-1, lo, hi, false));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1.5);
  ASSERT_TRUE(r.GetRange(-3, lo, hi, false));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 31);
  EXPECT_EQ(r.GetSize(), 2);

  CTovSigRecord copy;
  copy = r;
  ASSERT_NE(copy.Grid.rows, nullptr);
  EXPECT_EQ(copy.Grid.rows[3][1], 31);
  EXPECT_EQ(copy.Grid.yscale, 0.5);
}

TEST(Record, GridValueRangeLeavesOutUndefinedCells) {
  CTovSigGrid g;
  float** rows = g.Alloc(3, 2);
  ASSERT_NE(rows, nullptr);
  // kUndefined is a number like any other to a comparison, so cells that hold it must be skipped
  // by hand or they could become an extreme.
  const float values[2][3] = {{kUndefined, 2, -1}, {8, kUndefined, 0.5f}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) rows[y][x] = values[y][x];
  double lo = 0, hi = 0;
  ASSERT_TRUE(g.GetValueRange(lo, hi));
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 8);
  // No defined cell: no range.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) rows[y][x] = kUndefined;
  EXPECT_FALSE(g.GetValueRange(lo, hi));
}

TEST(Record, DataAccessByChannelAndKind) {
  CTovSigRecord plot;
  float* a[2] = {Samples({1}), Samples({2})};
  plot.Type = kSigPlot;
  plot.SetMultiData(a, 1, 2);
  EXPECT_EQ(plot.Type, kSigPlot);  // the kind of a plot stays
  // In a plot the first array holds x and the second y, so -1 gives a[1] and -2 gives a[0].
  // Channel 0 does not exist, nor does 3 when there are two.
  EXPECT_EQ(plot.GetData(-1), a[1]);
  EXPECT_EQ(plot.GetData(-2), a[0]);
  EXPECT_EQ(plot.GetData(3), nullptr);
  EXPECT_EQ(plot.GetData(0), nullptr);

  CTovSigRecord sig;
  float* d = Samples({4, 5});
  sig.SetData(d, 2);
  EXPECT_EQ(sig.GetData(-1), d);
  // Indexes run from 0 to Size - 1; others are refused and write nothing. The change shows in d,
  // so the record works on the array it was given and not on a copy.
  EXPECT_TRUE(sig.SetValue(1, 9));
  EXPECT_FALSE(sig.SetValue(2, 9));
  EXPECT_FALSE(sig.SetValue(-1, 9));
  EXPECT_EQ(d[1], 9);
  EXPECT_FALSE(sig.SetMultiData(&d, 2, 0));  // dim below 1 changes nothing
  EXPECT_EQ(sig.Size, 2);
}

TEST(Record, AttachDataKeepsPreviousArrayWithItsOwner) {
  std::vector<float> mine = {1, 2, 3};
  CTovSigRecord r;
  r.AttachData(mine.data(), 3);
  EXPECT_EQ(r.Dim, 1);
  EXPECT_EQ(r.Size, 3);
  // The memory belongs to the vector, so the record must let go of it without deleting it, both
  // here and when it is destroyed.
  r.AttachData(nullptr, 0);  // detached: the record never releases it
  EXPECT_EQ(r.Data, nullptr);
  EXPECT_EQ(r.Dim, 0);
}

// Mode 0 puts the new text in front, mode 1 behind, and mode 2 in front with the old title in
// brackets.
TEST(Record, TitleModesAndLimit) {
  CTovSigRecord r;
  r.SetTitle("x", 0);
  r.SetTitle("abc", 2);
  EXPECT_EQ(r.GetTitle(), "abc(x)");
  r.SetTitle("!", 1);
  EXPECT_EQ(r.GetTitle(), "abc(x)!");
  r.SetTitle("<", 0);
  EXPECT_EQ(r.GetTitle(), "<abc(x)!");
  EXPECT_EQ(r.GetTitle(3), "<ab");
  r.SetTitle("zz", 7);  // an unknown mode changes nothing
  EXPECT_EQ(r.GetTitle(), "<abc(x)!");

  CTovSigRecord t;
  t.SetTitle("0123456789", 0);
  // 190 + 10 makes 200 characters, which is refused as a whole with 0 and leaves the title alone;
  // it is not cut to fit. 188 + 10 makes 198, which is accepted.
  EXPECT_EQ(t.SetTitle(std::string(190, 'a'), 0), 0);
  EXPECT_EQ(t.GetTitle(), "0123456789");
  t.SetTitle(std::string(188, 'b'), 1);
  EXPECT_EQ(t.GetTitle().size(), 198u);
}

TEST(Record, ClearCopyHeaderAndAssignment) {
  CTovSigRecord r;
  r.SetData(Samples({1, 5, 2}), 3);
  r.SetTitle("t", 0);
  r.Comment = "line1\nline2";
  r.UnitX = "s";
  r.UnitY = "mV";
  r.UnitZ = "z";
  r.Type = kSigCwt;
  r.Noct = 3;
  r.Nvoice = 4;
  r.Shift = 0.25f;
  r.Scale = 0.5f;
  ASSERT_TRUE(r.Validate());

  CTovSigRecord h;
  // Takes the texts, the kind and the wavelet numbers but no samples, so a result can get data of
  // its own under the same header.
  h.CopyHeader(r);
  EXPECT_EQ(h.Dim, 0);
  EXPECT_EQ(h.Data, nullptr);
  EXPECT_EQ(h.GetTitle(), "t");
  EXPECT_EQ(h.Comment, r.Comment);
  EXPECT_EQ(h.UnitZ, "z");  // a result built from a grid keeps the unit of its values
  EXPECT_EQ(h.Type, kSigCwt);
  EXPECT_EQ(h.Nvoice, 4);

  CTovSigRecord c;
  c = r;
  ASSERT_EQ(c.Size, 3);
  // The copy needs its own array, or a change to one record would show in the other.
  EXPECT_NE(c.Data, r.Data);
  EXPECT_EQ(c.Data[1], 5);
  EXPECT_EQ(c.MaxY, 5);
  EXPECT_EQ(c.ArgMaxY, r.ArgMaxY);  // positions travel with the extremes
  EXPECT_EQ(c.UnitZ, "z");
  EXPECT_EQ(c.Shift, 0.25f);
  // Assigning a record to itself must not release the samples before they are copied.
  c = c;
  EXPECT_EQ(c.Size, 3);

  r.Clear();
  EXPECT_EQ(r.UnitX, "");
  EXPECT_EQ(r.UnitY, "");
  EXPECT_EQ(r.UnitZ, "");
  EXPECT_EQ(r.Type, kSigSignal);
  EXPECT_EQ(r.Dim, 0);
  EXPECT_EQ(r.GetTitle(), "");
}

// Five samples span four steps: 10 + 4 * 2 = 18, or 0 to 8 without the shift. Channel 2 is missing
// and 0 is no channel number, so both are refused.
TEST(Record, XRangeOfEquidistantKinds) {
  CTovSigRecord r;
  r.SetData(Samples({1, 2, 3, 4, 5}), 5);
  r.Shift = 10;
  r.Scale = 2;
  r.Validate();
  double lo = 0, hi = 0;
  ASSERT_TRUE(r.GetRange(-2, lo, hi, true));
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 18);
  ASSERT_TRUE(r.GetRange(-2, lo, hi, false));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 8);
  EXPECT_FALSE(r.GetRange(2, lo, hi, true));
  EXPECT_FALSE(r.GetRange(0, lo, hi, true));
}

}  // namespace
