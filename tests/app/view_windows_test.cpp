// View > Open multiple / scroll / tag window under a virtual X server:
// without a selection the signal chooser asks for the signals (Cancel opens
// nothing and says nothing); without any signal the Error window says so.
#include <wx/listbox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/child_window.h"
#include "app/sig_child.h"
#include "app/signal_chooser.h"
#include "app/text_window.h"
#include "draw/canv_draw.h"
#include "frame_fixture.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

// Fills the frame's signal bar, sends the View menu's commands to the frame as events and compares
// the open child windows and the error text before and after. The modal dialog hook stands in for
// the user: it counts or flags each dialog, may pick signals in it, and returns the code that
// closes it. Each test sets the hook before the command and clears it right after, because the
// lambda refers to the test's local variables.
class ViewWindowsTest : public FrameFixture {
 protected:
  CTovSignal* AddSignal(const char* title) {
    auto* s = new CTovSignal;
    auto* data = new float[52]();
    for (int i = 0; i < 50; ++i) data[i] = static_cast<float>(i % 5);
    s->SetData(data, 50);
    s->Scale = 1.0f;
    s->SetTitle(title, 0);
    s->Validate();
    // A negative result means the bar did not take the signal. EXPECT is used because the ASSERT
    // macros need a function that returns void.
    EXPECT_GE(frame_->Core().Bar()->AddSignal(s, false), 0);
    return s;
  }
  void Command(int id) {
    wxCommandEvent item(wxEVT_MENU, id);
    frame_->GetEventHandler()->ProcessEvent(item);
  }
  wxString Errors() const { return frame_->MessageWindowOf(1)->Text()->GetValue(); }
};

TEST_F(ViewWindowsTest, WithoutASelectionTheChooserAsksForTheSignals) {
  for (const char* t : {"one", "two", "three"}) AddSignal(t);
  struct Case {
    int command;
    int16_t type;
    bool confirm;
  };
  for (const Case& c : {Case{CTovFrame::kOpenMultipleWindow, kMultipleWindowType, true},
                        Case{CTovFrame::kOpenScrollWindow, kScrollWindowType, true},
                        Case{CTovFrame::kOpenTagWindow, kTagWindowType, true},
                        Case{CTovFrame::kOpenMultipleWindow, kMultipleWindowType, false}}) {
    SCOPED_TRACE(c.command);
    frame_->Core().Bar()->ClearSelection();
    const wxString errors_before = Errors();
    const size_t before = CTovChild::Windows().size();
    int asked = 0;
    modal_hooks().dialog = [&](wxDialog& d) {
      ++asked;
      auto* chooser = dynamic_cast<CTovSigDialog*>(&d);
      // A dialog of another type is cancelled but still counted, so the checks below fail instead
      // of the test waiting for a click.
      if (!chooser) return 5101;
      // Rows 0 and 2 of the three listed signals are picked, which gives the signalCount of 2
      // expected below.
      for (int i : {0, 2}) {
        chooser->List()->SetSelection(i);
        chooser->SyncSelection();
      }
      return c.confirm ? 5100 : 5101;
    };
    Command(c.command);
    modal_hooks().dialog = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Errors(), errors_before);
    if (!c.confirm) {
      EXPECT_EQ(CTovChild::Windows().size(), before);
      continue;
    }
    // The new window is taken from the back of the list, so the test must stop here if none was
    // added.
    ASSERT_EQ(CTovChild::Windows().size(), before + 1);
    auto* w = dynamic_cast<CTovSigChild*>(CTovChild::Windows().back());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WindowType(), c.type);
    EXPECT_EQ(w->Canvas().Style().signalCount, 2);
    w->Close(true);
    gui_test::settle(2);
  }
}

TEST_F(ViewWindowsTest, WithoutAnySignalTheErrorWindowSaysSo) {
  frame_->Core().Bar()->RemoveAll();
  bool asked = false;
  modal_hooks().dialog = [&](wxDialog&) {
    asked = true;
    return 5101;
  };
  Command(CTovFrame::kOpenMultipleWindow);
  modal_hooks().dialog = nullptr;
  EXPECT_FALSE(asked);
  EXPECT_NE(Errors().Find("Select the signals to show first."), wxNOT_FOUND);
}

}  // namespace
