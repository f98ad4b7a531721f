// The generated parameter dialogs of catalogue and macro functions under a
// virtual X server: initial texts from remembered values, defaults and
// computed ranges, clamping with its note, option lists and check boxes,
// what OK and Cancel leave behind, and the geometry of dialogs of 1, 3 and
// 7 parameters (with screenshots for review).
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "catalog/func_record.h"
#include "dialogs/func_dialog.h"
#include "dialogs/main_func_dialog.h"
#include "dialogs/modal_hooks.h"
#include "dialogs/param_input.h"
#include "gui_test_env.h"
#include "macro/macro_tokens.h"
#include "macro/program_records.h"
#include "signal/listed_signal.h"

namespace {

// One row of a test table, which Fill copies field by field into a CTovParamRecord. The tests list
// such rows in the order in which the dialog shows them, so the position in the vector is the k in
// "param0", "param1" and so on.
struct ParamSpec {
  int32_t type;
  const char* label;
  double min, max;
  // 0 takes min and max as they stand, -1 sets no range (with min and max both 0, "123456" still
  // shows unchanged), and 111 computes the range: with the ten-sample ramp "50" comes out as 9,
  // far below the 1e6 given in the row.
  int32_t range_rule;
  const char* default_text;
  // 0 opens with default_text, -1 opens empty even when a default text such as "4" is given, and
  // 104 computes the text, which is "2" for the ten-sample ramp.
  int32_t default_rule;
  const char* value;  // null: registered without a value text
  std::vector<const char*> options = {};
};

// Expects a fresh record: resize keeps parameters that already exist, the options are appended,
// and Value is written only when the row has one, so a second Fill would mix old and new rows.
void Fill(CTovFuncRecord* rec, const std::vector<ParamSpec>& specs) {
  rec->Id = 3999;
  rec->Name = "TestFunction";
  rec->DialogTitle = "Test function";
  rec->ParamCount = static_cast<int32_t>(specs.size());
  rec->Params.resize(specs.size());
  for (size_t i = 0; i < specs.size(); ++i) {
    CTovParamRecord& p = rec->Params[i];
    const ParamSpec& s = specs[i];
    p.ParamType = s.type;
    p.Label = s.label;
    p.Min = s.min;
    p.Max = s.max;
    p.RangeRule = s.range_rule;
    p.Default = s.default_text;
    p.DefaultRule = s.default_rule;
    // A null value leaves the optional empty, which is a different case from an empty text: such a
    // parameter opens with its default each time, and OK does not make it remember anything.
    if (s.value) p.Value = wxString(s.value);
    for (const char* o : s.options) p.Options.emplace_back(o);
    p.OptionCount = static_cast<int32_t>(s.options.size());
  }
}

// Joins stem and row number, so "param" and 2 find "param2", and searches only below the given
// dialog because other dialogs use the same names. The result is null when the window is missing
// or has another type; nothing is asserted here.
template <class T>
T* Named(wxWindow* dialog, const char* stem, int k) {
  return dynamic_cast<T*>(wxWindow::FindWindowByName(wxString::Format("%s%d", stem, k), dialog));
}

// A row without a note window gives an empty string, so callers can compare the result without a
// null check.
wxString NoteOf(wxWindow* dialog, int k) {
  auto* note = Named<wxStaticText>(dialog, "note", k);
  return note ? note->GetLabel() : wxString();
}

// Presses a dialog button as a click does.
void Press(wxDialog& dialog, int id) {
  // ProcessEvent runs the handler before it returns, so the return code can be read on the next
  // line and no event loop has to run.
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog.FindWindow(id));
  dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

// Installs a function that receives the dialog in place of a user and returns its result code. The
// destructor resets the whole hook set, including message and file hooks set elsewhere, so two
// scopes must not be nested: the end of the inner one would also remove the outer hook.
class ModalHookScope {
 public:
  explicit ModalHookScope(std::function<int(wxDialog&)> hook) { modal_hooks().dialog = std::move(hook); }
  ~ModalHookScope() { modal_hooks() = CTovModalHooks{}; }
};

// A signal of n samples 0, 1, ..., n - 1 with step 1.
std::unique_ptr<CTovSignal> Ramp(int n) {
  auto s = std::make_unique<CTovSignal>();
  auto* data = new float[static_cast<size_t>(n) + 2];
  for (int i = 0; i < n; ++i) data[i] = static_cast<float>(i);
  s->SetData(data, n);
  s->Scale = 1;
  s->Dim = 1;
  return s;
}

}  // namespace

