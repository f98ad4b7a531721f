// A drawing canvas in a frame under a virtual X server: zooming by a
// simulated drag (events sent to the window), going back through the zoom
// stack and scrolling with the keys, text objects added, moved and cut, zoom
// markers from the popup commands, the cut refusal in the Error window, and
// a screenshot of a canvas with a signal, a text object and markers
// (build/screenshots/).
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <numbers>
#include <thread>

#include <wx/log.h>

#include "app/main_frame.h"
#include "draw/canvas_window.h"
#include "draw/style_names.h"
#include "gui_environment.h"
#include "signal/listed_signal.h"

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment("canvas_window_test"));

// Lets the toolkit deliver what is pending, for about ms milliseconds.
void pump(int ms = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
}

// Pumps until the condition holds (at most 3 s).
template <class F>
bool pump_until(F done) {
  for (int i = 0; i < 100 && !done(); ++i) pump(30);
  return done();
}

// The build tree: the nearest folder above this test program that holds
// CMakeCache.txt.
fs::path build_dir() {
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
    if (fs::exists(p / "CMakeCache.txt")) return p;
  return exe.parent_path();
}

// A frame with a status bar around a canvas window on a ramp of 101 samples.
struct CanvasFrame {
  std::unique_ptr<CTovSignal> signal;
  wxFrame* frame = nullptr;
  CTovCanvasWindow* window = nullptr;

  // Without a signal: the ramp.
  explicit CanvasFrame(std::unique_ptr<CTovSignal> shown = nullptr) : signal(std::move(shown)) {
    if (!signal) {
      signal = std::make_unique<CTovSignal>();
      float* d = new float[103]();
      for (int i = 0; i < 101; ++i) d[i] = static_cast<float>(i);
      signal->SetData(d, 101);
      signal->Scale = 1.0f;
      std::snprintf(signal->Title, sizeof signal->Title, "ramp");
      signal->Validate();
    }
    frame = new wxFrame(nullptr, wxID_ANY, "Canvas", wxPoint(20, 20), wxSize(640, 480));
    frame->CreateStatusBar(2);
    auto canvas = std::make_unique<CTovCanvDraw>(500, 320, false);
    canvas->SetSignal(signal.get());
    window = new CTovCanvasWindow(frame, std::move(canvas), wxPoint(0, 0));
    frame->Show();
    frame->Raise();
    pump_until([&] { return window->IsShownOnScreen(); });
    pump(200);
    Canvas().RefreshCanvas();
  }
  ~CanvasFrame() {
    frame->Destroy();
    pump(50);
  }
  CTovCanvDraw& Canvas() { return window->Canvas(); }

  // Mouse and key events as the toolkit delivers them to the window, in
  // canvas pixels. They are sent to the window rather than through the X
  // server's pointer, which the GUI tests running beside this one share.
  void Mouse(wxEventType type, int x, int y, bool left) {
    wxMouseEvent e(type);
    e.SetEventObject(window);
    e.m_x = x;
    e.m_y = y;
    e.m_leftDown = left;
    window->GetEventHandler()->ProcessEvent(e);
    pump(10);
  }
  void Drag(int x0, int y0, int x1, int y1) {
    Mouse(wxEVT_MOTION, x0, y0, false);
    Mouse(wxEVT_LEFT_DOWN, x0, y0, true);
    for (int k = 1; k <= 4; ++k) Mouse(wxEVT_MOTION, x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4, true);
    Mouse(wxEVT_LEFT_UP, x1, y1, false);
    pump(30);
  }
  void Click(int x, int y) {
    Mouse(wxEVT_MOTION, x, y, false);
    Mouse(wxEVT_LEFT_DOWN, x, y, true);
    Mouse(wxEVT_LEFT_UP, x, y, false);
  }
  void Key(int code) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.SetEventObject(window);
    e.m_keyCode = code;
    window->GetEventHandler()->ProcessEvent(e);
    pump(30);
  }
};

TEST(CanvasWindowTest, ADragZoomsTheStackGoesBackAndTheKeysScroll) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CanvasFrame f;
  CTovCanvDraw& c = f.Canvas();
  const CTovRect p = c.Style().plotRect;
  const int x0 = static_cast<int>(p.x) + 40, x1 = static_cast<int>(p.x) + 240;
  const double left = c.PixelToWorldX(x0), right = c.PixelToWorldX(x1);
  f.Drag(x0, static_cast<int>(p.y) + 30, x1, static_cast<int>(p.y) + 160);
  ASSERT_EQ(c.ZoomCount(), 1);
  const CTovSigStyle& s = c.Style().blocks[0].style;
  EXPECT_NEAR(s.from.x, left, 1e-9);
  EXPECT_NEAR(s.to.x, right, 1e-9);
  EXPECT_FALSE(f.window->FrameShown());
  // The read-out of the last motion is in the status bar.
  EXPECT_EQ(f.frame->GetStatusBar()->GetStatusText(1).Find(" X: "), 0);
  // Right scrolls by half the window, Escape goes back to the full extent.
  const double width = s.to.x - s.from.x;
  f.Key(WXK_RIGHT);
  EXPECT_NEAR(s.from.x, left + width / 2, 1e-9);
  f.Key(WXK_ESCAPE);
  EXPECT_EQ(c.ZoomCount(), 0);
  EXPECT_DOUBLE_EQ(s.from.x, c.Style().blocks[0].fullMinX);
  EXPECT_DOUBLE_EQ(s.to.x, c.Style().blocks[0].fullMaxX);
}

