// The canvas style model: the world-to-pixel mapping, scales, colours,
// text item colours and block copies.
#include <gtest/gtest.h>

#include "draw/axis_draw_1d.h"
#include "draw/canv_style.h"
#include "draw/draw_prefs.h"
#include "draw_test_support.h"

namespace {

// Checks the arithmetic and copy rules of the style model directly, with no canvas around it. The
// fixture's plot is 400 by 200 pixels at (100, 50) over a world of 10 by 5, which gives 40 pixels
// per unit on both axes. CalcScale derives the scales from the plot and the world range, so it
// comes after both, and tests that change the range call it again. Drawing preferences are shared
// state: tests that set them put the defaults back at their end.
class CanvStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    style.plotRect.Set(100, 50, 400, 200);
    CTovSigBlock& b = style.blocks[0];
    b.worldMin.Set(0, 0, 0);
    b.worldMax.Set(10, 5, 1);
    style.CalcScale();
  }
  CTovCanvStyle style;
};

TEST_F(CanvStyleTest, LinearMappingTruncatesAfterAddingAHalf) {
  // scaleX 40, scaleY 40
  EXPECT_EQ(style.LinToPixelX(0), 100);
  // 100 + 2.5 * 40 + 0.5 = 200.5, cut to 200.
  EXPECT_EQ(style.LinToPixelX(2.5), 200);
  EXPECT_EQ(style.LinToPixelX(0.01), 100);   // 100.9
  EXPECT_EQ(style.LinToPixelX(0.0125), 101); // 101.0
  // In y the half is subtracted along with the value, so the result is 249.5 cut to 249, one row
  // above the plot's lower edge at 250.
  EXPECT_EQ(style.LinToPixelY(0), 249);      // 50 + 200 - (0 + 0.5)
  EXPECT_EQ(style.LinToPixelY(5), 49);       // 250 - 200.5
  EXPECT_EQ(style.LinToLengthX(2.5), 100);
  EXPECT_EQ(style.LinToLengthY(1), 40);
}

TEST_F(CanvStyleTest, LogMappingOfNonPositiveValuesGivesThePlotEdge) {
  CTovSigBlock& b = style.blocks[0];
  b.style.logX = b.style.logY = true;
  // The limits are exponents: y spans 4 - (-1) = 5 decades over 200 pixels, again 40 pixels each.
  b.worldMin.Set(0, -1, 0);  // decades 1..1e10 in x, 0.1..1e4 in y
  b.worldMax.Set(10, 4, 1);
  style.CalcScale();
  for (double v : {0.0, -3.0}) {
    EXPECT_EQ(style.LogToPixelX(v), 100);
    EXPECT_EQ(style.LogToPixelY(v), 250);
    EXPECT_EQ(style.LogToPixelZ(v), 250);
  }
  EXPECT_EQ(style.LogToPixelX(1000), 220);  // 3 decades of 40 pixels
  EXPECT_EQ(style.LogToPixelY(10), 169);    // 250 - (2 * 40 + 0.5)
  // With logX set, the general mapping takes the logarithmic path and agrees with LogToPixelX.
  EXPECT_EQ(style.WorldToPixelX(1000), 220);
}

TEST_F(CanvStyleTest, WorldToPixelXAddsTheSignalShiftAndRemovesTheOrigin) {
  auto s = make_series({1, 2, 3}, 1.0f, 7.0f);
  CTovSigBlock& b = style.blocks[0];
  b.signal = s.get();
  // 0.5 + 7 (shift) - 5 (origin) = 2.5, the value the linear mapping then gets.
  b.originX = 5.0;
  EXPECT_EQ(style.WorldToPixelX(0.5), style.LinToPixelX(2.5));
}

TEST_F(CanvStyleTest, DegenerateRangesGiveTheSmallScale) {
  CTovSigBlock& b = style.blocks[0];
  b.worldMin.Set(3, 2, 1);
  // x and y have no extent and z runs backwards from 1 to 0; all three get the fixed scale instead
  // of a division by zero or a negative scale.
  b.worldMax.Set(3, 2, 0);
  style.CalcScale();
  EXPECT_EQ(b.scaleX, 0.001);
  EXPECT_EQ(b.scaleY, 0.001);
  EXPECT_EQ(b.scaleZ, 0.001);
}