// Each row is one rule for the opening text: a remembered value goes before the default, a number
// outside the range is moved to the nearer limit, and the note then names both numbers. The rows
// are packed into records, and each dialog is compared with its part of the table.
TEST(FuncDialogTest, RowsOpenWithRememberedDefaultOrComputedTextClampedIntoTheRange) {
  SKIP_WITHOUT_DISPLAY();
  struct Case {
    ParamSpec spec;
    const char* shown;  // text of a field, "1"/"0" of a box, index of a choice
    const char* note;   // start of the note under the control ("" none)
  };
  // "Integer below" shows the order of the steps: -7 is first raised to the limit 1.5, which the
  // note reports, and only then cut to "1" for the integer field. An integer text inside its
  // limits loses only a zero fraction, so "5.0" becomes "5" while "2.5" stays. An option index
  // past the list, 7 of two entries, falls back to 0.
  const std::vector<Case> cases = {
      {{TYPE_REAL, "Default only", 0, 10, 0, "3.0", 0, nullptr}, "3.0", "Range: 0 to 10"},
      {{TYPE_REAL, "Remembered", 0, 10, 0, "3.0", 0, "5"}, "5", "Range: 0 to 10"},
      {{TYPE_REAL, "Real above", 1, 20, 0, "1", 0, "50"}, "20", "Adjusted value from 50 to 20."},
      {{TYPE_INTEGER, "Integer below", 1.5, 20, 0, "2", 0, "-7"}, "1", "Adjusted value from -7 to 1.5."},
      {{TYPE_INTEGER, "Unranged", 0, 0, -1, "123456", 0, nullptr}, "123456", ""},
      {{TYPE_TEXT, "Not a number", 0, 1, 0, "abc", 0, nullptr}, "abc", ""},
      {{TYPE_INTEGER, "No default", 0, 9, 0, "4", -1, nullptr}, "", "Range: 0 to 9"},
      {{TYPE_INTEGER, "Computed range", 0, 1e6, 111, "0", 0, "50"}, "9", "Adjusted value from 50 to 9."},
      {{TYPE_REAL, "Computed default", 0, 0, -1, "", 104, nullptr}, "2", ""},
      {{TYPE_BOOLEAN, "Checked", 0, 0, -1, "1", 0, nullptr}, "1", ""},
      {{TYPE_BOOLEAN, "Unchecked", 0, 0, -1, "1", 0, "0"}, "0", ""},
      {{TYPE_OPTION, "Third option", 0, 0, -1, "0", 0, "2", {"one", "two", "three"}}, "2", ""},
      {{TYPE_OPTION, "Bad option", 0, 0, -1, "0", 0, "7", {"one", "two"}}, "0", ""},
      // An integer written with a zero fraction shows as the integer.
      {{TYPE_INTEGER, "Integer default 5.0", 1, 30, 0, "5.0", 0, nullptr}, "5", "Range: 1 to 30"},
      {{TYPE_INTEGER, "Integer remembered 0.0", 0, 30, 0, "5", 0, "0.0"}, "0", "Range: 0 to 30"},
      {{TYPE_INTEGER, "Unranged 12.00", 0, 0, -1, "12.00", 0, nullptr}, "12", ""},
      {{TYPE_INTEGER, "Not integral", 0, 0, -1, "2.5", 0, nullptr}, "2.5", ""},
  };
  std::vector<ParamSpec> specs;
  for (const Case& c : cases) specs.push_back(c.spec);
  // Up to 14 parameters per function: two records.
  for (size_t first = 0; first < cases.size(); first += 7) {
    CTovFuncRecord rec;
    // The 17 rows are cut in steps of seven into records of 7, 7 and 3 parameters; std::min ends
    // the last slice at the end of the table.
    Fill(&rec, std::vector<ParamSpec>(specs.begin() + static_cast<long>(first),
                                      specs.begin() + static_cast<long>(std::min(first + 7, specs.size()))));
    // Needed by the rows with rules 111 and 104. It is declared before the dialog and therefore
    // destroyed after it, so the pointer handed to CreateControls stays valid for the dialog's
    // whole life.
    auto signal = Ramp(10);
    CTovFuncDialog dialog(nullptr, wxID_ANY, rec.DialogTitle, wxPoint(0, 0), wxSize(280, 70 + 50 * rec.ParamCount));
    dialog.CreateControls(rec, signal.get());
    // An assertion that stops the test, because the loop below asks for each row by its number.
    ASSERT_EQ(dialog.RowCount(), rec.ParamCount);
    for (int k = 0; k < rec.ParamCount; ++k) {
      const Case& c = cases[first + static_cast<size_t>(k)];
      SCOPED_TRACE(c.spec.label);
      EXPECT_EQ(dialog.RowText(k).utf8_string(), c.shown);
      EXPECT_TRUE(NoteOf(&dialog, k).StartsWith(c.note)) << NoteOf(&dialog, k);
      const bool number = c.spec.type == TYPE_INTEGER || c.spec.type == TYPE_REAL;
      // Number fields count from 3003 and all other controls from 3100, both by row. "Third
      // option" is row 4 of the second record and has the id 3104; an integer in the same place
      // would have 3007.
      EXPECT_EQ(dialog.Control(k)->GetId(), (number ? 3003 : 3100) + k);
      EXPECT_EQ(dialog.Control(k), wxWindow::FindWindowByName(wxString::Format("param%d", k), &dialog));
      // Numbers, texts and everything else that is typed share kind 4; only check boxes and
      // choices have kinds of their own.
      const int16_t kind = c.spec.type == TYPE_BOOLEAN ? 2 : c.spec.type == TYPE_OPTION ? 3 : 4;
      EXPECT_EQ(dialog.ControlKind(k), kind);
    }
  }
}

