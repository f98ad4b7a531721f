// The multiple-signal canvas without a display: the automatic layout of its
// areas, areas placed by the user through resizes and drawings, each area's
// own mapping in the picture, the clipboard commands and the window text.
#include <gtest/gtest.h>

#include <sstream>

#include "canvas_support.h"
#include "clip_recorders.h"
#include "draw/canv_mdraw.h"
#include "draw/style_names.h"
#include "draw/signal_draw.h"
#include "signal/signal_bar.h"

namespace {

class CanvMDraw : public ::testing::Test {
 protected:
  void SetUp() override { init_headless_wx(); }
  // n ramps of 101 samples on the canvas; ramp i rises for even i, falls for odd.
  void Fill(CTovCanvMDraw& c, int n) {
    // The ramps are added to those already in signals, so a test that fills more than once clears
    // the list first. Values run from 0 to 100 over samples 0 to 100, which makes a sample number
    // a percentage of the plot width.
    for (int i = 0; i < n; ++i) {
      std::vector<float> v;
      for (int k = 0; k <= 100; ++k) v.push_back(static_cast<float>(i % 2 == 0 ? k : 100 - k));
      signals.Add(make_series(v));
    }
    ASSERT_TRUE(c.SetSignal(signals.Chain()));
  }
  SignalSet signals;
};

// Thirds and fifths of the canvas are not exact in binary, so rectangles are compared within 1e-9.
// The text in what names the case, since a failure is reported at these lines and not at the
// caller's.
void expect_rect_near(const CTovRect& got, const CTovRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.w, want.w, 1e-9) << what;
  EXPECT_NEAR(got.h, want.h, 1e-9) << what;
}

TEST_F(CanvMDraw, AreasFormOneColumnForAnOddCountAndTwoForAnEvenOne) {
  // 600 x 400: cells of (590 / columns) x (390 / rows), each less 10 pixels.
  struct Case {
    int n;
    std::vector<CTovRect> areas;
  };
  // With 5 signals a cell is 78 pixels high and the area in it 68. With 4 the cells are 295 x 195,
  // so the fourth area starts at (305, 205).
  const double fifth = 390.0 / 5;
  const Case cases[] = {
      {1, {{10, 10, 580, 380}}},
      {2, {{10, 10, 285, 380}, {305, 10, 285, 380}}},
      {3, {{10, 10, 580, 120}, {10, 140, 580, 120}, {10, 270, 580, 120}}},
      {4, {{10, 10, 285, 185}, {305, 10, 285, 185}, {10, 205, 285, 185}, {305, 205, 285, 185}}},
      {5, {{10, 10, 580, fifth - 10}, {10, 10 + fifth, 580, fifth - 10}, {10, 10 + 2 * fifth, 580, fifth - 10},
           {10, 10 + 3 * fifth, 580, fifth - 10}, {10, 10 + 4 * fifth, 580, fifth - 10}}},
  };
  for (const Case& c : cases) {
    signals.owned.clear();
    CTovCanvMDraw canvas(600, 400);
    Fill(canvas, c.n);
    RecordingDC dc;
    canvas.Draw(dc, false);
    EXPECT_TRUE(canvas.AutoLayout());
    for (int i = 0; i < c.n; ++i) {
      const std::string what = std::to_string(c.n) + " signals, area " + std::to_string(i);
      expect_rect_near(canvas.AreaRectOf(i), c.areas[static_cast<size_t>(i)], what);
      // Each area's plot lies inside it.
      const CTovRect& a = canvas.AreaRectOf(i);
      const CTovRect& p = canvas.PlotRectOf(i);
      EXPECT_TRUE(p.x > a.x && p.y > a.y && p.x + p.w < a.x + a.w && p.y + p.h < a.y + a.h) << what;
    }
  }
}

