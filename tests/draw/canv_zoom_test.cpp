// Mouse and keys on a drawing canvas without a display: the zoom stack,
// rubber bands, scrolling, the selection and its handles, text items drawn
// as bands, the 3D view keys and the mouse capture.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas_support.h"

namespace {

// Drives one 400 x 300 canvas with synthetic mouse and key events and checks the window,
// selection, area and host calls that result. Each test gets a fresh fixture: a ramp signal in
// block 0, a recording host and an empty zoom stack. Events go through OnMouseEvent and OnChar,
// and the outcome is read back from the style or from the host's counters. A drag is a hover, a
// press, two moves and a release, so the canvas has seen the pointer at the start point before the
// button goes down.
class CanvZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    // 101 samples with values 0 to 100 at x = 0 to 100, so y equals x along the whole curve.
    signal = signals.Add(ramp(101));
    canvas.SetHost(&host);
    canvas.SetSignal(signal);
    canvas.RefreshCanvas();
  }
  // Returns a reference into the live style, so a value needed after the next event must be copied
  // first.
  const CTovSigStyle& Window() { return canvas.Style().blocks[0].style; }
  // Writes the window straight into block 0; the refresh then lets the canvas take up the new
  // limits before the next event.
  void SetWindow(double x0, double x1, double y0, double y1) {
    CTovSigStyle& s = canvas.Style().blocks[0].style;
    s.from.x = x0, s.to.x = x1, s.from.y = y0, s.to.y = y1;
    canvas.RefreshCanvas();
  }
  // The x window a band between two pixel columns selects.
  std::pair<double, double> ColumnsToWorld(int a, int b) { return {canvas.PixelToWorldX(a), canvas.PixelToWorldX(b)}; }

  // Declaration order matters: members are destroyed in reverse, so the canvas goes before the
  // host and the signals it was given pointers to.
  SignalSet signals;
  CTovSignal* signal = nullptr;
  RecordingHost host;
  CTovCanvDraw canvas{400, 300, false};
};

// Entry k of froms and tos holds the window before zoom k. Six zooms on a stack of five lose entry
// 0, so going back yields entries 5, 4, 3, 2 and 1.
TEST_F(CanvZoom, TheStackKeepsTheFiveNewestWindowsAndGoesBackInReverse) {
  std::vector<CTovVector3> froms, tos;
  for (int k = 0; k < 6; ++k) {
    froms.push_back(Window().from);
    tos.push_back(Window().to);
    const CTovRect& p = canvas.Style().plotRect;
    drag(canvas, static_cast<int>(p.x) + 5, static_cast<int>(p.y) + 5, static_cast<int>(p.x + p.w) - 20,
         static_cast<int>(p.y + p.h) - 20);
  }
  EXPECT_EQ(canvas.ZoomCount(), 5);
  // The window before the first zoom fell off the stack.
  for (int k = 5; k >= 1; --k) {
    // The heap object turns the returned event into an lvalue that OnChar can take; it lives until
    // the end of the statement.
    canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_ESCAPE)));
    EXPECT_DOUBLE_EQ(Window().from.x, froms[static_cast<size_t>(k)].x) << k;
    EXPECT_DOUBLE_EQ(Window().to.x, tos[static_cast<size_t>(k)].x) << k;
    EXPECT_DOUBLE_EQ(Window().from.y, froms[static_cast<size_t>(k)].y) << k;
  }
  EXPECT_EQ(canvas.ZoomCount(), 0);
  // A copy, not a reference, so it can show that going back on an empty stack leaves the window
  // alone.
  const CTovVector3 before = Window().from;
  canvas.ZoomBack();
  EXPECT_DOUBLE_EQ(Window().from.x, before.x);
}

