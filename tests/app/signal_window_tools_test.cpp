// The commands of signal windows under a virtual X server: which window
// types open on which chains, the 3D view tools of a window on a 3-channel
// plot, the scroll window's sliders, Export window by file name, signals
// dropped on a window with and without Control, deleted signals leaving
// their windows, and the tool that asks which window to open.
#include <wx/choicdlg.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <numbers>

#include "app/signal_child.h"
#include "app/signal_drag.h"
#include "app/signal_schild.h"
#include "app/tool_bar.h"
#include "app/view3d_tools.h"
#include "catalog/window_requests.h"
#include "draw/canv_sdraw.h"
#include "draw/canvas_window.h"
#include "numlib/fd_write.h"
#include "signal_window_test_support.h"

namespace {

namespace fs = std::filesystem;

// Drives the commands of signal windows end to end: the tests open windows through the main frame,
// send the events a menu, tool or slider would send, and read the result back from the window, its
// canvas style or the error text. Signals are handed over as a chain linked through NextSelected,
// which Chain builds and Unchain cuts. The links live in the signals themselves, so a link left
// behind would carry over into the next opening. Many checks wait for settle first, because layout
// and the destruction of closed windows can lag behind the call. Modal dialogs are answered by
// hooks, so no user is needed.
class SignalWindowToolsTest : public SignalWindowFixture {
 protected:
  // Links the signals into a selection chain in this order.
  static CTovSignal* Chain(std::initializer_list<CTovSignal*> signals) {
    // For {p2, p3} the first round clears p2's link, and the second points p2 at p3 and clears
    // p3's. Clearing each link on arrival keeps one left from an earlier chain from making this
    // one longer.
    CTovSignal* prev = nullptr;
    for (CTovSignal* s : signals) {
      if (prev) prev->NextSelected = s;
      s->NextSelected = nullptr;
      prev = s;
    }
    // The list must hold at least one signal, since its first element is read here.
    return *signals.begin();
  }
  static void Unchain(std::initializer_list<CTovSignal*> signals) {
    for (CTovSignal* s : signals) s->NextSelected = nullptr;
  }
  // A command event of the id handled by the window, as sent by `from`.
  static void Send(wxWindow* w, int id, wxEventType type = wxEVT_MENU, wxObject* from = nullptr) {
    // ProcessEvent runs the handlers before it returns, so a caller can check their direct effect
    // at once. Handlers see the window itself as the sender unless `from` names another object.
    wxCommandEvent e(type, id);
    e.SetEventObject(from ? from : w);
    w->GetEventHandler()->ProcessEvent(e);
  }
};

// Each case links its chain, opens the window type on the first signal and compares what came of
// it. The expected title carries the name of the first signal only, whatever the length of the
// chain.
TEST_F(SignalWindowToolsTest, EachWindowTypeOpensOnTheChainsItTakes) {
  CTovSignal* one = AddSignal("one");
  CTovSignal* multi = AddSignal("multi", kSigChannel, 2);
  CTovSignal* cplx = AddSignal("complex", kSigComplex, 2);
  CTovSignal* plot = AddSignal("plot", kSigPlot, 2);
  // MakeSignal hands ownership to the test, so these two pointers must outlive the cases, which
  // hold plain pointers to the grids.
  std::unique_ptr<CTovSignal> grids[2] = {MakeSignal("grid", kSigGrid), MakeSignal("grid2", kSigGrid)};
  CTovSignal* grid = grids[0].get();
  CTovSignal* grid2 = grids[1].get();
  CTovSignal* cwt = AddSignal("cwt", kSigCwt);
  CTovSignal* dwt = AddSignal("dwt", kSigDwt);
  CTovSignal* shifted = AddSignal("shifted");
  // This signal is made like "one" and then differs in its shift, so the refusal of the two
  // together in a tag window turns on Shift.
  shifted->Shift = 3.0f;
  // Windows are opened on kinds whose drawing needs no more than samples;
  // the refusals of the other kinds come before any drawing.
  struct Case {
    int16_t type;
    std::vector<CTovSignal*> chain;
    bool opens;
    const char* title;
  };
  const Case cases[] = {
      {kSignalWindowType, {one, multi, cplx}, true, "Signal window :one"},
      {kScrollWindowType, {one, multi, cplx}, true, "Scroll signal window :one"},
      {kTagWindowType, {one, multi, cplx}, true, "Tag signal window :one"},
      {kMultipleWindowType, {plot, one, cplx}, true, "Multiple signals window :plot"},
      {kSignalWindowType, {plot, one}, false, nullptr},
      {kSignalWindowType, {grid, grid2}, false, nullptr},
      {kScrollWindowType, {dwt}, false, nullptr},  // opened only on the kinds it scrolls
      {kScrollWindowType, {cwt}, false, nullptr},
      {kTagWindowType, {one, shifted}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.chain.size());
    CTovSignal* first = c.chain.front();
    // Links a vector of any length, where Chain takes only a braced list. With three signals, i =
    // 2 fails 3 < 3 and the last link becomes null.
    for (size_t i = 0; i < c.chain.size(); ++i) c.chain[i]->NextSelected = i + 1 < c.chain.size() ? c.chain[i + 1] : nullptr;
    const size_t before = SignalWindows().size();
    CTovSigChild* w = frame_->OpenWindowOfType(c.type, first, std::string());
    // The links are cut before the checks, because the same signals appear in several cases and an
    // ASSERT may leave the test early.
    for (CTovSignal* s : c.chain) s->NextSelected = nullptr;
    gui_test::settle();
    if (!c.opens) {
      EXPECT_EQ(w, nullptr);
      // A null result alone would not show a window left half open, so the number of signal
      // windows is compared too.
      EXPECT_EQ(SignalWindows().size(), before);
      continue;
    }
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetTitle().utf8_string(), c.title);
    EXPECT_EQ(w->WindowType(), c.type);
    EXPECT_EQ(w->Canvas().Style().windowKind, c.type);
    EXPECT_EQ(w->Canvas().Style().signalCount, static_cast<int>(c.chain.size()));
    w->Close(true);
    gui_test::settle();
  }
  // A scroll window takes a DWT signal added to it and refuses a CWT signal.
  CTovSigChild* scroll = frame_->OpenWindowOfType(kScrollWindowType, one, std::string());
  ASSERT_NE(scroll, nullptr);
  // This only asks whether the signal would be taken and inserts nothing, which is why the window
  // still shows just "one" further down.
  EXPECT_TRUE(scroll->CheckSignals(dwt, false));
  // Empties the error text, so the message found next must come from the refused insert.
  ClearErrors();
  EXPECT_FALSE(frame_->InsertSignalsInChild(cwt, scroll));
  EXPECT_NE(ErrorText().Find("All signals must have the same type."), wxNOT_FOUND);
  EXPECT_EQ(Shown(scroll), std::vector<std::string>{"one"});
  scroll->Close(true);
  gui_test::settle();
}