TEST_F(CanvMDraw, APlacedAreaKeepsItsSizeFollowsResizesAndAddingASignalLaysOutAgain) {
  CTovCanvMDraw canvas(600, 400);
  Fill(canvas, 2);
  // A title above the plot takes its line off the plot, not off the area.
  CTovTextItem& title = canvas.Style().blocks[0].style.titleText;
  title.show = true;
  title.posV = 2;
  RecordingDC dc;
  canvas.Draw(dc, false);
  EXPECT_EQ(canvas.SetAreaRect(CTovRect{50, 50, 200, 100}), 0);  // nothing selected
  // FindAreaRect also selects the area under the point, and SetAreaRect acts on that selection.
  // The point (20, 20) lies in area 0, which starts at (10, 10).
  ASSERT_EQ(canvas.FindAreaRect(20, 20), &canvas.AreaRectOf(0));
  EXPECT_EQ(canvas.SetAreaRect(CTovRect{50, 50, 79, 100}), 0);  // too narrow
  EXPECT_EQ(canvas.SetAreaRect(CTovRect{50, 50, 200, 100}), 0);  // the selection went with it
  ASSERT_EQ(canvas.FindAreaRect(20, 20), &canvas.AreaRectOf(0));
  EXPECT_EQ(canvas.SetAreaRect(CTovRect{50, 50, 200, 100}), 1);
  EXPECT_FALSE(canvas.AutoLayout());
  // Repeated drawings show that the title line does not eat further into the placed area each
  // time. The plot starts no higher than 50 + 12 + 5 = 67: the area's top, the text height and the
  // spacing.
  for (int drawing = 0; drawing < 3; ++drawing) {
    canvas.Draw(dc, false);
    expect_rect_near(canvas.AreaRectOf(0), {50, 50, 200, 100}, "drawing " + std::to_string(drawing));
    EXPECT_EQ(canvas.Style().blocks[0].titleY, 50);
    EXPECT_GE(canvas.PlotRectOf(0).y, 50 + 12 + 5);
  }
  canvas.SetCanvasSize(1200, 800);
  canvas.Draw(dc, false);
  expect_rect_near(canvas.AreaRectOf(0), {100, 100, 400, 200}, "placed area, doubled");
  expect_rect_near(canvas.AreaRectOf(1), {610, 20, 570, 760}, "automatic area, doubled");
  // The resize must be applied once; a second drawing at the same size may not scale the placed
  // area again.
  canvas.Draw(dc, false);
  expect_rect_near(canvas.AreaRectOf(0), {100, 100, 400, 200}, "placed area, drawn again");

  signals.Add(ramp(50));
  canvas.AddSignal(signals.owned.back().get());
  EXPECT_TRUE(canvas.AutoLayout());
  canvas.Draw(dc, false);
  // The new layout is back to plain 10-pixel gaps, not doubled ones: cells are (800 - 10) / 3,
  // about 263.3 pixels high, and the areas 1200 - 20 = 1180 wide.
  const double cell = 790.0 / 3;
  for (int i = 0; i < 3; ++i)
    expect_rect_near(canvas.AreaRectOf(i), {10, 10 + i * cell, 1180, cell - 10}, "after AddSignal " + std::to_string(i));
  EXPECT_NE(canvas.Style().blocks[2].axisDraw, nullptr);
  EXPECT_NE(canvas.Style().blocks[2].signalDraw, nullptr);

  // A placed area stays with its signal when an earlier one goes.
  canvas.FindAreaRect(20, 700);
  ASSERT_EQ(canvas.SetAreaRect(CTovRect{600, 500, 300, 200}), 1);
  canvas.RemoveSignal(signals.owned[0]->GetSerial());
  ASSERT_EQ(canvas.Style().signalCount, 2);
  // The third signal moves from block 2 down to block 1, and the placed rectangle has to move with
  // it rather than stay at index 2.
  EXPECT_EQ(canvas.Style().blocks[1].listed, signals.owned[2].get());
  canvas.Draw(dc, false);
  expect_rect_near(canvas.AreaRectOf(1), {600, 500, 300, 200}, "placed area after a removal");

  canvas.ResetLayout();
  EXPECT_TRUE(canvas.AutoLayout());
}

