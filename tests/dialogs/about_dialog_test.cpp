// The about box under a virtual X server: its logo, texts and OK, which
// also the close box presses.
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "dialogs/about_dialog.h"
#include "gui_test_env.h"

TEST(AboutDialogTest, ShowsLogoVersionAndAuthorsAndEndsWithOkOrTheCloseBox) {
  SKIP_WITHOUT_DISPLAY();
  // The first pass presses OK and the second uses the close box, each on a dialog of its own,
  // because a pass ends with the dialog hidden.
  for (bool close_box : {false, true}) {
    CTovAboutDialog about(nullptr);
    EXPECT_EQ(about.GetTitle(), "About");
    EXPECT_GE(about.GetSize().x, 480);
    EXPECT_GE(about.GetSize().y, 430);
    auto* logo = dynamic_cast<wxStaticBitmap*>(wxWindow::FindWindowByName("logo", &about));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetBitmap().GetSize(), wxSize(270, 60));
    auto* info = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("info", &about));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetValue().StartsWith("Halvarind 2.0-7\n"));
    EXPECT_TRUE(info->GetValue().Contains("GUI libraries used:"));
    EXPECT_FALSE(dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("authors", &about))->IsEditable());
    if (!close_box) {
      ASSERT_TRUE(gui_test::screenshot(&about, "about_box"));
    }
    // Cleared first, so the 5100 expected below has to come from this pass's press or close.
    about.SetReturnCode(0);
    if (close_box) {
      about.Close();
    } else {
      // ProcessEvent runs the handler before it returns, so the result can be checked at once,
      // without a modal loop.
      wxCommandEvent click(wxEVT_BUTTON, 5100);
      about.FindWindow(5100)->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(about.GetReturnCode(), 5100);
    EXPECT_FALSE(about.IsShown());
  }
}