// The limit is strict and applies to each direction: 10 x 50 and 50 x 10 are ignored, 11 x 11
// zooms.
TEST_F(CanvZoom, OnlyBandsLargerThanTenPixelsBothWaysZoom) {
  const CTovRect& p = canvas.Style().plotRect;
  const int x = static_cast<int>(p.x) + 20, y = static_cast<int>(p.y) + 20;
  const double from = Window().from.x;
  drag(canvas, x, y, x + 10, y + 50);
  drag(canvas, x, y, x + 50, y + 10);
  EXPECT_EQ(canvas.ZoomCount(), 0);
  EXPECT_EQ(Window().from.x, from);
  drag(canvas, x, y, x + 11, y + 11);
  EXPECT_EQ(canvas.ZoomCount(), 1);
  // Both ends of the band are the new window, whichever way it was drawn.
  canvas.ZoomBack();
  // Taken before the drag, because zooming changes the mapping from pixels to world. Going back
  // restores the mapping, so the same pair also serves the second drag.
  const auto expect = ColumnsToWorld(x, x + 40);
  drag(canvas, x + 40, y + 40, x, y);
  EXPECT_DOUBLE_EQ(Window().from.x, expect.first);
  EXPECT_DOUBLE_EQ(Window().to.x, expect.second);
  canvas.ZoomBack();
  drag(canvas, x, y, x + 40, y + 40);
  EXPECT_DOUBLE_EQ(Window().from.x, expect.first);
  EXPECT_DOUBLE_EQ(Window().to.x, expect.second);
  // The band was shown while it was drawn, and the capture given back.
  EXPECT_GT(host.frames, 0);
  EXPECT_EQ(host.captures, host.releases);
}

// The cut lies at column 400, the canvas width, and not at the right side of the plot rectangle.
// Its world x is read before the zoom changes the mapping.
TEST_F(CanvZoom, ABandBeyondTheRightEdgeIsCutThere) {
  const CTovRect& p = canvas.Style().plotRect;
  const int x = static_cast<int>(p.x + p.w) - 40, y = static_cast<int>(p.y) + 20;
  const double right = canvas.PixelToWorldX(400);
  drag(canvas, x, y, 600, y + 40);
  EXPECT_DOUBLE_EQ(Window().to.x, right);
}

TEST_F(CanvZoom, ScrollingMovesByHalfWindowsWithinTheSignal) {
  // Half of the width 1 would move the window to -0.2 .. 0.8; it stops at 0 and keeps its width,
  // giving 0 .. 1.
  SetWindow(0.3, 1.3, 0, 10);
  canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_LEFT)));
  EXPECT_DOUBLE_EQ(Window().from.x, 0.0);
  EXPECT_DOUBLE_EQ(Window().to.x, 1.0);
  const double end = canvas.Style().blocks[0].fullMaxX;
  // The width is 2, so the first step of 1 reaches the end and the other two change nothing.
  SetWindow(end - 3, end - 1, 0, 10);
  for (int i = 0; i < 3; ++i) canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_RIGHT)));
  EXPECT_DOUBLE_EQ(Window().to.x, end);
  EXPECT_DOUBLE_EQ(Window().from.x, end - 2);
  // Half of the height 10 is 5: one step up gives -5 .. 5, and two steps down then give 5 .. 15.
  canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_UP)));
  EXPECT_DOUBLE_EQ(Window().from.y, -5);
  canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_DOWN)));
  canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_DOWN)));
  EXPECT_DOUBLE_EQ(Window().to.y, 15);
  // Annotation mode and multiple-area canvases ignore the keys.
  canvas.SetMode(kModeAnnotation);
  canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_UP)));
  EXPECT_DOUBLE_EQ(Window().to.y, 15);
}

TEST_F(CanvZoom, ADoubleClickShowsTheFullExtentAndKeepsTheStack) {
  const CTovRect& p = canvas.Style().plotRect;
  drag(canvas, static_cast<int>(p.x) + 20, static_cast<int>(p.y) + 20, static_cast<int>(p.x) + 80,
       static_cast<int>(p.y) + 80);
  ASSERT_EQ(canvas.ZoomCount(), 1);
  wxMouseEvent dclick = mouse(wxEVT_LEFT_DCLICK, 50, 50);
  canvas.OnMouseEvent(dclick);
  const CTovSigBlock& b = canvas.Style().blocks[0];
  EXPECT_EQ(b.style.from.x, b.fullMinX);
  EXPECT_EQ(b.style.to.x, b.fullMaxX);
  EXPECT_EQ(canvas.ZoomCount(), 1);
}

// Here too a band of 11 x 11 is large enough. The selection is a pointer to the rectangle inside
// the style's text array, so it is compared by address.
TEST_F(CanvZoom, AnAnnotationBandMakesATextItemUntilThirtyExist) {
  canvas.SetMode(kModeAnnotation);
  drag(canvas, 100, 100, 111, 111);
  ASSERT_EQ(canvas.Style().textCount, 1);
  EXPECT_EQ(canvas.Style().texts[0].rect, (CTovRect{100, 100, 11, 11}));
  EXPECT_EQ(canvas.Selected(), &canvas.Style().texts[0].rect);
  EXPECT_TRUE(host.frameHandles);
  canvas.SetMode(kModeAnnotation);  // forgets the selection
  // Only the count is raised, which is enough to reach the limit without drawing thirty bands.
  canvas.Style().textCount = 30;
  drag(canvas, 20, 200, 60, 240);
  EXPECT_EQ(canvas.Style().textCount, 30);
  EXPECT_EQ(canvas.Selected(), nullptr);
}

