// The session's windows come back after Exit and a new start as they were:
// every kind of saved window, zoomed and styled, on signals two of which
// share each title, returns with the same signals, title, tools, view and
// picture. Load window keeps an edited unit and reuses a signal it already
// loaded from the same file.
#include <gtest/gtest.h>

#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "app/signal_child.h"
#include "app/view3d_tools.h"
#include "signal_window_test_support.h"

namespace {

namespace fs = std::filesystem;

class WindowRestoreTest : public SignalWindowFixture {
 protected:
  // A listed signal of 101 samples per channel: channel c holds factor x
  // ((i + 7c) % 23), so two signals of one title differ in every picture.
  CTovSignal* AddScaled(const char* title, int32_t type, int16_t dim, float factor) {
    auto s = std::make_unique<CTovSignal>();
    std::vector<float*> arrays;
    for (int c = 0; c < dim; ++c) {
      auto* data = new float[103]();
      for (int i = 0; i < 101; ++i) data[i] = factor * static_cast<float>((i * (c + 2) + 7 * c) % 23);
      arrays.push_back(data);
    }
    if (dim == 1)
      s->SetData(arrays[0], 101);
    else
      s->SetMultiData(arrays.data(), 101, dim);
    s->Scale = 1.0f;
    s->UnitX = "s";
    s->UnitY = "V";
    s->SetTitle(title, 0);
    s->Validate();
    s->Type = type;
    CTovSignal* raw = s.release();
    EXPECT_GE(frame_->Core().Bar()->AddSignal(raw, false), 0);
    return raw;
  }
  CTovSigChild* Open(int16_t type, CTovSignal* chain, int x, int y) {
    CTovSigChild* win = frame_->OpenWindowOfType(type, chain, std::string());
    if (!win) return nullptr;
    win->SetSize(x, y, 460, 380);
    gui_test::settle();
    return win;
  }
  static void Zoom(CTovSigChild* w, double x0, double x1) {
    CTovCanvDraw& c = w->Canvas();
    c.PushZoom();
    CTovSigStyle& s = c.Style().Current().style;
    s.from.x = x0;
    s.to.x = x1;
    c.RefreshCanvas();
  }
  void Restart() {
    Stop();
    frame_ = Start();
    gui_test::settle();
  }

  // What a restored window must match.
  struct Seen {
    int16_t type;
    wxString title;
    bool tools;
    std::vector<float> samples;  // the first samples of each shown signal
    std::string units;
    CTovView3D view;
    wxImage picture;
  };
  static Seen Look(CTovSigChild* w) {
    Seen s;
    s.type = w->WindowType();
    s.title = w->GetTitle();
    s.tools = w->GetToolBar() != nullptr && w->GetToolBar()->GetToolsCount() == 7;
    const CTovCanvStyle& st = w->Canvas().Style();
    for (int i = 0; i < st.signalCount; ++i) {
      const CTovSignal* sig = st.blocks[static_cast<size_t>(i)].listed;
      for (int k = 0; k < 5; ++k) s.samples.push_back(sig->GetData(1)[k]);
      s.units += st.blocks[static_cast<size_t>(i)].style.unitText.text + "|";
    }
    s.view = st.blocks[0].style.view3D;
    w->Canvas().Redraw();
    s.picture = w->Canvas().RenderBitmap();
    return s;
  }
  // Widens the window by a pixel and back.
  static void Wiggle(CTovSigChild* w) {
    const wxSize size = w->GetSize();
    w->SetSize(size.x + 1, size.y);
    gui_test::settle();
    w->SetSize(size);
    gui_test::settle();
  }
  static int InkPixels(const wxImage& a) {
    int n = 0;
    const unsigned char* p = a.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; i += 3) n += p[i] < 128 || p[i + 1] < 128 || p[i + 2] < 128;
    return n;
  }
  static int DifferentPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return -1;
    int n = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; i += 3)
      if (p[i] != q[i] || p[i + 1] != q[i + 1] || p[i + 2] != q[i + 2]) ++n;
    return n;
  }
};