// Cancel comes first and OK second on the same record, so anything that Cancel had written would
// show in the checks between the two runs.
TEST(FuncDialogTest, OkRemembersTheTextsOfParametersWithValueTextsAndCancelChangesNothing) {
  SKIP_WITHOUT_DISPLAY();
  CTovFuncRecord rec;
  Fill(&rec, {{TYPE_REAL, "Remembered", 0, 100, 0, "3.0", 0, "3.0"},
              {TYPE_REAL, "Default only", 0, 100, 0, "3.0", 0, nullptr},
              {TYPE_OPTION, "Window", 0, 0, -1, "0", 0, "2", {"Rectangle", "Hann", "Hamming"}},
              {TYPE_BOOLEAN, "Detrend", 0, 0, -1, "1", 0, "1"}});
  // Each new setting differs from what its row opens with ("3.0", "3.0", index 2, checked), so a
  // value that is stored or kept by mistake cannot look like the expected one.
  auto set_all = [](wxDialog& d) {
    Named<wxTextCtrl>(&d, "param", 0)->SetValue("5");
    Named<wxTextCtrl>(&d, "param", 1)->SetValue("7");
    Named<wxChoice>(&d, "param", 2)->SetSelection(0);
    Named<wxCheckBox>(&d, "param", 3)->SetValue(false);
  };
  // Longer than the four parameters on purpose: slot 4 must still hold the marker after OK, which
  // shows that only the slots of existing parameters are written.
  std::array<wxString, 15> texts;
  texts.fill("untouched");
  {
    ModalHookScope hook([&](wxDialog& d) {
      set_all(d);
      Press(d, 5101);
      return d.GetReturnCode();
    });
    EXPECT_EQ(edit_function_parameters(nullptr, &rec, nullptr, &texts), 5101);
  }
  EXPECT_EQ(texts[0], "untouched");
  EXPECT_EQ(*rec.Params[0].Value, "3.0");
  EXPECT_EQ(*rec.Params[2].Value, "2");
  {
    ModalHookScope hook([&](wxDialog& d) {
      set_all(d);
      Press(d, 5100);
      return d.GetReturnCode();
    });
    EXPECT_EQ(edit_function_parameters(nullptr, &rec, nullptr, &texts), 5100);
  }
  EXPECT_EQ(texts[0], "5");
  EXPECT_EQ(texts[1], "7");
  // A choice is handed back as the index of its entry, not as its label, and a check box as "1" or
  // "0".
  EXPECT_EQ(texts[2], "0");
  EXPECT_EQ(texts[3], "0");
  EXPECT_EQ(texts[4], "untouched");
  EXPECT_EQ(*rec.Params[0].Value, "5");
  // The 7 typed here reaches the caller through texts[1] but is not kept in the record, which is
  // why the dialog opened below shows "3.0" in this row.
  EXPECT_FALSE(rec.Params[1].Value.has_value());
  EXPECT_EQ(*rec.Params[2].Value, "0");
  EXPECT_EQ(*rec.Params[3].Value, "0");

  // The next dialog opens with the confirmed texts; the one without a value
  // text shows its default again.
  CTovFuncDialog again(nullptr, wxID_ANY, "again", wxPoint(0, 0), wxSize(280, 270));
  again.CreateControls(rec, nullptr);
  EXPECT_EQ(again.RowText(0), "5");
  EXPECT_EQ(again.RowText(1), "3.0");
}

