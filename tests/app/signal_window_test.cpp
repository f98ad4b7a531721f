// Signal windows opened by the frame under a virtual X server: a signal
// opens a window titled after it whose canvas shows it, a refused chain
// opens nothing and leaves its text in the Error window, and a screenshot
// of the main frame with two signal windows (build/screenshots/).
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/child_window.h"
#include "app/signal_child.h"
#include "app/text_window.h"
#include "catalog/window_requests.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "draw/canv_draw.h"
#include "draw/canvas_window.h"
#include "frame_fixture.h"
#include "gui_test_env.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

class SignalWindowTest : public FrameFixture {
 protected:
  // A listed signal of 101 samples (a saw tooth) of the kind and title.
  CTovSignal* AddSignal(const char* title, int32_t type = kSigSignal, int16_t dim = 1) {
    auto* s = new CTovSignal;
    auto* data = new float[103]();
    for (int i = 0; i < 101; ++i) data[i] = static_cast<float>(i % 37);
    s->SetData(data, 101);
    s->Scale = 1.0f;
    s->SetTitle(title, 0);
    s->Validate();
    s->Type = type;
    s->Dim = dim;
    EXPECT_GE(frame_->Core().Bar()->AddSignal(s, false), 0);
    return s;
  }
  wxString ErrorText() const { return frame_->MessageWindowOf(1)->Text()->GetValue(); }
};

TEST_F(SignalWindowTest, ASignalOpensAWindowTitledAfterItThatShowsIt) {
  CTovSignal* s = AddSignal("A saw tooth with a title longer than thirty characters");
  CTovSignalChild* w = frame_->OpenSignalWindow(s);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTitle().ToStdString(), "Signal window :" + std::string(s->Title).substr(0, 30));
  EXPECT_EQ(w->GetTitle().size(), 15u + 30u);
  EXPECT_EQ(w->Kind(), CTovChild::kSignal);
  EXPECT_EQ(w->Canvas().Style().windowKind, kSignalWindowType);
  EXPECT_TRUE(w->IsShown());
  EXPECT_TRUE(w->GetMenuBar()->IsChecked(CTovSignalChild::kModeZoom));
  // The Mode menu checks one item at a time.
  wxCommandEvent pick(wxEVT_MENU, CTovSignalChild::kModeAnnotation);
  w->GetEventHandler()->ProcessEvent(pick);
  EXPECT_TRUE(w->GetMenuBar()->IsChecked(CTovSignalChild::kModeAnnotation));
  EXPECT_FALSE(w->GetMenuBar()->IsChecked(CTovSignalChild::kModeZoom));
  // The canvas empties when its signal goes.
  EXPECT_TRUE(w->RemoveSignal(s->GetSerial()));
  w->Close(true);
  gui_test::settle();
}

TEST_F(SignalWindowTest, ViewOpenSignalWindowShowsTheSelectedSignals) {
  CTovSignal* a = AddSignal("first");
  CTovSignal* b = AddSignal("second");
  CTovSignalBar* bar = frame_->Core().Bar();
  bar->SelectSignal(a->GetSerial());
  bar->SelectSignal(b->GetSerial());
  const size_t before = CTovChild::Windows().size();
  wxCommandEvent open(wxEVT_MENU, CTovFrame::kOpenSignalWindow);
  frame_->ProcessWindowEvent(open);
  ASSERT_EQ(CTovChild::Windows().size(), before + 1);
  auto* w = dynamic_cast<CTovSignalChild*>(CTovChild::Windows().back());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTitle().ToStdString(), "Signal window :first");
  EXPECT_EQ(w->Canvas().Style().signalCount, 2);
  w->Close(true);
  gui_test::settle();
}

TEST_F(SignalWindowTest, ChildSettingsEditTheCanvasStyleAndOkWritesItBack) {
  CTovSignal* s = AddSignal("styled");
  CTovSignalChild* w = frame_->OpenSignalWindow(s);
  ASSERT_NE(w, nullptr);
  const CTovModalHooks saved = modal_hooks();
  std::string title;
  int button = kDialogCancel;
  // The dialog as a user fills it: a new title text, then OK or Cancel.
  modal_hooks().dialog = [&](wxDialog& d) {
    title = d.GetTitle().ToStdString();
    auto* text = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("txtct5", &d));
    if (text) text->ChangeValue("A new title");
    wxWindow* b = d.FindWindow(button);
    if (b) {
      wxCommandEvent press(wxEVT_BUTTON, button);
      press.SetEventObject(b);
      b->GetEventHandler()->ProcessEvent(press);
    }
    return d.GetReturnCode();
  };
  const std::string before = w->Canvas().Style().blocks[0].style.titleText.text;
  wxCommandEvent settings(wxEVT_MENU, CTovSignalChild::kChildSettings);
  w->GetEventHandler()->ProcessEvent(settings);
  EXPECT_EQ(title, "Signal window options");
  EXPECT_EQ(w->Canvas().Style().blocks[0].style.titleText.text, before);
  button = kDialogOk;
  w->GetEventHandler()->ProcessEvent(settings);
  EXPECT_EQ(w->Canvas().Style().blocks[0].style.titleText.text, "A new title");
  // The canvas popup's Child settings edit the same canvas.
  title.clear();
  wxCommandEvent popup(wxEVT_MENU, kMenuChildSettings);
  w->CanvasWindow()->GetEventHandler()->ProcessEvent(popup);
  EXPECT_EQ(title, "Signal window options");
  modal_hooks() = saved;
  w->Close(true);
  gui_test::settle();
}

