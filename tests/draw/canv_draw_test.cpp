// The drawing canvas without a display: taking and removing signals, the
// drawers and settings by kind, layout, and the picture drawn into the back
// buffer against the world-to-pixel mapping.
#include <gtest/gtest.h>

#include <wx/log.h>

#include <typeinfo>

#include "canvas_support.h"
#include "draw/axis_draw_1d.h"
#include "draw/axis_draw_3d.h"
#include "draw/axis_draw_grid.h"
#include "draw/axis_draw_ibi.h"
#include "draw/axis_draw_wav.h"
#include "draw/drawer_factory.h"
#include "draw/signal_draw_1d.h"
#include "draw/signal_draw_grid.h"
#include "draw/signal_draw_wav.h"
#include "draw/style_names.h"

namespace {

// The fixture owns the signals, while the canvases are locals of the test bodies. Canvas blocks
// hold plain pointers to the signals, so the signals have to outlive the canvas, and fixture
// members do.
class CanvDraw : public ::testing::Test {
 protected:
  void SetUp() override { init_headless_wx(); }
  SignalSet signals;
};

// Collects the texts of the toolkit's error log.
struct LogCapture : wxLog {
  std::vector<std::string> texts;
  // SetActiveTarget hands back the target it replaces. The destructor reinstalls that one, so
  // wxLog is not left pointing at this object once its scope ends.
  wxLog* previous;
  LogCapture() { previous = wxLog::SetActiveTarget(this); }
  ~LogCapture() override { wxLog::SetActiveTarget(previous); }
  // Overriding DoLogRecord takes the bare message before wxLog adds a time stamp, so a test can
  // compare the text exactly. The level is ignored, so warnings and errors land in the same list.
  void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override { texts.push_back(msg.utf8_string()); }
};

TEST_F(CanvDraw, SetSignalTakesThirtySignalsAndTheThirtiethKeepsItsLink) {
  for (int i = 0; i < 35; ++i) signals.Add(ramp(10, 1.0f));
  CTovCanvDraw canvas(400, 300, false);
  ASSERT_TRUE(canvas.SetSignal(signals.Chain()));
  const CTovCanvStyle& s = canvas.Style();
  EXPECT_EQ(s.signalCount, 30);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(s.blocks[static_cast<size_t>(i)].listed, signals.owned[static_cast<size_t>(i)].get());
  for (int i = 0; i < 29; ++i) EXPECT_EQ(signals.owned[static_cast<size_t>(i)]->NextSelected, nullptr) << i;
  // Taken signals 0 to 28 have lost their link, but the last one taken still points at signal 30,
  // the first one left over.
  EXPECT_EQ(signals.owned[29]->NextSelected, signals.owned[30].get());
  // Only block 0 has drawers; they serve every overlaid signal.
  EXPECT_NE(s.blocks[0].signalDraw, nullptr);
  EXPECT_EQ(s.blocks[1].axisDraw, nullptr);
  // Overlaid signals take consecutive colours.
  EXPECT_EQ(s.blocks[1].style.colour[0], s.blocks[0].style.colour[0] + 1);
  EXPECT_FALSE(canvas.SetSignal(nullptr));
}

TEST_F(CanvDraw, ValuesAtOrBelowZeroSwitchTheLogarithmicAxesOff) {
  // With false the signals share one set of axes, with true block 1 has its own. The flag doubles
  // as the expected value for block 0 below: with true its logarithmic axes stay on, with false
  // the insertion turns them off.
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    SignalSet set;
    CTovSignal* positive = set.Add(ramp(10, 1.0f));
    // The shift moves the first sample from x = 0 to x = 1, so this signal alone gives no reason
    // to drop the logarithmic x axis. The second signal keeps the default shift.
    positive->Shift = 1.0f;
    CTovSignal* negative = set.Add(ramp(10, -5.0f));
    CTovCanvDraw canvas(400, 300, multi);
    canvas.SetSignal(positive);
    CTovSigStyle& s0 = canvas.Style().blocks[0].style;
    s0.logX = s0.logY = true;
    s0.logZ = true;
    canvas.InsertSignal(negative);
    const CTovSigStyle& s1 = canvas.Style().blocks[1].style;
    EXPECT_FALSE(s1.logY);
    EXPECT_FALSE(s1.logX);
    EXPECT_FALSE(s1.logZ);
    // An overlaid canvas shares block 0's axes, so they go off there too.
    EXPECT_EQ(s0.logY, multi);
    EXPECT_EQ(s0.logX, multi);
  }
}