TEST(CanvasWindowTest, TextObjectsAreAddedMovedAndCut) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CanvasFrame f;
  CTovCanvDraw& c = f.Canvas();
  c.SetMode(kModeAnnotation);
  f.Drag(100, 60, 220, 120);
  ASSERT_EQ(c.Style().textCount, 1);
  EXPECT_EQ(c.Style().texts[0].rect, (CTovRect{100, 60, 120, 60}));
  EXPECT_TRUE(f.window->FrameShown());  // the new item is selected
  f.Drag(160, 90, 200, 110);
  EXPECT_EQ(c.Style().texts[0].rect, (CTovRect{140, 80, 120, 60}));
  // Select it again and cut it.
  f.Click(180, 100);
  ASSERT_NE(c.Selected(), nullptr);
  c.Cut();
  EXPECT_EQ(c.Style().textCount, 0);
  EXPECT_FALSE(f.window->FrameShown());
}

TEST(CanvasWindowTest, ZoomMarkersComeFromThePopupCommandsAtTheReadOut) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CanvasFrame f;
  CTovCanvDraw& c = f.Canvas();
  for (double x : {20.0, 70.0}) {
    f.Mouse(wxEVT_MOTION, c.Style().WorldToPixelX(x), c.Style().WorldToPixelY(x), false);
    wxCommandEvent add(wxEVT_MENU, kMenuAddZoomMarker);
    f.window->GetEventHandler()->ProcessEvent(add);
  }
  const CTovSigBlock& b = c.Style().blocks[0];
  ASSERT_EQ(b.zoomCount, 2);
  EXPECT_NEAR(b.zoomMarkers[0].pos, 20, 1);
  EXPECT_NEAR(b.zoomMarkers[1].pos, 70, 1);
  wxCommandEvent zoom(wxEVT_MENU, kMenuZoomToMarker);
  f.window->GetEventHandler()->ProcessEvent(zoom);
  EXPECT_NEAR(b.style.from.x, 20, 1);
  EXPECT_NEAR(b.style.to.x, 70, 1);
}

TEST(CanvasWindowTest, CuttingWithoutASelectionIsRefusedInTheErrorWindow) {
  if (!g_gui) GTEST_SKIP() << "no display";
  auto* main = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
  main->StartInteractive();
  // No error box: it would wait for a click.
  main->Core().Prefs().ErrorDialog = false;
  main->Core().SettingsChanged();
  {
    CanvasFrame f;
    EXPECT_EQ(f.Canvas().Cut(), 0);
    EXPECT_NE(main->MessageWindowOf(1)->Text()->GetValue().Find("Error : Can't cut. Please select a frame."),
              wxNOT_FOUND);
  }
  ASSERT_TRUE(main->Close(true));
  pump(50);
}

TEST(CanvasWindowTest, AScreenshotOfASignalWithATextObjectAndMarkers) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CanvasFrame f;
  CTovCanvDraw& c = f.Canvas();
  CTovSigBlock& b = c.Style().blocks[0];
  b.style.titleText.show = true;
  CTovRect* item = c.AddTextItem(CTovRect{90, 40, 150, 60});
  ASSERT_NE(item, nullptr);
  CTovTextItem& t = c.Style().texts[0];
  t.text = "A text object\nover the ramp";
  t.framed = true;
  t.anchor = true;
  t.anchorX = 60;
  t.anchorY = 60;
  c.AddZoomMarker(30);
  c.AddZoomMarker(80);
  b.zoomMarkers[1].type = 1;
  b.zoomMarkers[1].colour = 4;
  b.posCount = 1;
  b.posMarkers[0].pos = 50;
  b.posMarkers[0].value = 50;
  b.posMarkers[0].type = 3;
  b.posMarkers[0].colour = 2;
  b.posMarkers[0].size = 4;
  c.RefreshCanvas();
  pump(100);
  const fs::path dir = build_dir() / "screenshots";
  fs::create_directories(dir);
  const fs::path file = dir / "canvas_window.png";
  ASSERT_TRUE(c.SaveBitmap(file.string(), kBitmapPng));
  // The window as the X server shows it, painted from the back buffer with
  // the overlay drawn over it, for a look (other GUI tests running beside
  // this one may cover it, so it is not compared).
  f.window->Refresh();
  f.window->Update();
  pump(100);
  const wxSize client = f.window->GetClientSize();
  wxBitmap screen(client);
  {
    wxScreenDC from;
    wxMemoryDC to(screen);
    const wxPoint corner = f.window->ClientToScreen(wxPoint(0, 0));
    to.Blit(0, 0, client.x, client.y, &from, corner.x, corner.y);
  }
  const wxImage shown = screen.ConvertToImage();
  shown.SaveFile((dir / "canvas_window_screen.png").string(), wxBITMAP_TYPE_PNG);
  wxImage shot;
  ASSERT_TRUE(shot.LoadFile(file.string()));
  // The canvas fills the frame, and follows its size.
  EXPECT_EQ(shot.GetSize(), f.window->GetClientSize());
  EXPECT_EQ(shot.GetSize(), c.GetCanvasSize());
}

}  // namespace