// The 2-channel plot comes first to show that its window has neither the 3D panel nor a tool bar.
// The tools are then checked on a window with two 3-channel plots.
TEST_F(SignalWindowToolsTest, TheViewToolsTurnAndMoveTheCurveOfA3ChannelPlot) {
  CTovSignal* p3 = AddSignal("p3", kSigPlot, 3);
  CTovSignal* q3 = AddSignal("q3", kSigPlot, 3);
  CTovSignal* p2 = AddSignal("p2", kSigPlot, 2);
  CTovSignalChild* flat = frame_->OpenSignalWindow(p2);
  ASSERT_NE(flat, nullptr);
  EXPECT_FALSE(flat->Has3DPanel());
  EXPECT_EQ(flat->GetToolBar(), nullptr);
  flat->Close(true);
  // A 2- and a 3-channel plot do not share a window; two 3-channel plots do.
  EXPECT_EQ(frame_->OpenSignalWindow(Chain({p2, p3})), nullptr);
  // After the refused attempt p2 still points at p3. That does no harm here, as the new chain
  // starts at p3, and the next line cuts all three links.
  CTovSignalChild* w = frame_->OpenSignalWindow(Chain({p3, q3}));
  Unchain({p2, p3, q3});
  ASSERT_NE(w, nullptr);
  gui_test::settle();
  EXPECT_TRUE(w->Has3DPanel());
  wxToolBar* tools = w->GetToolBar();
  ASSERT_NE(tools, nullptr);
  // The seven tool ids are consecutive in this order, so one index serves for both the id and its
  // help text.
  const char* helps[7] = {"rot X +", "rot X -", "rot Y +", "rot Y -", "Zoom out", "Zoom in", "Start view"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(tools->GetToolShortHelp(kRotXPlus + i), helps[i]);
  // The canvas lies below the tool bar, within the client area.
  EXPECT_EQ(w->CanvasWindow()->GetSize(), w->GetClientSize());
  // This refers to the window's own style, so every tool press shows in it without fetching it
  // again. It must not be read once the window has closed.
  const CTovView3D& view = w->Canvas().Style().blocks[0].style.view3D;
  // 64 steps of pi/32 make one full turn, so the azimuth ends at its start value pi/4. The sum of
  // the steps is rounded, hence the small tolerance.
  for (int i = 0; i < 64; ++i) Send(w, kRotXPlus, wxEVT_TOOL);
  EXPECT_NEAR(view.curveAzim, std::numbers::pi / 4, 1e-12);
  Send(w, kRotYMinus, wxEVT_TOOL);
  EXPECT_NEAR(view.curveElev, std::numbers::pi / 4 - std::numbers::pi / 32, 1e-12);
  // The distance starts at 200 and grows by 20 a press, so 10 presses reach 400 and the last two
  // must change nothing.
  for (int i = 0; i < 12; ++i) Send(w, kZoomIn3D, wxEVT_TOOL);
  EXPECT_EQ(view.curveDist, 400.0);
  // From 400 down to 20 takes 19 presses, so the last six press against the lower limit.
  for (int i = 0; i < 25; ++i) Send(w, kZoomOut3D, wxEVT_TOOL);
  EXPECT_EQ(view.curveDist, 20.0);
  // The start view resets the angles as well as the distance. The elevation was one step short of
  // pi/4 and is checked below.
  Send(w, kStartView3D, wxEVT_TOOL);
  EXPECT_EQ(view.curveDist, 200.0);
  gui_test::settle();
  EXPECT_TRUE(gui_test::screenshot(w, "view3d_window"));
  EXPECT_DOUBLE_EQ(view.curveElev, std::numbers::pi / 4);
  w->Close(true);
  gui_test::settle();
}

// Position and span are each held by a slider, a label and the canvas. The test moves one slider
// at a time and checks that the other places follow.
TEST_F(SignalWindowToolsTest, TheSpanSliderLimitsThePositionSlider) {
  // The frame returns the base type, so the cast is needed to reach the sliders. It gives null if
  // a window of another class was opened.
  auto* w = dynamic_cast<CTovSignalSChild*>(frame_->OpenWindowOfType(kScrollWindowType, AddSignal("s"), {}));
  ASSERT_NE(w, nullptr);
  gui_test::settle();
  // The position's maximum equals the current span, 20 at the start, while the span itself may
  // grow to 50.
  EXPECT_EQ(w->PositionSlider()->GetMax(), 20);
  EXPECT_EQ(w->SpanSlider()->GetValue(), 20);
  EXPECT_EQ(w->SpanSlider()->GetMax(), 50);
  EXPECT_EQ(w->ScrollCanvas().scrollSpan, 20.0);
  // The panel's layout from the client size.
  const wxSize client = w->GetClientSize();
  // The slider panel takes the bottom 40 pixels and the canvas the rest. A client area of 600 x
  // 400 gives a canvas 360 high and a panel starting at y = 360.
  EXPECT_EQ(w->CanvasWindow()->GetRect(), wxRect(0, 0, client.x, client.y - 40));
  EXPECT_EQ(w->SliderPanel()->GetRect(), wxRect(0, client.y - 40, client.x, 40));
  // With a client width of 600 the position slider covers x = 30 to 330 and the span slider starts
  // at 400, which leaves 70 pixels between them.
  EXPECT_EQ(w->PositionSlider()->GetRect(), wxRect(30, 5, client.x / 2, 30));
  EXPECT_EQ(w->SpanSlider()->GetPosition(), wxPoint(client.x / 2 + 100, 5));

  // SetValue sends no event, so each move is the new value followed by the event a user's drag
  // would cause.
  w->PositionSlider()->SetValue(12);
  Send(w->PositionSlider(), CTovSignalSChild::kPositionSlider, wxEVT_SLIDER);
  EXPECT_EQ(w->ScrollCanvas().scrollPosition, 12);
  EXPECT_EQ(w->PositionLabel()->GetLabel(), "12");
  // The new span 5 lies below the current position 12, so the position has to come down to 5 in
  // its slider, its label and the canvas.
  w->SpanSlider()->SetValue(5);
  Send(w->SpanSlider(), CTovSignalSChild::kSpanSlider, wxEVT_SLIDER);
  EXPECT_EQ(w->ScrollCanvas().scrollSpan, 5.0);
  EXPECT_EQ(w->PositionSlider()->GetMax(), 5);
  EXPECT_EQ(w->PositionSlider()->GetValue(), 5);
  EXPECT_EQ(w->PositionLabel()->GetLabel(), "5");
  EXPECT_EQ(w->SpanLabel()->GetLabel(), "5");
  EXPECT_EQ(w->ScrollCanvas().scrollPosition, 5);
  // The canvas shows part 5 of the x range 0..100 cut into 6 parts.
  const CTovSigBlock& block = w->Canvas().Style().blocks[0];
  EXPECT_EQ(block.fullMaxX, 100.0);
  // Positions count from 0 up to the span, so span 5 gives 6 parts and position 5 is the last one,
  // from about 83.33 to 100.
  EXPECT_NEAR(block.style.from.x, 5 * 100.0 / 6, 1e-9);
  EXPECT_NEAR(block.style.to.x, 6 * 100.0 / 6, 1e-9);
  // A wider span keeps the position.
  w->SpanSlider()->SetValue(30);
  Send(w->SpanSlider(), CTovSignalSChild::kSpanSlider, wxEVT_SLIDER);
  EXPECT_EQ(w->PositionSlider()->GetMax(), 30);
  EXPECT_EQ(w->PositionSlider()->GetValue(), 5);
  // A resize lays the panel out again.
  w->SetSize(700, 500);
  gui_test::settle();
  const wxSize wider = w->GetClientSize();
  EXPECT_EQ(w->SliderPanel()->GetRect(), wxRect(0, wider.y - 40, wider.x, 40));
  EXPECT_EQ(w->Canvas().GetCanvasSize().y, w->CanvasWindow()->GetClientSize().y);
  EXPECT_TRUE(gui_test::screenshot(w, "scroll_window"));
  w->Close(true);
  gui_test::settle();
}

// The last extension alone picks the format, in either letter case: x.png.eps becomes PostScript
// and x.BMP a bitmap. An extension that cannot be written leaves no file and gives an error.
TEST_F(SignalWindowToolsTest, ExportIsToldByTheFileName) {
  CTovSignalChild* w = frame_->OpenSignalWindow(AddSignal("exported"));
  ASSERT_NE(w, nullptr);
  gui_test::settle();
  struct Case {
    const char* name;
    const char* head;  // the file's first bytes; nullptr: no file
  };
  // In "\x89PNG" the hex escape ends before the P, which is no hex digit, so the text is one byte
  // followed by the three letters.
  const Case cases[] = {{"x.png.eps", "%!PS-Adobe"}, {"x.BMP", "BM"}, {"x.png", "\x89PNG"}, {"x.gif", nullptr}};
  for (const Case& c : cases) {
    ClearErrors();
    const fs::path path = home_ / c.name;
    w->ExportWindowAs(path.string());
    if (!c.head) {
      EXPECT_FALSE(fs::exists(path)) << c.name;
      EXPECT_NE(ErrorText().Find("Error : Can't write this bitmap type"), wxNOT_FOUND) << c.name;
      continue;
    }
    ASSERT_TRUE(fs::exists(path)) << c.name;
    // With start position 0, rfind can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(file_text(path).rfind(c.head, 0), 0u) << c.name;
    EXPECT_TRUE(ErrorText().empty()) << c.name;
  }
  // The PostScript picture holds the drawing, not an empty page.
  EXPECT_GT(fs::file_size(home_ / "x.png.eps"), 2000u);
  // The menu command asks for the file through the file selector.
  std::string asked;
  // Answers in place of the user: it records the prompt, fills in the path and returns true, as
  // when a file was chosen.
  modal_hooks().file = [&](const wxString& message, long, wxString* path) {
    asked = message.utf8_string();
    *path = wxString::FromUTF8((home_ / "menu.png").string());
    return true;
  };
  Send(w, CTovSigChild::kExportWindow);
  EXPECT_EQ(asked, "Export window");
  EXPECT_TRUE(fs::exists(home_ / "menu.png"));
  w->Close(true);
  gui_test::settle();
}

// Replaces the write call and fails every time as a full disk does. errno has to be set along with
// the -1, since the expected message names its reason.
ssize_t full_disk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// Each format is written twice to one path, first normally and then with failing writes. The
// second export must report the failure and leave the first picture byte for byte.
TEST_F(SignalWindowToolsTest, ExportedPicturesFollowTheUmaskAndAFullDiskKeepsTheOldOne) {
  CTovSignalChild* w = frame_->OpenSignalWindow(AddSignal("exported"));
  ASSERT_NE(w, nullptr);
  gui_test::settle();
  // The umask belongs to the whole process, so the old one is kept and put back after the loop.
  // Under 022 a file created with 0666 ends up as 0644.
  const mode_t mask = ::umask(022);
  for (const char* name : {"p.bmp", "p.xpm", "p.png", "p.jpg"}) {
    SCOPED_TRACE(name);
    const fs::path path = home_ / name;
    ClearErrors();
    w->ExportWindowAs(path.string());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    const std::string good = file_text(path);
    // The failing call is in place for this one export only. It is taken out before the checks, so
    // nothing else writes through it.
    const CTovWriteCall previous = set_write_call(full_disk);
    w->ExportWindowAs(path.string());
    set_write_call(previous);
    EXPECT_NE(ErrorText().Find(wxString::FromUTF8("Error : Can't write the picture file " + path.string() +
                                                  ": No space left on device.")),
              wxNOT_FOUND)
        << ErrorText();
    EXPECT_EQ(file_text(path), good);
  }
  ::umask(mask);
  w->Close(true);
  gui_test::settle();
}

TEST_F(SignalWindowToolsTest, ADroppedSignalReplacesTheContentOrWithControlJoinsIt) {
  CTovSignal* a = AddSignal("a");
  CTovSignal* b = AddSignal("b");
  CTovSignal* c = AddSignal("c");
  CTovSignal* plot = AddSignal("plot", kSigPlot, 2);
  CTovSignalChild* w = frame_->OpenSignalWindow(a);
  ASSERT_NE(w, nullptr);
  // b is part of a selection chain: only b itself is dropped, and the
  // chain stays as it was.
  b->NextSelected = c;
  // The data object carries the signal's serial and the state of Control. With false, b takes the
  // place of a.
  CTovSignalDataObject plain(b->GetSerial(), false);
  EXPECT_TRUE(CTovSignalDropTarget::Deliver(w, plain));
  EXPECT_EQ(Shown(w), std::vector<std::string>{"b"});
  EXPECT_EQ(b->NextSelected, c);
  b->NextSelected = nullptr;
  CTovSignalDataObject control(c->GetSerial(), true);
  EXPECT_TRUE(CTovSignalDropTarget::Deliver(w, control));
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"b", "c"}));
  // A refused signal leaves the content and says why.
  ClearErrors();
  // Here the drop goes straight to the window. Control asks to join the signals shown, but a plot
  // cannot share the window with b and c, so nothing changes.
  EXPECT_FALSE(w->DropSignal(plot->GetSerial(), true));
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"b", "c"}));
  EXPECT_NE(ErrorText().Find("Error : Can't open window with these signals."), wxNOT_FOUND);
  // Windows that are no signal windows, and missing signals.
  ClearErrors();
  EXPECT_FALSE(frame_->AddSignalsToChild(a, frame_->MessageWindowOf(2)));
  EXPECT_NE(ErrorText().Find("Error : Window not appropriate for adding signals"), wxNOT_FOUND);
  ClearErrors();
  EXPECT_FALSE(w->DropSignal(999999, false));
  EXPECT_NE(ErrorText().Find("Error : Can't open child window to add signals"), wxNOT_FOUND);
  ClearErrors();
  EXPECT_FALSE(frame_->InsertSignalsInChild(a, nullptr));
  EXPECT_NE(ErrorText().Find("Error : Can't open child window to add signals"), wxNOT_FOUND);
  // The canvas window takes drops.
  EXPECT_NE(w->CanvasWindow()->GetDropTarget(), nullptr);
  w->Close(true);
  gui_test::settle();
}