TEST_F(CanvStyleTest, FarOffScreenValuesAreHeldWithinTheConversionRange) {
  // Converting a double beyond the range of int is undefined in C++, so the result is held at 2^30
  // either way; NaN ends at the upper bound.
  EXPECT_EQ(style.LinToPixelX(3e38), 1 << 30);
  EXPECT_EQ(style.LinToPixelX(-3e38), -(1 << 30));
  EXPECT_EQ(style.LinToPixelY(std::nan("")), 1 << 30);
}

TEST_F(CanvStyleTest, PixelToWorldInvertsTheMappingAndUsesBandsForWavelets) {
  EXPECT_DOUBLE_EQ(style.PixelToWorldX(300, 0, 0), 5.0);
  EXPECT_DOUBLE_EQ(style.PixelToWorldY(150, 0, 0), 2.5);
  auto s = make_series({1, 2, 3, 4});
  s->Type = kSigCwt;
  auto* bands = new CTovPointArray(2);
  bands->bandHeight = 20;
  bands->items[1].origin.Set(1.0, 2.0, 0);
  // The z of the scale is the band's top row: 60, plus the band height of 20, gives the rows
  // below.
  bands->items[1].scale.Set(10.0, 4.0, 60.0);  // rows 60..80
  s->SetBands(bands);
  style.blocks[0].signal = s.get();
  // The third argument is the pixel row, which picks the band; x alone could not tell which band's
  // scale applies.
  EXPECT_DOUBLE_EQ(style.PixelToWorldX(150, 0, 70), 6.0);  // (150 - 100) / 10 + 1
  EXPECT_DOUBLE_EQ(style.PixelToWorldY(70, 0, 0), 4.5);    // (80 - 70) / 4 + 2
  EXPECT_DOUBLE_EQ(style.PixelToWorldY(60, 0, 0), 0.0);    // on the band edge: no band
  s->Type = kSigWpd;
  EXPECT_DOUBLE_EQ(style.PixelToWorldX(150, 0, 70), 0.0);
}

TEST_F(CanvStyleTest, ColourIndexesOutsideTheMapReadEntryZero) {
  CTovDrawPrefs prefs;
  // Entry 0 gets a colour of its own, so a read that falls back to it can be recognised.
  prefs.palette[0] = {10, 20, 30};
  prefs.palette[5] = {1, 2, 3};
  set_draw_prefs(prefs);
  EXPECT_EQ(CTovSigStyle::GetColour(200), wxColour(10, 20, 30));
  EXPECT_EQ(CTovSigStyle::GetColour(-1), wxColour(10, 20, 30));
  EXPECT_EQ(CTovSigStyle::GetColour(5), wxColour(1, 2, 3));
  CTovSigStyle s;
  s.bgColour = 127;
  EXPECT_EQ(s.GetDrawColour(127), wxColour(255, 255, 255));  // default colour on a black background
  s.bgColour = 126;
  EXPECT_EQ(s.GetDrawColour(127), wxColour(0, 0, 0));
  set_draw_prefs(CTovDrawPrefs());
}

TEST_F(CanvStyleTest, BlackTextOnTheDefaultBackgroundTakesTheBackColour) {
  CTovTextItem t;
  t.backColour = wxColour(9, 8, 7);
  EXPECT_EQ(t.GetColour(127), wxColour(9, 8, 7));
  EXPECT_EQ(t.GetColour(126), wxColour(0, 0, 0));
  // Only exact black is replaced; a colour one step away is kept even on background 127.
  t.textColour = wxColour(0, 0, 1);
  EXPECT_EQ(t.GetColour(127), wxColour(0, 0, 1));
}

TEST_F(CanvStyleTest, PensFollowTheChannelSettings) {
  CTovSigStyle s;
  s.lineType[3] = 3;
  s.drawWidth[3] = 4;
  s.drawWidth[4] = 0;  // a width below 1 still gives a valid pen
  EXPECT_EQ(s.GetChannelPenAt(2, 3).GetStyle(), wxPENSTYLE_SHORT_DASH);
  EXPECT_EQ(s.GetChannelPenAt(2, 3).GetWidth(), 4);
  // Channel numbers wrap at 128: 131 - 128 = 3.
  EXPECT_EQ(s.GetChannelPenAt(2, 131).GetWidth(), 4);  // channel 131 uses entry 3
  EXPECT_EQ(s.GetChannelPenAt(2, 4).GetWidth(), 1);
  EXPECT_EQ(s.GetGridPen().GetStyle(), wxPENSTYLE_SHORT_DASH);
}