// With a file as first parameter the answer comes from the file hook, and no dialog hook is
// installed. A true result stores the path and ends with 5100; a false one ends with 5101 and
// leaves the text alone.
TEST(FuncDialogTest, AFileNameAsFirstParameterAsksWithAFileSelector) {
  SKIP_WITHOUT_DISPLAY();
  for (int32_t type : {TYPE_INPUT_FILE, TYPE_OUTPUT_FILE}) {
    CTovFuncRecord rec;
    Fill(&rec, {{type, "File", 0, 0, -1, "", -1, nullptr}});
    long asked_style = -1;
    wxString asked_title;
    modal_hooks().file = [&](const wxString& message, long style, wxString* path) {
      asked_title = message;
      asked_style = style;
      *path = "/tmp/chosen.hva";
      return true;
    };
    std::array<wxString, 15> texts;
    EXPECT_EQ(edit_function_parameters(nullptr, &rec, nullptr, &texts), 5100);
    EXPECT_EQ(texts[0], "/tmp/chosen.hva");
    EXPECT_EQ(asked_title, "Test function");
    EXPECT_NE(asked_style & (type == TYPE_INPUT_FILE ? wxFD_OPEN : wxFD_SAVE), 0);
    modal_hooks().file = [](const wxString&, long, wxString*) { return false; };
    texts[0] = "kept";
    EXPECT_EQ(edit_function_parameters(nullptr, &rec, nullptr, &texts), 5101);
    EXPECT_EQ(texts[0], "kept");
    // The hooks are global and no scope object guards them here, so they are cleared by hand
    // before the next file type and the next test.
    modal_hooks() = CTovModalHooks{};
  }
}