// The window that showed only the deleted signal has nothing left and must close, while the one
// with two signals stays open with the other.
TEST_F(SignalWindowToolsTest, ADeletedSignalLeavesItsWindowsAndAnEmptyWindowCloses) {
  CTovSignal* a = AddSignal("a");
  CTovSignal* b = AddSignal("b");
  CTovSignalChild* alone = frame_->OpenSignalWindow(a);
  CTovSigChild* both = frame_->OpenWindowOfType(kMultipleWindowType, Chain({a, b}), {});
  Unchain({a, b});
  ASSERT_TRUE(alone && both);
  CTovSignalBar* bar = frame_->Core().Bar();
  // The serial is read while the signal still exists. After the deletion the pointer must not be
  // followed, and the serial serves to show that the bar no longer finds it.
  const int32_t serial = a->GetSerial();
  int16_t entry = -1;
  // DeleteSignal takes the bar's entry number and not the serial, so the entry is searched for. It
  // stays -1 if the signal is not found.
  for (int16_t i = 0; i < 255 && entry < 0; ++i)
    if (bar->GetSignal(i) == a) entry = i;
  ASSERT_GE(entry, 0);
  ASSERT_EQ(bar->DeleteSignal(entry), 1);
  gui_test::settle();
  // The list is fetched anew because `alone` may be destroyed by now and must not be used.
  const std::vector<CTovSigChild*> left = SignalWindows();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], both);
  EXPECT_EQ(Shown(both), std::vector<std::string>{"b"});
  EXPECT_EQ(bar->FindSignal(serial), nullptr);
  CloseAll(left);
}