TEST(SigBlockTest, CopyTakesTheMarkersInUseAndKeepsTheTargetsDrawers) {
  CTovSigBlock a, b;
  a.zoomCount = 3;
  // a holds 1, 2, 3 and b holds 100 to 104; after the copy b holds 1, 2, 3, 103, 104.
  for (int i = 0; i < 3; ++i) a.zoomMarkers[i].pos = i + 1;
  for (int i = 0; i < 5; ++i) b.zoomMarkers[i].pos = 100 + i;
  a.style.colour[7] = 42;
  b = a;
  EXPECT_EQ(b.zoomCount, 3);
  EXPECT_EQ(b.zoomMarkers[2].pos, 3);
  EXPECT_EQ(b.zoomMarkers[3].pos, 103);  // beyond the markers in use: unchanged
  EXPECT_EQ(b.style.colour[7], 42);
}

TEST(SigBlockTest, MovingABlockMovesItsDrawersAndCopyingKeepsThem) {
  CTovSigBlock a, b;
  a.axisDraw = std::make_unique<CTovAxisDraw1D>();
  CTovAxisDraw* drawer = a.axisDraw.get();
  // Copy assignment leaves the target's drawer pointer as it was, here null; only the move below
  // hands the drawer over and empties the source.
  b = a;
  EXPECT_EQ(b.axisDraw, nullptr);  // a copy never shares a drawer
  EXPECT_EQ(a.axisDraw.get(), drawer);
  b = std::move(a);
  EXPECT_EQ(b.axisDraw.get(), drawer);
  EXPECT_EQ(a.axisDraw, nullptr);
}

TEST(SigBlockTest, DefaultsColourTheChannelsOnFromTheStart) {
  init_headless_wx();
  CTovDrawPrefs prefs;
  prefs.channelColour = 3;
  prefs.channelStyle = 5;
  prefs.channelWidth = 2;
  prefs.plotStyle = 2;
  set_draw_prefs(prefs);
  CTovSigBlock b;
  b.SetDefaults(4, true);
  // (4 + 0 + 3) % 126 = 7; the remainder keeps channel colours within 0 to 125, so indexes 126 and
  // 127 are not handed out.
  EXPECT_EQ(b.style.colour[0], 7);
  EXPECT_EQ(b.style.colour[125], (4 + 125 + 3) % 126);
  EXPECT_EQ(b.style.lineType[9], 5);
  EXPECT_EQ(b.style.drawWidth[9], 2);
  // The preferences now hold plot style 2, but with the flag false the line type stays at the 5
  // set before.
  b.SetDefaultsAlt(0, false);
  EXPECT_EQ(b.style.lineType[9], 5);  // types kept without the flag
  set_draw_prefs(CTovDrawPrefs());
}

TEST(CanvStyleChannels, ChannelsBeforeSumsTheListedSignals) {
  CTovCanvStyle style;
  auto a = make_series({1, 2});
  auto b = make_series({1, 2});
  a->Dim = 3;
  // The count says three, but block 2 has no listed signal. Index 2 sums 3 + 1 = 4 channels; index
  // 3 gives 0, not a partial sum.
  style.signalCount = 3;
  style.blocks[0].listed = a.get();
  style.blocks[1].listed = b.get();
  EXPECT_EQ(style.ChannelsBefore(0), 0);
  EXPECT_EQ(style.ChannelsBefore(2), 4);
  EXPECT_EQ(style.ChannelsBefore(3), 0);
}

}  // namespace

namespace {

TEST(ValueTextTest, VectorsAndRectanglesRoundTripThroughOneLine) {
  CTovVector3 v;
  v.Set(1.5, -2, 1e300);
  CTovVector3 back;
  ASSERT_TRUE(parse_vector3_line(vector3_line(v), &back));
  EXPECT_EQ(back.x, 1.5);
  EXPECT_EQ(back.y, -2);
  // The large value may lose its last digits in the text, so a relative error of 1e-15 is allowed.
  EXPECT_NEAR(back.z, 1e300, 1e285);
  CTovRect r;
  ASSERT_TRUE(parse_rect_line("3,4.25,100,50", &r));
  EXPECT_EQ(r, (CTovRect{3, 4.25, 100, 50}));
  EXPECT_EQ(rect_line(r), "3.000000,4.250000,100.000000,50.000000");
  // Two of the four values are not enough: the parse fails.
  EXPECT_FALSE(parse_rect_line("3,4", &r));
  EXPECT_EQ(r.w, 100);  // unchanged by a short line
}

}  // namespace