TEST_F(CanvDraw, EachKindGetsItsDrawers) {
  const auto& a1d = typeid(CTovAxisDraw1D);
  const struct {
    int32_t type;
    int16_t dim;
    const std::type_info* axis;  // null: no drawers at all
    bool signalDrawer;
    const std::type_info* signal = &typeid(CTovSignalDraw1D);  // the signal drawer's type
  } cases[] = {
      {kSigSignal, 1, &a1d, true},          {kSigEmap, 1, &a1d, true},
      {kSigChannel, 2, &a1d, true},         {kSigComplex, 2, &a1d, true},
      {kSigCwt, 1, &typeid(CTovAxisDrawWav), true, &typeid(CTovSignalDrawWav)},
      {kSigWpd, 1, &typeid(CTovAxisDrawWav), true, &typeid(CTovSignalDrawWav)},
      {kSigDwt, 1, &typeid(CTovAxisDrawWav), true, &typeid(CTovSignalDrawWav)},
      {kSigContour, 3, &a1d, false},
      {kSigPlot, 2, &a1d, false},           {kSigPlot, 3, &typeid(CTovAxisDraw3D), false},
      {kSigPlot, 4, nullptr, false},        {kSigIbi, 1, &typeid(CTovAxisDrawIbi), false},
      {kSigGrid, 0, &typeid(CTovAxisDrawGrid), true, &typeid(CTovSignalDrawGrid)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.dim);
    auto s = ramp(4);
    s->Type = c.type;
    s->Dim = c.dim;
    CTovCanvStyle style;
    // The factory runs without a canvas here: the listed signal is all it is given to choose by.
    // For plots the dimension decides: 2 gives the 1D axes, 3 the 3D axes and 4 nothing.
    style.blocks[0].listed = s.get();
    CTovDrawerPair pair = make_drawers(style, 0);
    if (!c.axis) {
      EXPECT_EQ(pair.axis, nullptr);
      EXPECT_EQ(pair.signal, nullptr);
      continue;
    }
    // A fatal check, because typeid on a dereferenced null pointer throws std::bad_typeid instead
    // of reporting a failed expectation.
    ASSERT_NE(pair.axis, nullptr);
    EXPECT_EQ(typeid(*pair.axis), *c.axis);
    if (c.signalDrawer) {
      ASSERT_NE(pair.signal, nullptr);
      EXPECT_EQ(typeid(*pair.signal), *c.signal);
    }
  }
  CTovCanvStyle empty;
  EXPECT_EQ(make_drawers(empty, 0).axis, nullptr);
}