TEST_F(CanvMDraw, EachAreaDrawsItsSignalOnItsOwnMappingAndBackground) {
  CTovCanvMDraw canvas(600, 400);
  Fill(canvas, 2);
  CTovCanvStyle& style = canvas.Style();
  for (int i = 0; i < 2; ++i) {
    CTovSigStyle& st = style.blocks[static_cast<size_t>(i)].style;
    st.colour[0] = 127;
    st.drawWidth[0] = 1;
    st.lineType[0] = kLine;
  }
  style.blocks[1].style.bgColour = 3;
  canvas.RefreshCanvas();
  const wxImage& img = canvas.GetBitmap();
  for (int i = 0; i < 2; ++i) {
    const CTovRect p = canvas.PlotRectOf(i);
    // The read-out finds the area and its block.
    EXPECT_EQ(canvas.FindArea(p.x - 5, p.y + p.h + 5), i);
    const CTovSigBlock& b = style.blocks[static_cast<size_t>(i)];
    ASSERT_EQ(b.worldMin.x, 0);
    ASSERT_EQ(b.worldMax.x, 100);
    ASSERT_EQ(b.worldMin.y, 0);
    ASSERT_EQ(b.worldMax.y, 100);
    // Sample k lies at x = p.x + k / 100 * p.w, y = bottom - v / 100 * p.h.
    for (int k = 5; k < 100; k += 9) {
      // The second ramp falls, so sample 5 has the value 95 there and 5 in area 0. The pixels are
      // worked out from the plot rectangle, independently of the style's own mapping; adding 0.5
      // before the cast rounds to the nearest pixel.
      const double v = i == 0 ? k : 100 - k;
      const int x = static_cast<int>(p.x + k / 100.0 * p.w + 0.5);
      const int y = static_cast<int>(p.y + p.h - v / 100.0 * p.h + 0.5);
      EXPECT_TRUE(dark(img, x, y) || dark(img, x, y - 1) || dark(img, x, y + 1)) << "area " << i << " sample " << k;
    }
    // A quarter of the way across and half way up must read back as 25 and 50. PixelToWorld has to
    // pick the block under the point and overwrites both arguments.
    double wx = p.x + 0.25 * p.w, wy = p.y + 0.5 * p.h;
    ASSERT_TRUE(canvas.PixelToWorld(wx, wy));
    EXPECT_NEAR(wx, 25, 0.5);
    EXPECT_NEAR(wy, 50, 0.5);
  }
  EXPECT_EQ(canvas.FindArea(3, 3), -1);
  double ox = 3, oy = 3;
  EXPECT_FALSE(canvas.PixelToWorld(ox, oy));
  // Area 1 is cleared in its block's background, the gap between areas
  // stays white.
  const CTovRect& a1 = canvas.AreaRectOf(1);
  const wxColour bg1 = CTovSigStyle::GetColour(3);
  const int cx = static_cast<int>(a1.x + a1.w) - 2, cy = static_cast<int>(a1.y) + 2;
  EXPECT_EQ(wxColour(img.GetRed(cx, cy), img.GetGreen(cx, cy), img.GetBlue(cx, cy)), bg1);
  // Area 0 ends at x = 295 and area 1 starts at 305, so x = 300 is in the gap.
  EXPECT_EQ(wxColour(img.GetRed(300, 5), img.GetGreen(300, 5), img.GetBlue(300, 5)), *wxWHITE);
}

TEST_F(CanvMDraw, CutTakesTheSelectedSignalOnlyOnceItsSamplesAreOnTheClipboard) {
  RecordingHost host;
  CTovCanvMDraw canvas(600, 400);
  canvas.SetHost(&host);
  host.w = 600, host.h = 400;
  Fill(canvas, 3);
  canvas.RefreshCanvas();

  // The recorder takes the place of the frame services so that the message can be read; the former
  // services are put back before the recorder goes out of scope.
  ErrorRecorder errors;
  CTovFrameServices* previous = set_frame_services(&errors);
  EXPECT_EQ(canvas.Cut(), 0);
  EXPECT_EQ(errors.text, "Error : Can't cut. Please select a frame.\n");
  set_frame_services(previous);

  ASSERT_EQ(canvas.GetMode(), kModePositioning);
  // In positioning mode a click selects the area under it. The three areas start at y = 10, 140
  // and 270 and are 120 pixels high, so y = 200 is in the second.
  click(canvas, 300, 200);  // the middle area
  ASSERT_NE(canvas.Selected(), nullptr);
  ASSERT_EQ(canvas.SelIndex(), 1);
  // Without a clipboard the signal stays.
  EXPECT_EQ(canvas.Cut(), 0);
  EXPECT_EQ(canvas.Style().signalCount, 3);

  RecordingClip clip;
  set_canv_clip_port(&clip);
  canvas.Copy();
  ASSERT_EQ(clip.signalsPut.size(), 1u);
  EXPECT_EQ(clip.signalsPut[0], signals.owned[1].get());
  // Cut returns 0 here although it succeeds, just as it did without a clipboard, so the signal
  // count has to tell the two apart.
  EXPECT_EQ(canvas.Cut(), 0);
  ASSERT_EQ(clip.signalsPut.size(), 2u);
  EXPECT_EQ(clip.signalsPut[1], signals.owned[1].get());
  ASSERT_EQ(canvas.Style().signalCount, 2);
  EXPECT_EQ(canvas.Style().blocks[1].listed, signals.owned[2].get());
  EXPECT_EQ(canvas.Paste(), 3);

  // In zooming mode Cut must not take a signal: the canvas still lists two afterwards.
  canvas.SetMode(kModeZooming);
  click(canvas, 300, 100);
  canvas.Cut();
  EXPECT_LE(clip.bitmaps, 1);
  EXPECT_EQ(canvas.Style().signalCount, 2);
  // The port is a local object, so the pointer to it is cleared before it goes.
  set_canv_clip_port(nullptr);
}