TEST(FuncDialogTest, DialogsOfOneThreeAndSevenParametersFitTheirContentAndTheScreen) {
  SKIP_WITHOUT_DISPLAY();
  // The dialogs take the first n rows, so the order matters: three rows already cover a number, a
  // choice and a check box, while the clamped "50", with its adjustment note, appears only in the
  // dialog of seven.
  const std::vector<ParamSpec> all = {
      {TYPE_REAL, "Sampling frequency of the resampled signal [Hz]", 0.001, 1e6, 0, "1000", 0, "1000"},
      {TYPE_OPTION, "Data window", 0, 0, -1, "0", 0, "1", {"Rectangle", "Bartlett", "Hann", "Hamming", "Blackman"}},
      {TYPE_BOOLEAN, "Remove the mean value before the transform", 0, 0, -1, "1", 0, "1"},
      {TYPE_INTEGER, "Order", 1, 20, 0, "4", 0, "50"},
      {TYPE_TEXT, "Title of the new signal", 0, 0, -1, "Result", 0, "Result"},
      {TYPE_INTEGER, "Number of points", 2, 65536, 0, "512", 0, nullptr},
      {TYPE_OPTION, "Interpolation", 0, 0, -1, "0", 0, "0", {"Linear", "Spline", "Sinc"}},
  };
  for (int n : {1, 3, 7}) {
    SCOPED_TRACE(n);
    CTovFuncRecord rec;
    Fill(&rec, std::vector<ParamSpec>(all.begin(), all.begin() + n));
    CTovFuncDialog dialog(nullptr, wxID_ANY, rec.DialogTitle, wxPoint(0, 0), wxSize(280, 70 + 50 * n));
    dialog.CreateControls(rec, nullptr);
    ASSERT_TRUE(gui_test::screenshot(&dialog, "parameter_dialog_" + std::to_string(n)));
    const wxSize size = dialog.GetSize();
    EXPECT_GE(size.x, 280);
    EXPECT_LE(size.x, 1280);
    EXPECT_LE(size.y, 1024);
    const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
    const wxRect ok = dialog.FindWindow(5100)->GetRect();
    const wxRect cancel = dialog.FindWindow(5101)->GetRect();
    EXPECT_TRUE(client.Contains(ok) && client.Contains(cancel));
    EXPECT_LT(ok.GetRight(), cancel.GetLeft());
    // Lower edge of the last window checked. It is carried through label, control and note of each
    // row and on into the next row, so one comparison covers the order within a row and between
    // rows.
    int bottom = 0;
    for (int k = 0; k < n; ++k) {
      // Every label, control and note shows whole, inside the dialog, below the previous row.
      for (const char* stem : {"label", "param", "note"}) {
        wxWindow* w = wxWindow::FindWindowByName(wxString::Format("%s%d", stem, k), &dialog);
        if (!w) continue;
        SCOPED_TRACE(w->GetName().utf8_string());
        // Goes through screen coordinates because GetRect is relative to the direct parent, which
        // need not be the dialog itself.
        const wxRect r(dialog.ScreenToClient(w->GetScreenPosition()), w->GetSize());
        EXPECT_TRUE(client.Contains(r));
        // Below its best size a control would cut off its text.
        EXPECT_GE(r.width, w->GetBestSize().x);
        EXPECT_GE(r.height, w->GetBestSize().y);
        EXPECT_GE(r.y, bottom);
        bottom = r.GetBottom();
      }
    }
    EXPECT_LT(bottom, ok.y);
  }
}