// The item goes from (100, 100) to (120, 110) by a move, then from 100 x 60 to 120 x 70 by its
// corner. Finishing the move drops the selection, so later steps press inside the item to pick it
// again.
TEST_F(CanvZoom, TextItemsAreMovedAndResizedByTheirHandlesInsideTheWindow) {
  canvas.SetMode(kModeAnnotation);
  drag(canvas, 100, 100, 200, 160);  // a 100 x 60 item, selected
  ASSERT_NE(canvas.Selected(), nullptr);
  // Moving the inside moves the item.
  drag(canvas, 150, 130, 170, 140);
  EXPECT_EQ(canvas.Style().texts[0].rect, (CTovRect{120, 110, 100, 60}));
  EXPECT_EQ(canvas.Selected(), nullptr);
  // A drag that would put its left edge at 0 is ignored step by step.
  wxMouseEvent hoverAgain = mouse(wxEVT_MOTION, 150, 130);
  canvas.OnMouseEvent(hoverAgain);
  wxMouseEvent down = mouse(wxEVT_LEFT_DOWN, 150, 130);
  canvas.OnMouseEvent(down);
  wxMouseEvent far = mouse(wxEVT_MOTION, 30, 130, true);
  canvas.OnMouseEvent(far);
  wxMouseEvent up = mouse(wxEVT_LEFT_UP, 30, 130);
  canvas.OnMouseEvent(up);
  EXPECT_EQ(canvas.Style().texts[0].rect, (CTovRect{120, 110, 100, 60}));
  // The bottom-right corner resizes.
  wxMouseEvent pick = mouse(wxEVT_LEFT_DOWN, 150, 130);
  canvas.OnMouseEvent(pick);
  wxMouseEvent hover = mouse(wxEVT_MOTION, 215, 165);
  canvas.OnMouseEvent(hover);
  EXPECT_EQ(canvas.Handle(), 5);
  drag(canvas, 215, 165, 235, 175);
  EXPECT_EQ(canvas.Style().texts[0].rect, (CTovRect{120, 110, 120, 70}));
  // A double click edits the text of the item last found.
  host.edited = "edited";
  wxMouseEvent pickAgain = mouse(wxEVT_LEFT_DOWN, 150, 130);
  canvas.OnMouseEvent(pickAgain);
  wxMouseEvent dclick = mouse(wxEVT_LEFT_DCLICK, 150, 130);
  canvas.OnMouseEvent(dclick);
  EXPECT_EQ(canvas.Style().texts[0].text, "edited");
}