class MDrawWindowText : public CanvMDraw {
 protected:
  CTovSignal* Listed(const char* title, float offset) { return listed.Listed(title, offset); }
  static std::string Write(CTovCanvMDraw& c) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(c.WriteWindow(out, "/some/where/m.hvf", true, &error)) << error;
    return out.str();
  }
  // The reference bar points into listed, so listed has to be declared first: members are
  // constructed in the order of declaration.
  InstalledBar listed;
  CTovSignalBar& bar = listed.bar;
};

TEST_F(MDrawWindowText, AreasAndMarkersOfEveryBlockReadBack) {
  CTovCanvMDraw canvas(600, 400);
  CTovSignal* a = Listed("one", 0);
  CTovSignal* b = Listed("two", 5);
  a->NextSelected = b;
  b->NextSelected = nullptr;
  ASSERT_TRUE(canvas.SetSignal(a));
  RecordingDC dc;
  canvas.Draw(dc, false);
  canvas.FindAreaRect(400, 100);
  ASSERT_EQ(canvas.SetAreaRect(CTovRect{320.5, 30, 250, 300}), 1);
  CTovCanvStyle& s = canvas.Style();
  // Markers are a count and an array, written straight into the block here, so the count has to
  // match the entries filled in.
  s.blocks[1].zoomCount = 2;
  s.blocks[1].zoomMarkers[0].pos = 2.5;
  s.blocks[1].zoomMarkers[1].pos = 8;
  s.blocks[0].posCount = 1;
  s.blocks[0].posMarkers[0].pos = 4;
  s.blocks[0].posMarkers[0].value = 1.5;
  s.blocks[1].posCount = 1;
  s.blocks[1].posMarkers[0].pos = 6;
  s.blocks[1].posMarkers[0].value = -2;
  const std::string text = Write(canvas);
  EXPECT_NE(text.find("[Signal]\n@1:two\n320.5,30,250,300\n[Canvas 1.1]\n"), std::string::npos) << text.substr(0, 400);
  // Block 0 has no zoom markers but still writes its heading. A heading carries no block number,
  // so its place in the order tells which block the markers below it belong to.
  EXPECT_NE(text.find("\n[Marker Zoom]\n[Marker Zoom]\n2.5,0,127,1,1,0,1\n8,0,127,1,1,0,1\n[Marker Pos]\n"
                      "4,1.5,127,1,1,0,1\n[Marker Pos]\n6,-2,127,1,1,0,1\n"),
            std::string::npos)
      << text;

  CTovCanvMDraw back(600, 400);
  std::istringstream in(text);
  std::string error;
  ASSERT_TRUE(back.ReadWindow(in, "/some/where/m.hvf", &error)) << error;
  const CTovCanvStyle& r = back.Style();
  ASSERT_EQ(r.signalCount, 2);
  EXPECT_EQ(back.AreaRectOf(0), canvas.AreaRectOf(0));
  EXPECT_EQ(back.AreaRectOf(1), (CTovRect{320.5, 30, 250, 300}));
  EXPECT_FALSE(back.AutoLayout());
  EXPECT_EQ(r.blocks[0].zoomCount, 0);
  ASSERT_EQ(r.blocks[1].zoomCount, 2);
  EXPECT_EQ(r.blocks[1].zoomMarkers[1].pos, 8);
  ASSERT_EQ(r.blocks[1].posCount, 1);
  EXPECT_EQ(r.blocks[1].posMarkers[0].value, -2);
  EXPECT_EQ(r.blocks[0].posMarkers[0].value, 1.5);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(r.blocks[static_cast<size_t>(i)].axisDraw, nullptr) << i;
    EXPECT_NE(r.blocks[static_cast<size_t>(i)].signalDraw, nullptr) << i;
  }
  // Writing what was read must give the same text again, which also covers settings that the
  // checks above do not name.
  EXPECT_EQ(Write(back), text);

  // Areas as the automatic layout makes them keep it.
  CTovCanvMDraw automatic(600, 400);
  ASSERT_TRUE(automatic.SetSignal(a));
  automatic.AddSignal(b);
  automatic.Draw(dc, false);
  std::istringstream in2(Write(automatic));
  CTovCanvMDraw again(600, 400);
  ASSERT_TRUE(again.ReadWindow(in2, "/some/where/m.hvf", &error)) << error;
  EXPECT_TRUE(again.AutoLayout());
}