TEST_F(SignalWindowToolsTest, TheOpenWindowToolAsksWhichWindow) {
  CTovSignal* s = AddSignal("asked");
  frame_->Core().Bar()->SelectSignal(s->GetSerial());
  struct Case {
    int choice;
    int16_t type;  // -1: no signal window
  };
  const Case cases[] = {{0, kSignalWindowType}, {1, kMultipleWindowType}, {2, kScrollWindowType},
                        {3, kTagWindowType},    {4, -1}};
  for (const Case& c : cases) {
    std::string caption, message;
    // Runs in place of the modal dialog, sets the choice and confirms it. A dialog of another
    // class is cancelled, so the case fails on its checks and does not hang.
    modal_hooks().dialog = [&](wxDialog& d) {
      caption = d.GetTitle().utf8_string();
      auto* choice = dynamic_cast<wxSingleChoiceDialog*>(&d);
      if (!choice) return static_cast<int>(wxID_CANCEL);
      choice->SetSelection(c.choice);
      return static_cast<int>(wxID_OK);
    };
    // All child windows are counted, not just signal windows, because choice 4 opens one of
    // another kind.
    const size_t before = CTovChild::Windows().size();
    Send(frame_, CTovFrame::kOpenSignalWindow, wxEVT_MENU, frame_->Tools());
    gui_test::settle();
    EXPECT_EQ(caption, "Open");
    ASSERT_EQ(CTovChild::Windows().size(), before + 1) << c.choice;
    // Relies on a new window being added at the end of the list.
    CTovChild* opened = CTovChild::Windows().back();
    auto* w = dynamic_cast<CTovSigChild*>(opened);
    EXPECT_EQ(w ? w->WindowType() : -1, c.type);
    opened->Close(true);
    gui_test::settle();
  }
}

