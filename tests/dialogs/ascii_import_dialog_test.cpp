// The "ASCII import filter" dialog under a virtual X server: the controls
// show the settings and store them back with the column rule, the decimal
// choice meaning what it shows, the other separator's first character, the
// preview's 100 lines, and Cancel changing nothing.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/ascii_import_dialog.h"
#include "dialogs/modal_hooks.h"
#include "gui_test_env.h"

namespace {

// Looks only within the given dialog, so equal names in other windows do not matter. The result is
// null when the name is missing or belongs to a control of another type.
template <class T>
T* Named(wxWindow* dialog, const char* name) {
  return dynamic_cast<T*>(wxWindow::FindWindowByName(name, dialog));
}

}  // namespace

TEST(AsciiImportDialogTest, ColumnFieldBelowTwoGivesOneAndAFieldWithoutNumberKeepsTheColumn) {
  SKIP_WITHOUT_DISPLAY();
  // Numbers below 2 give column 1, and a leading blank is skipped. Text without a number keeps the
  // 7 loaded before, and 99999999999, too large for 32 bits, ends at INT32_MAX.
  const std::vector<std::pair<const char*, int32_t>> cases = {
      {"0", 1}, {"1", 1}, {"-3", 1}, {"4", 4}, {" 12", 12}, {"abc", 7}, {"", 7}, {"99999999999", INT32_MAX}};
  CTovAsciiImportDialog dialog(nullptr);
  for (const auto& [field, column] : cases) {
    SCOPED_TRACE(field);
    CTovAsciiImport s;
    // No field in the table spells 7, so a result of 7 can only mean that the loaded column was
    // kept.
    s.column = 7;
    dialog.Load(s);
    EXPECT_EQ(Named<wxTextCtrl>(&dialog, "textiColumn")->GetValue(), "7");
    Named<wxTextCtrl>(&dialog, "textiColumn")->ChangeValue(field);
    dialog.Store(&s);
    EXPECT_EQ(s.column, column);
  }
}

TEST(AsciiImportDialogTest, TheDecimalChoiceStoresWhatItShows) {
  SKIP_WITHOUT_DISPLAY();
  CTovAsciiImportDialog dialog(nullptr);
  auto* choice = Named<wxChoice>(&dialog, "chiTrComma");
  ASSERT_NE(choice, nullptr);
  for (int16_t decimal : {1, 0}) {
    CTovAsciiImport s;
    s.decimal = decimal;
    dialog.Load(s);
    EXPECT_EQ(choice->GetStringSelection(), decimal ? "Point" : "Comma");
    CTovAsciiImport back;
    // Starts from the opposite value, so a Store that left the field untouched would fail.
    back.decimal = static_cast<int16_t>(1 - decimal);
    dialog.Store(&back);
    EXPECT_EQ(back.decimal, decimal);
  }
  // Selects by the visible text instead of the index, which ties the word Comma to the stored 0.
  choice->SetStringSelection("Comma");
  CTovAsciiImport s;
  dialog.Store(&s);
  EXPECT_EQ(s.decimal, 0);
}

TEST(AsciiImportDialogTest, EveryControlRoundTripsAndTheOtherSeparatorKeepsItsFirstCharacter) {
  SKIP_WITHOUT_DISPLAY();
  CTovAsciiImportDialog dialog(nullptr);
  CTovAsciiImport s;
  s.tab = false;
  s.space = false;
  s.comma = true;
  s.semicolon = true;
  s.other = true;
  s.other_char = '|';
  s.one_channel = true;
  s.select_column = true;
  s.column = 3;
  s.signal_type = 2;
  dialog.Load(s);
  EXPECT_EQ(Named<wxTextCtrl>(&dialog, "textiOther")->GetValue(), "|");
  EXPECT_EQ(Named<wxChoice>(&dialog, "choiceStype")->GetStringSelection(), "XY(Z) data");
  CTovAsciiImport back;
  dialog.Store(&back);
  EXPECT_EQ(back.tab, false);
  EXPECT_EQ(back.space, false);
  EXPECT_EQ(back.comma, true);
  EXPECT_EQ(back.semicolon, true);
  EXPECT_EQ(back.other, true);
  EXPECT_EQ(back.other_char, '|');
  EXPECT_EQ(back.one_channel, true);
  EXPECT_EQ(back.select_column, true);
  EXPECT_EQ(back.column, 3);
  EXPECT_EQ(back.signal_type, 2);

  // Of a longer text the first character is stored, and an empty field stores 0, not the previous
  // character.
  Named<wxTextCtrl>(&dialog, "textiOther")->ChangeValue("xyz");
  dialog.Store(&back);
  EXPECT_EQ(back.other_char, 'x');
  Named<wxTextCtrl>(&dialog, "textiOther")->ChangeValue("");
  dialog.Store(&back);
  EXPECT_EQ(back.other_char, 0);
}

TEST(AsciiImportDialogTest, PreviewShowsTheFirstHundredLinesAndCancelKeepsTheSettings) {
  SKIP_WITHOUT_DISPLAY();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "halvarind_ascii_preview.txt";
  {
    std::ofstream out(file);
    // 150 rows go past the preview's limit of 100. Row 1 reads 1, 0.5, 1, and its CR LF ending has
    // to reach the preview as a bare newline.
    for (int i = 0; i < 150; ++i) out << i << "\t" << 0.5 * i << "\t" << i * i << "\r\n";
  }
  CTovAsciiImport settings;
  settings.column = 5;
  int preview_lines = -1;
  // The hook answers in place of a user: it gets the dialog with its controls filled, and its
  // return value counts as the button pressed, 5101 for Cancel and 5100 for OK.
  modal_hooks().dialog = [&](wxDialog& d) {
    const wxString preview = Named<wxTextCtrl>(&d, "textiprev")->GetValue();
    preview_lines = static_cast<int>(preview.Freq('\n'));
    EXPECT_TRUE(preview.StartsWith("0\t0\t0\n1\t0.5\t1\n"));
    EXPECT_TRUE(gui_test::screenshot(&d, "ascii_import_dialog"));
    // Edited before cancelling, so the column still being 5 afterwards shows that the edit was
    // dropped.
    Named<wxTextCtrl>(&d, "textiColumn")->ChangeValue("9");
    return 5101;
  };
  EXPECT_FALSE(show_ascii_import_dialog(nullptr, file.string(), &settings));
  EXPECT_EQ(preview_lines, 100);
  EXPECT_EQ(settings.column, 5);
  modal_hooks().dialog = [&](wxDialog& d) {
    Named<wxTextCtrl>(&d, "textiColumn")->ChangeValue("9");
    return 5100;
  };
  // A file that cannot be opened does not stop the dialog: OK still returns true and stores the
  // column.
  EXPECT_TRUE(show_ascii_import_dialog(nullptr, "/nonexistent/file.txt", &settings));
  EXPECT_EQ(settings.column, 9);
  // The hooks outlive this test, so they are reset, or a later dialog would be answered with 5100
  // too.
  modal_hooks() = CTovModalHooks{};
  std::filesystem::remove(file);
}