TEST_F(CanvZoom, HandlesOfTheSelectedFrame) {
  canvas.SetMode(kModeAnnotation);
  drag(canvas, 100, 100, 200, 160);
  ASSERT_NE(canvas.Selected(), nullptr);
  // The item covers x 100 to 199 and y 100 to 159; its right and bottom edges count as outside
  // (0). Corners are 2 to 5, sides 6 to 9 and the inside 1. The grip zone reaches 10 pixels in:
  // (110, 110) is still the corner, (111, 111) is the inside.
  const struct {
    int x, y, handle;
  } cases[] = {
      {99, 120, 0},  {200, 120, 0}, {150, 160, 0}, {150, 130, 1}, {105, 105, 2}, {105, 155, 3}, {195, 105, 4},
      {195, 155, 5}, {105, 130, 6}, {195, 130, 7}, {150, 155, 8}, {150, 105, 9}, {110, 110, 2}, {111, 111, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(canvas.HitHandle(c.x, c.y), c.handle) << c.x << "," << c.y;
}

TEST_F(CanvZoom, TheAreaIsMovedInPositioningMode) {
  canvas.SetMode(kModePositioning);
  const CTovRect area = canvas.AreaRect();  // (10, 10, 380, 280) in a 400 x 300 window
  // A step that would put the left edge at 0 is ignored; the next one, back
  // inside, is taken.
  const struct {
    wxEventType type;
    int x, y;
  } steps[] = {{wxEVT_MOTION, 200, 150}, {wxEVT_LEFT_DOWN, 200, 150}, {wxEVT_MOTION, 190, 150},
               {wxEVT_MOTION, 195, 149}, {wxEVT_LEFT_UP, 195, 149}};
  for (const auto& st : steps) {
    // The button counts as held only for the moves away from x = 200, which follow the press. The
    // ignored step does not shift the reference point: the result is -5 from the press, not +5
    // from the ignored position.
    wxMouseEvent e = mouse(st.type, st.x, st.y, st.type == wxEVT_MOTION && st.x != 200);
    canvas.OnMouseEvent(e);
  }
  EXPECT_EQ(canvas.AreaRect(), (CTovRect{area.x - 5, area.y - 1, area.w, area.h}));
  // With a larger host window the area keeps its size, and the drag by (10, 5) takes it from (5,
  // 9) to (15, 14).
  host.w = 500;
  host.h = 400;
  drag(canvas, 200, 150, 210, 155);
  EXPECT_EQ(canvas.AreaRect(), (CTovRect{area.x + 5, area.y + 4, area.w, area.h}));
}

TEST_F(CanvZoom, TheSurfaceViewKeysStopAtTheirLimits) {
  CTovSigStyle& s = canvas.Style().blocks[0].style;
  // This line type sends the keys to the 3D view instead of the window.
  s.lineType[0] = 12;
  // Pan and distance start just short of their limits, so five presses of each key run into them.
  s.view3D.panY = -247;
  s.view3D.distance = 12;
  for (int i = 0; i < 5; ++i) {
    canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_PAGEUP)));
    canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_NUMPAD_ADD)));
  }
  EXPECT_EQ(s.view3D.panY, -249);
  EXPECT_EQ(s.view3D.distance, 10);
  const double azimuth = s.view3D.azimuth;
  canvas.OnChar(*std::make_unique<wxKeyEvent>(key(WXK_RIGHT)));
  // The azimuth is kept in radians; one key press turns it by 5 degrees.
  EXPECT_NEAR(s.view3D.azimuth - azimuth, 5 * M_PI / 180, 1e-12);
  // The x window is not scrolled in the surface view.
  EXPECT_EQ(canvas.ZoomCount(), 0);
}

// No capture is taken either, so the press is dropped before a band can start.
TEST_F(CanvZoom, AnInactiveCanvasIgnoresTheMouse) {
  canvas.interactive = false;
  drag(canvas, 100, 100, 200, 200);
  wxMouseEvent right = mouse(wxEVT_RIGHT_DOWN, 100, 100);
  canvas.OnMouseEvent(right);
  EXPECT_EQ(canvas.ZoomCount(), 0);
  EXPECT_EQ(host.popups, 0);
  EXPECT_EQ(host.captures, 0);
}

TEST_F(CanvZoom, TheReadOutAndThePopupMenu) {
  // The point (40, 40) lies on the ramp. Pixels are whole numbers, hence the tolerance of 0.5 when
  // the position is turned back into world x.
  const int x = canvas.Style().WorldToPixelX(40), y = canvas.Style().WorldToPixelY(40);
  wxMouseEvent move = mouse(wxEVT_MOTION, x, y);
  canvas.OnMouseEvent(move);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(host.status.rfind(" X: ", 0), 0u) << host.status;
  EXPECT_NEAR(canvas.LastWorldX(), 40, 0.5);
  wxMouseEvent away = mouse(wxEVT_MOTION, 1, 1);
  canvas.OnMouseEvent(away);
  EXPECT_EQ(host.status, "");
  wxMouseEvent right = mouse(wxEVT_RIGHT_DOWN, x, y);
  canvas.OnMouseEvent(right);
  EXPECT_EQ(host.popups, 1);
  EXPECT_TRUE(host.popupMarkers);
  canvas.Style().windowKind = 2;  // scroll window: no zoom markers
  canvas.OnMouseEvent(right);
  EXPECT_FALSE(host.popupMarkers);
}

TEST_F(CanvZoom, ALostCaptureEndsTheBandWithoutZooming) {
  wxMouseEvent down = mouse(wxEVT_LEFT_DOWN, 100, 100);
  canvas.OnMouseEvent(down);
  wxMouseEvent move = mouse(wxEVT_MOTION, 200, 200, true);
  canvas.OnMouseEvent(move);
  // The band is 100 x 100 by now, large enough to zoom, so only the lost capture can keep the
  // later release from doing it.
  canvas.OnCaptureLost();
  wxMouseEvent up = mouse(wxEVT_LEFT_UP, 200, 200);
  canvas.OnMouseEvent(up);
  EXPECT_EQ(canvas.ZoomCount(), 0);
  EXPECT_GT(host.hides, 0);
}

}  // namespace