// A request is only queued here and is carried out once the event loop runs in settle. The
// relayout request names the same signals but must open nothing.
TEST_F(SignalWindowToolsTest, WindowRequestsOpenMultipleAndScrollWindows) {
  CTovSignal* a = AddSignal("a");
  CTovSignal* b = AddSignal("b");
  struct Case {
    int16_t kind;
    int16_t type;  // the window type opened; -1 none
  };
  const Case cases[] = {{CTovWindowRequest::kSignalWindow, kSignalWindowType},
                        {CTovWindowRequest::kMultipleWindow, kMultipleWindowType},
                        {CTovWindowRequest::kScrollWindow, kScrollWindowType},
                        {CTovWindowRequest::kRelayout, -1}};
  for (const Case& c : cases) {
    CTovWindowRequest request;
    request.kind = c.kind;
    // The count tells how many entries of serials are filled, and it must match the two set below.
    request.count = 2;
    request.serials[0] = a->GetSerial();
    request.serials[1] = b->GetSerial();
    frame_->Core().QueueWindowRequest(request);
    gui_test::settle();
    const std::vector<CTovSigChild*> windows = SignalWindows();
    if (c.type < 0) {
      EXPECT_TRUE(windows.empty()) << c.kind;
      continue;
    }
    ASSERT_EQ(windows.size(), 1u) << c.kind;
    EXPECT_EQ(windows[0]->WindowType(), c.type);
    EXPECT_EQ(Shown(windows[0]), (std::vector<std::string>{"a", "b"}));
    // The next case expects exactly one window or none, so this one has to be gone first.
    CloseAll(windows);
  }
}

}  // namespace