TEST_F(SignalWindowTest, RefusedChainsOpenNothingAndSayWhy) {
  CTovSignal* a = AddSignal("plot2", kSigPlot, 2);
  CTovSignal* b = AddSignal("plot3", kSigPlot, 3);
  a->NextSelected = b;
  const size_t before = CTovChild::Windows().size();
  EXPECT_EQ(frame_->OpenSignalWindow(a), nullptr);
  a->NextSelected = nullptr;
  gui_test::settle();
  EXPECT_EQ(CTovChild::Windows().size(), before);
  EXPECT_NE(ErrorText().Find("Error : Can't open window with these signals.\nAll signals must have the same type."),
            wxNOT_FOUND);
  EXPECT_EQ(frame_->OpenSignalWindow(nullptr), nullptr);
}

TEST_F(SignalWindowTest, AWindowRequestOpensAWindowOnTheListedSignalsAndKeepsTheSelection) {
  CTovSignal* a = AddSignal("a");
  CTovSignal* b = AddSignal("b");
  CTovSignal* c = AddSignal("c");
  a->NextSelected = c;  // the signal bar's selection, which the request must leave as it was
  const size_t before = CTovChild::Windows().size();
  CTovWindowRequest request;
  request.kind = CTovWindowRequest::kSignalWindow;
  request.count = 3;
  request.serials = {b->GetSerial(), a->GetSerial(), 999999};  // the unknown serial ends the chain
  frame_->Core().QueueWindowRequest(request);
  gui_test::settle();
  ASSERT_EQ(CTovChild::Windows().size(), before + 1);
  auto* w = dynamic_cast<CTovSignalChild*>(CTovChild::Windows().back());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTitle(), "Signal window :b");
  EXPECT_EQ(a->NextSelected, c);
  EXPECT_EQ(b->NextSelected, nullptr);
  // A request whose first signal is gone opens nothing.
  request.serials = {999999};
  request.count = 1;
  frame_->Core().QueueWindowRequest(request);
  gui_test::settle();
  EXPECT_EQ(CTovChild::Windows().size(), before + 1);
  a->NextSelected = nullptr;
  w->Close(true);
  gui_test::settle();
}

TEST_F(SignalWindowTest, ScreenshotOfTheFrameWithTwoSignalWindows) {
  // A 1280 x 1024 desktop: the frame, a signal window on two signals and a
  // multiple-signals window on two more.
  // The frame keeps the place it got at the start for a few seconds.
  wxMilliSleep(3100);
  gui_test::settle();
  frame_->SetSize(0, 0, 1000, 640);
  CTovSignal* a = AddSignal("Saw tooth");
  CTovSignal* b = AddSignal("Sine, 2 periods");
  CTovSignal* c = AddSignal("Cosine, 3 periods");
  CTovSignal* d = AddSignal("Damped sine");
  for (int i = 0; i < 101; ++i) {
    const double t = 2 * M_PI * i / 100.0;
    b->Data[i] = static_cast<float>(18 + 15 * std::sin(2 * t));
    c->Data[i] = static_cast<float>(std::cos(3 * t));
    d->Data[i] = static_cast<float>(std::exp(-t / 2) * std::sin(6 * t));
  }
  for (CTovSignal* s : {b, c, d}) s->Validate();
  a->NextSelected = b;
  CTovSignalChild* one = frame_->OpenSignalWindow(a);
  a->NextSelected = nullptr;
  c->NextSelected = d;
  CTovSigChild* two = frame_->OpenWindowOfType(kMultipleWindowType, c, std::string());
  c->NextSelected = nullptr;
  ASSERT_TRUE(one && two);
  one->SetSize(40, 170, 620, 460);
  two->SetSize(620, 440, 620, 520);
  gui_test::settle();
  // The frame and each window are drawn apart (the virtual screen has no
  // window manager to compose them) and laid together as they stand, each
  // window under a title bar of its own.
  constexpr int kTitleBar = 24;
  const char* parts[3] = {"main_frame_part", "signal_window_part_1", "signal_window_part_2"};
  wxTopLevelWindow* windows[3] = {frame_, one, two};
  wxImage shot(1280, 1024);
  shot.SetRGB(wxRect(shot.GetSize()), 58, 110, 165);
  const std::filesystem::path dir = gui_test::build_dir() / "screenshots";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(gui_test::screenshot(windows[i], parts[i]));
    wxImage part;
    ASSERT_TRUE(part.LoadFile((dir / (std::string(parts[i]) + ".png")).string(), wxBITMAP_TYPE_PNG));
    const wxPoint at = windows[i]->GetPosition() + wxPoint(0, kTitleBar);
    shot.Paste(part, at.x, at.y);
    std::filesystem::remove(dir / (std::string(parts[i]) + ".png"));
    wxBitmap canvas(shot);
    {
      wxMemoryDC dc(canvas);
      dc.SetPen(wxPen(wxColour(40, 40, 40)));
      dc.SetBrush(wxBrush(wxColour(48, 48, 56)));
      dc.DrawRectangle(at.x, at.y - kTitleBar, part.GetWidth(), kTitleBar);
      dc.SetTextForeground(*wxWHITE);
      dc.DrawText(windows[i]->GetTitle(), at.x + 10, at.y - kTitleBar + 4);
    }
    shot = canvas.ConvertToImage();
  }
  EXPECT_TRUE(shot.SaveFile((dir / "main_frame_signal_windows.png").string(), wxBITMAP_TYPE_PNG));
  one->Close(true);
  two->Close(true);
  gui_test::settle();
}

}  // namespace