TEST_F(WindowRestoreTest, EveryWindowComesBackAfterExitAsItWas) {
  // Two signals of each title, added so that the title's first signal in
  // the bar is never the one a window shows first.
  CTovSignal* delay3 = AddScaled("Delay(Henon x)", kSigPlot, 3, 1.0f);
  CTovSignal* delay2 = AddScaled("Delay(Henon x)", kSigPlot, 2, 2.0f);
  CTovSignal* clip5 = AddScaled("Clip(noise)", kSigSignal, 1, 0.5f);
  CTovSignal* clip2 = AddScaled("Clip(noise)", kSigSignal, 1, 0.2f);

  std::vector<CTovSigChild*> opened;
  // An XY window of the second "Delay", zoomed, its x unit edited.
  opened.push_back(Open(kSignalWindowType, delay2, 10, 20));
  // The 3D window of the first, turned and zoomed with its tools.
  opened.push_back(Open(kSignalWindowType, delay3, 60, 40));
  // A signal window of the second "Clip", zoomed.
  opened.push_back(Open(kSignalWindowType, clip2, 110, 60));
  // A multiple-signals window of both "Clip"s, the second first, zoomed.
  clip2->NextSelected = clip5;
  opened.push_back(Open(kMultipleWindowType, clip2, 160, 80));
  clip2->NextSelected = nullptr;
  // A tag window of the second "Clip", zoomed, its unit edited.
  opened.push_back(Open(kTagWindowType, clip2, 210, 100));
  for (CTovSigChild* w : opened) ASSERT_NE(w, nullptr);

  Zoom(opened[0], 3.0, 12.0);
  opened[0]->Canvas().Style().blocks[0].style.unitText.text = std::string("time s") + '\xC8' + "V";
  for (int tool : {kRotXPlus, kRotXPlus, kRotYMinus, kZoomIn3D}) {
    wxCommandEvent e(wxEVT_TOOL, tool);
    opened[1]->GetEventHandler()->ProcessEvent(e);
  }
  Zoom(opened[2], 20.0, 60.0);
  Zoom(opened[3], 10.0, 50.0);
  Zoom(opened[4], 5.0, 80.0);
  opened[4]->Canvas().Style().blocks[0].style.unitText.text = std::string("time s") + '\xC8' + "mV";
  for (CTovSigChild* w : opened) w->Canvas().RefreshCanvas();
  gui_test::settle();

  std::vector<Seen> before;
  for (CTovSigChild* w : opened) {
    Wiggle(w);
    before.push_back(Look(w));
    ASSERT_GT(InkPixels(before.back().picture), 300);
  }
  ASSERT_TRUE(before[1].tools);
  ASSERT_NE(before[1].view.curveAzim, CTovView3D{}.curveAzim);

  Restart();
  std::vector<CTovSigChild*> back = SignalWindows();
  ASSERT_EQ(back.size(), before.size());
  for (size_t k = 0; k < back.size(); ++k) {
    SCOPED_TRACE(k);
    // Shrunk to almost nothing, as a window is before the window manager
    // sizes it, and resized as a user would, it still draws as the saved
    // one did.
    const wxSize size = back[k]->GetSize();
    back[k]->SetSize(60, 40);
    gui_test::settle();
    back[k]->SetSize(size);
    gui_test::settle();
    Wiggle(back[k]);
    const Seen now = Look(back[k]);
    EXPECT_EQ(now.type, before[k].type);
    EXPECT_EQ(now.title.utf8_string(), before[k].title.utf8_string());
    EXPECT_EQ(now.tools, before[k].tools);
    EXPECT_EQ(now.samples, before[k].samples);
    EXPECT_EQ(now.units, before[k].units);
    // The window text keeps the view to six digits.
    EXPECT_NEAR(now.view.curveAzim, before[k].view.curveAzim, 1e-5);
    EXPECT_NEAR(now.view.curveElev, before[k].view.curveElev, 1e-5);
    EXPECT_NEAR(now.view.curveScale, before[k].view.curveScale, 1e-3);
    EXPECT_EQ(DifferentPixels(now.picture, before[k].picture), 0);
    if (k == 1) gui_test::screenshot(back[k], "restored_3d_window");
    if (k == 4) gui_test::screenshot(back[k], "restored_tag_window");
  }
}

TEST_F(WindowRestoreTest, LoadWindowKeepsEditedUnitsAndReusesLoadedSignals) {
  CTovSignal* s = AddScaled("loaded", kSigSignal, 1, 1.0f);
  CTovSigChild* w = Open(kSignalWindowType, s, 30, 30);
  ASSERT_NE(w, nullptr);
  w->Canvas().Style().blocks[0].style.unitText.text = std::string("time s") + '\xC8' + "V";
  const fs::path dir = home_ / "saved";
  fs::create_directories(dir);
  w->SaveWindowAs((dir / "w.hvf").string());
  w->Close(true);
  gui_test::settle();
  CTovSignalBar* bar = frame_->Core().Bar();
  // The saved signal is the companion file's: loading the window uses it.
  ASSERT_EQ(bar->GetCount(), 1);
  CTovSigChild* back = frame_->LoadWindowFile((dir / "w.hvf").string());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(bar->GetCount(), 1);
  EXPECT_EQ(back->Canvas().Style().blocks[0].listed, s);
  back->Close(true);
  gui_test::settle();
  // Without it, the first load adds the companion signal and the next
  // ones use that one again.
  bar->DeleteSignal(0);
  ASSERT_EQ(bar->GetCount(), 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    back = frame_->LoadWindowFile((dir / "w.hvf").string());
    ASSERT_NE(back, nullptr);
    gui_test::settle();
    EXPECT_EQ(back->Canvas().Style().blocks[0].style.unitText.text, std::string("time s") + '\xC8' + "V");
    EXPECT_EQ(bar->GetCount(), 1);
  }
}

}  // namespace

namespace {

TEST_F(WindowRestoreTest, SessionFilesThatNameSignalsByTitleStillRestore) {
  AddScaled("twice", kSigSignal, 1, 1.0f);
  CTovSignal* second = AddScaled("twice", kSigSignal, 1, 3.0f);
  ASSERT_NE(Open(kSignalWindowType, second, 40, 40), nullptr);
  Restart();
  const fs::path file = UserDir() / "win0.hvf";
  std::string text = file_text(file);
  // The window names the second signal by its place in the saved set.
  const size_t at = text.find("\n@1:twice\n");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(SignalWindows().size(), 1u);
  EXPECT_EQ(SignalWindows()[0]->Canvas().Style().blocks[0].listed->GetData(1)[1], 3.0f * 2);
  // An older file names it by title: the bar's first signal of that title.
  Stop();
  text.replace(at, 10, "\n:twice\n");
  { std::ofstream(file, std::ios::binary) << text; }
  frame_ = Start();
  gui_test::settle();
  ASSERT_EQ(SignalWindows().size(), 1u);
  EXPECT_EQ(SignalWindows()[0]->Canvas().Style().blocks[0].listed->GetData(1)[1], 1.0f * 2);
}

}  // namespace