TEST_F(MDrawWindowText, MarkersOfBlocksBeyondTheSignalsAndAnEndedStreamAreHarmless) {
  CTovCanvMDraw canvas(600, 400);
  Listed("one", 0);
  const std::string head = "[Signal]\n:one\n10,10,580,380\n";
  CTovCanvMDraw source(600, 400);
  ASSERT_TRUE(source.SetSignal(bar.FindSignalByName("one")));
  std::ostringstream style;
  CTovCanvStyle::WriteCanvas(source.Style().blocks[0].style, style);
  // One signal but two zoom sections, and the text ends without a position section. The first
  // section fills block 0; the second has no signal, so its marker is dropped and block 1 keeps a
  // count of 0.
  const std::string text = head + style.str() + "[Marker Zoom]\n1,0,1,1,1,0,1\n[Marker Zoom]\n2,0,1,1,1,0,1\n";
  std::istringstream in(text);
  std::string error;
  ASSERT_TRUE(canvas.ReadWindow(in, "/w/m.hvf", &error)) << error;
  ASSERT_EQ(canvas.Style().blocks[0].zoomCount, 1);
  EXPECT_EQ(canvas.Style().blocks[0].zoomMarkers[0].pos, 1);
  EXPECT_EQ(canvas.Style().blocks[1].zoomCount, 0);
}

TEST_F(MDrawWindowText, AreasOutOfAnyRangeDrawWithoutHarm) {
  CTovSignal* one = Listed("one", 0);
  CTovCanvMDraw source(600, 400);
  ASSERT_TRUE(source.SetSignal(one));
  std::ostringstream section;
  CTovCanvStyle::WriteCanvas(source.Style().blocks[0].style, section);
  // The areas cover not-a-number, negative sizes, positions and sizes far beyond the range of an
  // integer pixel, and an area of zero size.
  for (const char* area : {"nan,1e300,-50,-7", "0,0,1e300,1e300", "-1e300,-1e300,1e300,5", "10,10,0,0"}) {
    // Both sections name the same signal, once with the odd area and once with an ordinary one, to
    // show that the first does not spoil the second.
    const std::string text = std::string("[Signal]\n:one\n") + area + "\n" + section.str() + "[Signal]\n:one\n" +
                             "300,10,200,200\n" + section.str() + "[Marker Zoom]\n[Marker Zoom]\n[Marker Pos]\n";
    CTovCanvMDraw canvas(600, 400);
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(canvas.ReadWindow(in, "/w/m.hvf", &error)) << error;
    EXPECT_FALSE(canvas.AutoLayout()) << area;
    canvas.RefreshCanvas();
    EXPECT_EQ(canvas.GetBitmap().GetWidth(), 601) << area;
    EXPECT_EQ(canvas.AreaRectOf(1), (CTovRect{300, 10, 200, 200})) << area;
  }
}

}  // namespace