// The macro's first parameter, a signal, is not asked for: counting starts at parameter 1. Window
// names, ids and texts keep the parameter's number, whereas RowText counts the rows from 0, so
// "param2" is RowText(1).
TEST(MainFuncDialogTest, RowsFollowTheDeclarationFromTheFirstParameterOn) {
  SKIP_WITHOUT_DISPLAY();
  CTovMacroFunction f;
  f.Head.Name = "Smooth";
  auto param = [](const char* name, uint16_t type) {
    CTovMacroVar v;
    v.Name = name;
    v.Type = type;
    v.Dimension = 1;
    return v;
  };
  f.Head.Params = {param("in", LY_SIGNAL), param("method", LY_INT), param("width", LY_FLOAT),
                   param("title", LY_STRING), param("again", LY_BOOL), param("count", LY_INT)};
  f.Head.Options.emplace();
  (*f.Head.Options)[1] = CTovMacroOptionList{{"Smoothing method", "Mean", "Median", "Gauss", ""}};
  // One entry per parameter, including the signal at index 0. The "2" for "method" selects the
  // third entry, "Gauss"; the first string of its option list is the label, and the empty last one
  // is not offered.
  std::vector<std::string> texts = {"", "2", "", "old title", "1", ""};

  CTovMainFuncDialog dialog(nullptr, wxID_ANY, "Smooth", wxPoint(0, 0), wxSize(300, 70 + 50 * 5));
  dialog.CreateControls(f, 1, texts);
  ASSERT_EQ(dialog.ControlCount, 5);
  ASSERT_EQ(dialog.RowCount(), 5);
  auto* method = Named<wxChoice>(&dialog, "param", 1);
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->GetId(), 3101);
  EXPECT_EQ(method->GetCount(), 3u);
  EXPECT_EQ(method->GetStringSelection(), "Gauss");
  EXPECT_EQ(Named<wxStaticText>(&dialog, "label", 1)->GetLabel(), "Smoothing method");
  EXPECT_EQ(Named<wxTextCtrl>(&dialog, "param", 2)->GetId(), 3005);
  EXPECT_EQ(dialog.RowText(1), "0");  // empty remembered text opens as "0"
  EXPECT_EQ(Named<wxTextCtrl>(&dialog, "param", 3)->GetId(), 3103);
  EXPECT_EQ(dialog.RowText(2), "old title");
  EXPECT_EQ(Named<wxCheckBox>(&dialog, "param", 4)->GetId(), 3104);
  EXPECT_EQ(dialog.RowText(3), "1");
  EXPECT_EQ(Named<wxTextCtrl>(&dialog, "param", 5)->GetId(), 3008);

  Named<wxTextCtrl>(&dialog, "param", 2)->SetValue("2.5");
  method->SetSelection(0);
  dialog.ReadValues(&texts);
  // Index 0 lies before the first row and stays empty. "count" was never touched, but its empty
  // text had opened as "0" and is read back as that.
  EXPECT_EQ(texts, (std::vector<std::string>{"", "0", "2.5", "old title", "1", "0"}));

  // Cancel through the macro start leaves the texts as they were.
  ModalHookScope hook([](wxDialog& d) {
    Named<wxTextCtrl>(&d, "param", 2)->SetValue("99");
    Press(d, 5101);
    return d.GetReturnCode();
  });
  EXPECT_FALSE(ask_macro_parameters(nullptr, f, 1, &texts));
  EXPECT_EQ(texts[2], "2.5");
}

TEST(FuncDialogTest, OkRefusesANumberFieldWithoutANumberAndSaysWhich) {
  SKIP_WITHOUT_DISPLAY();
  CTovFuncRecord rec;
  Fill(&rec, {{TYPE_TEXT, "Title", 0, 0, -1, "t", 0, "t"}, {TYPE_INTEGER, "Order", 1, 20, 0, "4", 0, "4"}});
  std::vector<std::string> messages;
  // Set before the scope object below, which replaces only the dialog hook; its destructor then
  // clears this one as well.
  modal_hooks().message = [&](const wxString& m, const wxString& c) { messages.push_back((m + "|" + c).utf8_string()); };
  std::array<wxString, 15> texts;
  int presses = 0;
  ModalHookScope hook([&](wxDialog& d) {
    Named<wxTextCtrl>(&d, "param", 0)->SetValue("not checked");
    Named<wxTextCtrl>(&d, "param", 1)->SetValue("four");
    // Gives the refused press a known value to leave behind: had OK closed the dialog, the code
    // would be 5100 instead of 0.
    d.SetReturnCode(0);
    Press(d, 5100);
    ++presses;
    EXPECT_EQ(d.GetReturnCode(), 0);  // still open
    Named<wxTextCtrl>(&d, "param", 1)->SetValue("7");
    Press(d, 5100);
    return d.GetReturnCode();
  });
  EXPECT_EQ(edit_function_parameters(nullptr, &rec, nullptr, &texts), 5100);
  EXPECT_EQ(presses, 1);
  // Exactly one message: the text field accepts "not checked", "four" is reported by its label,
  // and the second press with "7" reports nothing.
  EXPECT_EQ(messages, std::vector<std::string>{"The value (Order) is not a number.|Error"});
  EXPECT_EQ(texts[0], "not checked");
  EXPECT_EQ(texts[1], "7");
}
