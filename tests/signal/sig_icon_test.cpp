/*
 * Draws icons for the kinds of signal and reads the pixels back. A test fills a signal, calls
 * MakeIcon and then looks at GetIcon, either as the set of colours used, as the rows that hold a
 * colour, or at single cells. Comparing a whole colour set also shows that nothing else was drawn.
 */
#include "signal/sig_icon.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "signal/listed_signal.h"
#include "signal_fixtures.h"

namespace {

using halvarind_test::Fill;

// Written as red, green and blue bytes from high to low. Grey is the background, red the curve of
// a plain signal, green the second curve of a complex one, and black the lines of the wavelet
// frames.
constexpr uint32_t kGrey = 0xC0C0C0, kRed = 0xFF0000, kGreen = 0x00FF00, kBlack = 0, kBlue = 0x0000FF;

std::set<uint32_t> Colours(const CTovSigIcon& icon) {
  return std::set<uint32_t>(std::begin(icon.pixels), std::end(icon.pixels));
}

// Rows holding at least one pixel of the colour.
std::set<int> RowsOf(const CTovSigIcon& icon, uint32_t colour) {
  std::set<int> rows;
  for (int y = 0; y < CTovSigIcon::kSize; ++y)
    for (int x = 0; x < CTovSigIcon::kSize; ++x)
      if (icon.At(x, y) == colour) rows.insert(y);
  return rows;
}

TEST(SignalIcon, UndefinedChannelShowsOnlyTheBackground) {
  CTovSignal s;
  Fill(s, kSigSignal, {{kUndefined, kUndefined, kUndefined}});
  s.MakeIcon();
  EXPECT_EQ(Colours(*s.GetIcon()), std::set<uint32_t>{kGrey});
}

TEST(SignalIcon, ConstantSignalIsAHorizontalLineInTheMiddle) {
  CTovSignal s;
  // Fifty equal samples have a range of 0, so a height of (value - minimum) / range cannot be
  // worked out; the line goes to half the height instead.
  Fill(s, kSigSignal, {std::vector<float>(50, 3.0f)});
  ASSERT_TRUE(s.Validate());
  s.MakeIcon();
  // y = 150 - 0.5*150 = 75 lies in cell row trunc(75*22/150) = 11.
  EXPECT_EQ(RowsOf(*s.GetIcon(), kRed), std::set<int>{11});
  EXPECT_EQ(Colours(*s.GetIcon()), (std::set<uint32_t>{kGrey, kRed}));
}

TEST(SignalIcon, ComplexSignalDrawsBothChannels) {
  CTovSignal s;
  std::vector<float> up, down;
  // One channel climbs from 0 and the other falls from 0. They share no other value, so neither
  // curve can cover the other.
  for (int i = 0; i < 60; ++i) {
    up.push_back(static_cast<float>(i));
    down.push_back(static_cast<float>(-i));
  }
  Fill(s, kSigComplex, {up, down});
  ASSERT_TRUE(s.Validate());
  s.MakeIcon();
  EXPECT_EQ(Colours(*s.GetIcon()), (std::set<uint32_t>{kGrey, kRed, kGreen}));
}

TEST(SignalIcon, MultiChannelIsBlueAndWaveletsGetTheirFrame) {
  CTovSignal m;
  Fill(m, kSigChannel, {{1, 2, 3, 4}, {4, 3, 2, 1}, {0, 0, 0, 0}});
  ASSERT_TRUE(m.Validate());
  m.MakeIcon();
  // Only the presence of blue is asked for here, so other colours may appear too.
  EXPECT_TRUE(Colours(*m.GetIcon()).count(kBlue));

  CTovSignal w;
  Fill(w, kSigWpd, {{1, 5, 2, 8, 3}});
  ASSERT_TRUE(w.Validate());
  w.MakeIcon();
  const CTovSigIcon& icon = *w.GetIcon();
  // Three sample heights on the horizontal lines; column 10 lies beside the packet line at column
  // 11, so it is not that line which makes these cells black.
  for (int y : {1, 7, 14}) EXPECT_EQ(icon.At(10, y), kBlack) << y;
  for (int y = 1; y < 21; ++y) {
    EXPECT_EQ(icon.At(1, y), kBlack);
    EXPECT_EQ(icon.At(11, y), kBlack);  // the packet line
  }
}

TEST(SignalIcon, GridMarksTheCellsAboveTheMiddleValue) {
  CTovSignal g;
  float** rows = g.Grid.Alloc(2, 2);
  rows[0][0] = 0;
  rows[0][1] = 0;
  rows[1][0] = 0;
  rows[1][1] = 10;  // row 1, column 1: icon cell (11, 21 - 11 = 10)
  // The four cells run from 0 to 10, so the middle value is 5 and only the 10 lies above it. Each
  // grid cell covers 11 by 11 icon cells, and grid row 0 is at the bottom, which makes icon cell
  // (0, 21) the corner of a cell with value 0.
  g.Type = kSigGrid;
  g.Dim = 3;
  g.MakeIcon();
  const CTovSigIcon& icon = *g.GetIcon();
  EXPECT_EQ(icon.At(11, 10), 0xA52A2Au);
  EXPECT_EQ(icon.At(0, 21), kGrey);
}

}  // namespace

// Validate leaves the extremes of inter-beat intervals at 0, so a curve scaled by them would not
// match the one of the plain series.
TEST(SignalIcon, InterBeatIntervalsDrawTheirCurveInKhaki) {
  // The same samples as a series and as inter-beat intervals: the same
  // curve, in the kind's own colour.
  std::vector<float> beats;
  // A sawtooth from 0.8 to 0.89 with four teeth, so the curve covers many rows and a wrong scale
  // would change the set of rows.
  for (int i = 0; i < 40; ++i) beats.push_back(0.8f + 0.01f * static_cast<float>(i % 10));
  CTovSignal series, ibi;
  Fill(series, kSigSignal, {beats});
  Fill(ibi, kSigIbi, {beats});
  ASSERT_TRUE(series.Validate());
  ASSERT_TRUE(ibi.Validate());
  series.MakeIcon();
  ibi.MakeIcon();
  constexpr uint32_t kKhaki = 0x9F9F5F;
  EXPECT_EQ(Colours(*ibi.GetIcon()), (std::set<uint32_t>{kGrey, kKhaki}));
  EXPECT_EQ(RowsOf(*ibi.GetIcon(), kKhaki), RowsOf(*series.GetIcon(), kRed));
}
