// The interactive frame asks for parameters with the generated dialogs: a
// catalogue function's dialog from the function runner (remembering the
// confirmed text in the catalogue), and a macro function's dialog when the
// macro manager starts it.
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_frame.h"
#include "frame_fixture.h"
#include "catalog/func_catalog.h"
#include "dialogs/modal_hooks.h"
#include "gui_test_env.h"
#include "macro/macro_manager.h"

namespace {

wxTextCtrl* Field(wxWindow* dialog, int k) {
  return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(wxString::Format("param%d", k), dialog));
}

class ParameterInputTest : public FrameFixture {
 protected:
  // Answers the next dialog: field 0 gets text, then the button is pressed.
  void Answer(const char* text, int button) {
    modal_hooks().dialog = [this, text, button](wxDialog& d) {
      title_ = d.GetTitle().utf8_string();
      shown_ = Field(&d, first_)->GetValue().utf8_string();
      Field(&d, first_)->SetValue(text);
      wxCommandEvent click(wxEVT_BUTTON, button);
      d.FindWindow(button)->GetEventHandler()->ProcessEvent(click);
      return d.GetReturnCode();
    };
  }
  int first_ = 0;
  std::string title_, shown_;
};

}  // namespace

TEST_F(ParameterInputTest, ACatalogueFunctionsDialogRemembersTheConfirmedText) {
  CTovFuncCatalog* catalog = frame_->Core().Catalog();
  const CTovFuncRecord* binarize = catalog->FindRecord(2005);
  ASSERT_NE(binarize, nullptr);
  Answer("0.25", 5100);
  ASSERT_EQ(catalog->ShowDialog(2005), 5100);
  EXPECT_EQ(title_, binarize->DialogTitle.utf8_string());
  EXPECT_EQ(shown_, "0.0");
  EXPECT_EQ(catalog->ParamTexts[0], "0.25");
  // The next dialog opens with it; Cancel keeps it.
  Answer("9", 5101);
  EXPECT_EQ(catalog->ShowDialog(2005), 5101);
  EXPECT_EQ(shown_, "0.25");
  EXPECT_EQ(*binarize->Params[0].Value, "0.25");
}

TEST_F(ParameterInputTest, AMacroFunctionStartsWithTheTextsOfItsDialog) {
  frame_->Core().Macros()->CompileText("export int Twice(int n) { int r; r = n * 2; return r; }\n");
  CTovMacroManager* macros = frame_->Core().Macros();
  const int32_t id = macros->FindExportFunction("Twice");
  ASSERT_GT(id, 0);
  Answer("21", 5100);
  EXPECT_TRUE(macros->StartMacro(id));
  EXPECT_EQ(title_, "Twice");
  EXPECT_EQ(shown_, "0");
  // The next start opens with the text entered last.
  for (int i = 0; i < 200 && frame_->Core().MacroRunning(); ++i) gui_test::settle(1);
  Answer("5", 5101);
  EXPECT_FALSE(macros->StartMacro(id));
  EXPECT_EQ(shown_, "21");
}