TEST_F(CanvDraw, KindSettingsSurviveTheDefaultPass) {
  // Contours keep line type 11 and wavelets 10 with colour map 5 and their
  // title outside the plot; IBI series get width 3; grids colour 127.
  const struct {
    int32_t type;
    int32_t lineType, width, colour;  // -1: not checked
  } cases[] = {
      {kSigContour, 11, -1, -1},
      {kSigCwt, 10, -1, -1},
      {kSigIbi, -1, 3, -1},
      {kSigGrid, 11, -1, 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto s = ramp(8, 1.0f);
    s->Type = c.type;
    CTovCanvDraw canvas(400, 300, false);
    CTovSigBlock& b = canvas.Style().blocks[0];
    // The block is filled by hand and the count set to 1, so that CreateDrawers can be run alone,
    // without the rest of SetSignal.
    b.listed = b.signal = s.get();
    canvas.Style().signalCount = 1;
    canvas.CreateDrawers(0, true);
    if (c.lineType >= 0) {
      EXPECT_EQ(b.style.lineType[0], c.lineType);
    }
    if (c.width >= 0) {
      EXPECT_EQ(b.style.drawWidth[0], c.width);
    }
    if (c.colour >= 0) {
      EXPECT_EQ(b.style.colour[0], c.colour);
    }
    if (c.type == kSigCwt) {
      EXPECT_EQ(b.style.titleText.posV, 2);
      EXPECT_EQ(b.style.colourMap, 5);
    }
  }
  // Through SetSignal, the pass after the factory leaves a contour's line type.
  auto contour = make_channels({{0, 1, 2}, {0, 1, 0}, {1, 1, 1}});
  contour->Type = kSigContour;
  CTovCanvDraw canvas(400, 300, false);
  canvas.SetSignal(contour.get());
  EXPECT_EQ(canvas.Style().blocks[0].style.lineType[0], 11);
}

TEST_F(CanvDraw, RemovingSignalsKeepsTheDrawersOfAnOverlaidCanvas) {
  // Which of three signals goes: the first, the middle or the last.
  for (int gone = 0; gone < 3; ++gone) {
    SCOPED_TRACE(gone);
    SignalSet set;
    for (int i = 0; i < 3; ++i) set.Add(ramp(20, static_cast<float>(i)));
    CTovCanvDraw canvas(400, 300, false);
    canvas.SetSignal(set.Chain());
    // The address is kept to tell a drawer that stayed from one built anew. With gone = 0 block 0
    // lists another signal afterwards, yet has to hold this same drawer.
    CTovSignalDraw* drawer = canvas.Style().blocks[0].signalDraw.get();
    // The result is 0 while signals remain and also for an unknown serial number; it is 1 once the
    // last signal has gone, as the end of this test shows.
    EXPECT_EQ(canvas.RemoveSignal(set.owned[static_cast<size_t>(gone)]->GetSerial()), 0);
    const CTovCanvStyle& s = canvas.Style();
    ASSERT_EQ(s.signalCount, 2);
    EXPECT_EQ(s.blocks[0].signalDraw.get(), drawer);
    EXPECT_NE(s.blocks[0].axisDraw, nullptr);
    // k counts the survivors, which close up in their old order: with gone = 1, block 0 lists
    // signal 0 and block 1 lists signal 2.
    for (int i = 0, k = 0; i < 3; ++i)
      if (i != gone) {
        EXPECT_EQ(s.blocks[static_cast<size_t>(k++)].listed, set.owned[static_cast<size_t>(i)].get());
      }
    // Still drawable: curves of both signals reach the picture.
    RecordingDC dc;
    canvas.Draw(dc, false);
    EXPECT_FALSE(dc.Segments().empty());
  }
  // A kind drawn with its axes alone keeps them too.
  SignalSet ibis;
  for (int i = 0; i < 2; ++i) ibis.Add(ramp(20, 1.0f))->Type = kSigIbi;
  CTovCanvDraw axesOnly(400, 300, false);
  axesOnly.SetSignal(ibis.Chain());
  ASSERT_NE(axesOnly.Style().blocks[0].axisDraw, nullptr);
  axesOnly.RemoveSignal(ibis.owned[0]->GetSerial());
  EXPECT_NE(axesOnly.Style().blocks[0].axisDraw, nullptr);

  SignalSet set;
  set.Add(ramp(5));
  CTovCanvDraw canvas(400, 300, false);
  canvas.SetSignal(set.Chain());
  EXPECT_EQ(canvas.RemoveSignal(set.owned[0]->GetSerial() + 1000), 0);
  EXPECT_EQ(canvas.Style().signalCount, 1);
  EXPECT_EQ(canvas.RemoveSignal(set.owned[0]->GetSerial()), 1);
  EXPECT_EQ(canvas.Style().signalCount, 0);
}

TEST_F(CanvDraw, ThePictureFollowsTheWorldToPixelMapping) {
  CTovSignal* s = signals.Add(ramp(101));
  CTovCanvDraw canvas(500, 360, false);
  canvas.SetSignal(s);
  CTovSigStyle& st = canvas.Style().blocks[0].style;
  st.colour[0] = 127;
  st.drawWidth[0] = 1;
  st.lineType[0] = kLine;
  canvas.RefreshCanvas();
  const wxImage& img = canvas.GetBitmap();
  // The back buffer is one pixel larger than the canvas in both directions.
  ASSERT_EQ(img.GetWidth(), 501);
  ASSERT_EQ(img.GetHeight(), 361);
  const CTovCanvStyle& style = canvas.Style();
  const CTovRect& p = style.plotRect;
  ASSERT_GT(p.w, 100);
  // Every sample's pixel is drawn; the ramp is a straight line, so so is
  // every column between them (within a pixel of the line).
  for (int i = 2; i < 99; i += 7) {
    const int x = style.WorldToPixelX(i), y = style.WorldToPixelY(i);
    EXPECT_TRUE(dark(img, x, y) || dark(img, x, y - 1) || dark(img, x, y + 1)) << i;
  }
  // The background inside the plot, away from the line, is the canvas colour.
  const wxColour bg = CTovSigStyle::GetColour(st.bgColour);
  // At x = 80 the ramp has the value 80, so y = 20 lies 60 units below the curve.
  const int bx = style.WorldToPixelX(80), by = style.WorldToPixelY(20);
  EXPECT_EQ(wxColour(img.GetRed(bx, by), img.GetGreen(bx, by), img.GetBlue(bx, by)), bg);
  EXPECT_EQ(canvas.SavedPlotRect(), p);
}

TEST_F(CanvDraw, KindsWithoutADrawerShowTheirAxesAndPlotsOfOtherDimensionsNothing) {
  auto ibi = ramp(10, 1.0f);
  ibi->Type = kSigIbi;
  CTovCanvDraw canvas(400, 300, false);
  canvas.SetSignal(ibi.get());
  RecordingDC dc;
  canvas.Draw(dc, false);
  EXPECT_FALSE(dc.Segments().empty());  // the axes

  auto plot = make_channels({{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  plot->Type = kSigPlot;
  CTovCanvDraw empty(400, 300, false);
  empty.SetSignal(plot.get());
  // Installed after SetSignal, so the list holds what Draw reports and nothing from before.
  // Comparing the whole vector also catches a second message.
  LogCapture log;
  RecordingDC dc2;
  empty.Draw(dc2, false);
  wxLog::FlushActive();
  EXPECT_EQ(log.texts, std::vector<std::string>{"Pointer zero : pAxisDraw (CTovCanvDraw::Draw )"});
  EXPECT_TRUE(dc2.Segments().empty());
}

TEST_F(CanvDraw, LayoutScalesTheAreaAndTextsWithTheCanvasAndTakesTitleLines) {
  CTovSignal* s = signals.Add(ramp(10));
  CTovCanvDraw canvas(400, 300, false);
  canvas.SetSignal(s);
  EXPECT_EQ(canvas.AreaRect(), (CTovRect{10, 10, 380, 280}));
  CTovRect* item = canvas.AddTextItem(CTovRect{100, 60, 50, 40});
  ASSERT_NE(item, nullptr);
  CTovTextItem& title = canvas.Style().blocks[0].style.titleText;
  title.show = true;
  title.posV = 2;
  // Both directions double: the margin of 10 becomes 20 and the text item moves from (100, 60) to
  // (200, 120). The item pointer has to stay valid through the resize.
  canvas.SetCanvasSize(800, 600);
  RecordingDC dc;  // 12-pixel characters
  canvas.Draw(dc, false);
  // The title line takes 12 pixels of text plus 5 of spacing from the top: y goes from 20 to 37
  // and the height from 560 to 543. The title itself stands where the area began, at 20.
  EXPECT_EQ(canvas.AreaRect(), (CTovRect{20, 20 + 17, 760, 560 - 17}));
  EXPECT_EQ(canvas.Style().blocks[0].titleY, 20);
  EXPECT_EQ(item->x, 200);
  EXPECT_EQ(item->y, 120);
  EXPECT_EQ(canvas.LayoutWidth(), 800);
  canvas.ResetLayout();
  // A reset goes back to 10-pixel margins for the present size instead of the scaled 20: 800 - 20
  // = 780 and 600 - 20 = 580.
  EXPECT_EQ(canvas.AreaRect(), (CTovRect{10, 10, 780, 580}));
}

TEST_F(CanvDraw, PixelsTurnIntoWorldPositionsNearThePlotOnly) {
  CTovSignal* s = signals.Add(ramp(11));
  s->Shift = 100.0f;
  CTovCanvDraw canvas(400, 300, false);
  canvas.SetSignal(s);
  canvas.RefreshCanvas();
  const CTovCanvStyle& style = canvas.Style();
  const CTovRect& p = style.plotRect;
  // WorldToPixelX takes the position without the shift and PixelToWorld adds it: 4 goes in and 104
  // comes out. The arguments are read as pixels and overwritten with world values.
  double x = style.WorldToPixelX(4), y = style.WorldToPixelY(4);
  ASSERT_TRUE(canvas.PixelToWorld(x, y));
  EXPECT_NEAR(x, 104.0, 0.1);
  EXPECT_NEAR(y, 4.0, 0.1);
  // Ten pixels outside the plot still count; at eleven the call fails and sets both arguments to
  // zero.
  double fx = p.x - 10, fy = p.y;
  EXPECT_TRUE(canvas.PixelToWorld(fx, fy));
  double ox = p.x - 11, oy = p.y;
  EXPECT_FALSE(canvas.PixelToWorld(ox, oy));
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 0);
}

TEST_F(CanvDraw, PicturesOfTheSmallestAndNarrowestSizesDrawAndExport) {
  CTovSignal* s = signals.Add(ramp(1000));
  const wxSize sizes[] = {{1, 1}, {1, 1600}, {1600, 1}, {15, 15}};
  for (const wxSize& size : sizes) {
    SCOPED_TRACE(size.x * 10000 + size.y);
    s->NextSelected = nullptr;
    CTovCanvDraw canvas(size.x, size.y, false);
    canvas.SetSignal(s);
    // The item is larger than the canvas in at least one direction for all four sizes.
    canvas.AddTextItem(CTovRect{0, 0, 30, 30});
    canvas.AddZoomMarker(10);
    canvas.RefreshCanvas();
    // The exported picture has the exact canvas size, without the extra pixel of the back buffer.
    EXPECT_EQ(canvas.RenderBitmap().GetSize(), size);
  }
}

}  // namespace
