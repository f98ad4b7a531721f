// The Error, Message and Report windows under a virtual X server: hidden
// windows come up when text arrives (from the main thread or a worker),
// with their tool pressed, without taking the focus; an empty text or a
// shown window changes nothing.
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/text_window.h"
#include "app/tool_bar.h"
#include "frame_fixture.h"

namespace {

using MessageWindowsTest = FrameFixture;

TEST_F(MessageWindowsTest, TextBringsAHiddenWindowUpWithoutTheFocus) {
  struct Case {
    int number;
    void (CTovGuiCore::*write)(const std::string&);
    const char* text;
    bool from_worker;
  };
  for (const Case& c : {Case{2, &CTovGuiCore::MessageWindow, "AR coefficients: 0.5 -0.25\n", false},
                        Case{2, &CTovGuiCore::MessageWindow, "Compiling successful\n", true},
                        Case{1, &CTovGuiCore::ErrorWindow, "Error : the file is damaged.\n", false},
                        Case{3, &CTovGuiCore::ReportWindow, "report line\n", true}}) {
    SCOPED_TRACE(c.text);
    CTovTextChild* w = frame_->MessageWindowOf(c.number);
    ASSERT_NE(w, nullptr);
    w->Hide();
    frame_->Tools()->ToggleTool(CTovToolBar::kErrorWindow + c.number - 1, false);
    frame_->Raise();
    gui_test::settle(3);
    // An empty text shows nothing.
    (frame_->Core().*c.write)("");
    gui_test::settle(2);
    EXPECT_FALSE(w->IsShown());
    if (c.from_worker) {
      std::thread worker([&] { (frame_->Core().*c.write)(c.text); });
      worker.join();
      EXPECT_FALSE(w->IsShown());  // not before the main thread takes it
    } else {
      (frame_->Core().*c.write)(c.text);
    }
    gui_test::settle(5);
    EXPECT_TRUE(w->IsShown());
    EXPECT_TRUE(frame_->Tools()->GetToolState(CTovToolBar::kErrorWindow + c.number - 1));
    EXPECT_NE(w->Text()->GetValue().Find(wxString::FromUTF8(c.text)), wxNOT_FOUND);
    EXPECT_FALSE(w->IsActive());
    EXPECT_NE(wxWindow::FindFocus() ? wxGetTopLevelParent(wxWindow::FindFocus()) : nullptr, w);
  }
}

TEST_F(MessageWindowsTest, TheViewItemStillShowsAndHidesTheWindow) {
  CTovTextChild* w = frame_->MessageWindowOf(2);
  w->Hide();
  for (bool shown : {true, false, true}) {
    wxCommandEvent item(wxEVT_MENU, CTovFrame::kShowMessage);
    frame_->GetEventHandler()->ProcessEvent(item);
    EXPECT_EQ(w->IsShown(), shown);
    EXPECT_EQ(frame_->Tools()->GetToolState(CTovToolBar::kErrorWindow + 1), shown);
  }
}

}  // namespace