namespace {

// Counts the errors logged while it is the active log target.
struct ErrorCount : wxLog {
  int errors = 0;
  wxLog* previous = wxLog::SetActiveTarget(this);
  ~ErrorCount() override { wxLog::SetActiveTarget(previous); }
  void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override { errors += level <= wxLOG_Error; }
};

std::unique_ptr<CTovSignal> wave_grid() {
  auto g = std::make_unique<CTovSignal>();
  float** rows = g->Grid.Alloc(40, 30);
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) rows[r][c] = static_cast<float>(std::sin(c / 6.0) * std::cos(r / 7.0));
  g->Grid.yscale = 1.0;
  g->Type = kSigGrid;
  g->Scale = 1.0f;
  std::snprintf(g->Title, sizeof g->Title, "wave");
  return g;
}

}  // namespace

TEST(CanvasWindowTest, KeysTurnPanAndZoomTheSurface) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CanvasFrame f(wave_grid());
  CTovCanvDraw& c = f.Canvas();
  CTovSigStyle& s = c.Style().blocks[0].style;
  s.lineType[0] = kGrid3D;
  c.RefreshCanvas();
  pump(50);
  ErrorCount log;
  const fs::path dir = build_dir() / "screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(c.SaveBitmap((dir / "surface_3d.png").string(), kBitmapPng));
  const CTovView3D& v = s.view3D;
  const double step = 5 * std::numbers::pi / 180;
  const double az = v.azimuth, el = v.elevation;
  wxImage before = c.GetBitmap().Copy();
  const struct {
    int key;
    double azimuth, elevation, distance;
    int panY;
  } cases[] = {
      {WXK_RIGHT, az + step, el, 50, 0},        {WXK_LEFT, az, el, 50, 0},
      {WXK_UP, az, el + step, 50, 0},           {WXK_DOWN, az, el, 50, 0},
      {WXK_PAGEUP, az, el, 50, -1},             {WXK_PAGEDOWN, az, el, 50, 0},
      {WXK_NUMPAD_ADD, az, el, 49, 0},          {WXK_NUMPAD_SUBTRACT, az, el, 50, 0},
      {WXK_NUMPAD_SUBTRACT, az, el, 51, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.key);
    f.Key(k.key);
    EXPECT_NEAR(v.azimuth, k.azimuth, 1e-9);
    EXPECT_NEAR(v.elevation, k.elevation, 1e-9);
    EXPECT_EQ(v.distance, k.distance);
    EXPECT_EQ(v.panY, k.panY);
  }
  // Every key redrew the surface: the last picture is the view from farther away.
  const wxImage after = c.GetBitmap();
  ASSERT_EQ(before.GetSize(), after.GetSize());
  EXPECT_NE(std::memcmp(before.GetData(), after.GetData(), static_cast<size_t>(after.GetWidth()) * after.GetHeight() * 3), 0);
  // Zooming in to the nearest distance keeps the eye in front of the box.
  for (int k = 0; k < 60; ++k) f.Key(WXK_NUMPAD_ADD);
  EXPECT_EQ(v.distance, 10);
  EXPECT_EQ(log.errors, 0);
  EXPECT_TRUE(c.SaveBitmap((dir / "surface_3d_near.png").string(), kBitmapPng));
}

TEST(CanvasWindowTest, AScreenshotOfASmoothSurfaceInItsShadedBox) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CanvasFrame f(wave_grid());
  CTovCanvDraw& c = f.Canvas();
  CTovSigStyle& s = c.Style().blocks[0].style;
  s.lineType[0] = kGrid3D;
  s.view3D.drawStyle = 3;
  s.gridX = s.gridY = true;
  s.bgColourArea = 3;
  c.RefreshCanvas();
  pump(50);
  // The grid lines bring the walls, and the user's frame setting stays off.
  EXPECT_FALSE(s.frame);
  const wxImage& picture = c.GetBitmap();
  const wxColour wall = CTovSigStyle::GetColour(3);
  int wallPixels = 0;
  for (int y = 0; y < picture.GetHeight(); ++y)
    for (int x = 0; x < picture.GetWidth(); ++x)
      wallPixels += picture.GetRed(x, y) == wall.Red() && picture.GetGreen(x, y) == wall.Green() && picture.GetBlue(x, y) == wall.Blue();
  EXPECT_GT(wallPixels, 1000);
  const fs::path dir = build_dir() / "screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(c.SaveBitmap((dir / "surface_3d_smooth_walls.png").string(), kBitmapPng));
}
