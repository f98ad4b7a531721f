// The "Cut out" dialog: the range rules and the index/value conversions as
// tables, then the dialog's fields after Enter, OK and Cancel.
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <limits>

#include "dialog_test_support.h"
#include "dialogs/cut_dialog.h"
#include "dialogs/cut_range.h"

namespace {

TEST(CutRange, RulesApplyInTheirOrder) {
  const struct {
    int32_t a, b, count, wantA, wantB;
    bool changed;
  } cases[] = {
      {3, 7, 10, 3, 7, false},    // nothing to correct
      {5, 5, 10, 4, 6, true},     // equal ends widen by one on each side
      {0, 0, 10, 0, 1, true},     // ... held at 0
      {9, 9, 10, 8, 9, true},     // ... and at count - 1
      {-5, 4, 10, 0, 4, true},    // negative first
      {2, 10, 10, 2, 9, true},    // last at the count
      {2, 500, 10, 2, 9, true},   // last beyond it
      {7, 2, 10, 2, 7, true},     // reversed ends swap
      {12, 11, 10, 9, 12, true},  // last clamped first, then swapped (as the rules are ordered)
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 10, 9,
       std::numeric_limits<int32_t>::max() - 1, true},  // widening at the top of the range does not overflow
  };
  for (const auto& c : cases) {
    CTovCutRange r{c.a, c.b};
    EXPECT_EQ(normalise_cut_range(&r, c.count), c.changed) << c.a << ".." << c.b;
    EXPECT_EQ(r.first, c.wantA) << c.a << ".." << c.b;
    EXPECT_EQ(r.last, c.wantB) << c.a << ".." << c.b;
  }
}

TEST(CutRange, ValuesGiveTheSampleAtOrBeforeThem) {
  const struct {
    double value;
    float shift, scale;
    bool ok;
    int32_t index;
  } cases[] = {
      {2.5, 0.0f, 1.0f, true, 2},     // between samples 2 and 3
      {3.0, 1.0f, 0.5f, true, 4},     // exactly on sample 4
      {-0.4, 0.0f, 1.0f, true, 0},    // a negative quotient above -1 truncates to 0
      {-1.5, 0.0f, 1.0f, true, -1},   // truncation toward zero
      {10.0, 10.0f, 0.1f, true, 0},
      {1e20, 0.0f, 1e-10f, true, std::numeric_limits<int32_t>::max()},  // held within 32 bits
      {1e30, 0.0f, 1e-10f, false, 77},  // beyond single precision: no index
      {5.0, 0.0f, 0.0f, false, 77},   // no x step: no division, the index stays
      {5.0, 0.0f, -1.0f, false, 77},  // a negative step is no step either
      {std::nan(""), 0.0f, 1.0f, false, 77},
      {5.0, 0.0f, std::numeric_limits<float>::infinity(), false, 77},
  };
  for (const auto& c : cases) {
    int32_t i = 77;
    EXPECT_EQ(cut_index_of(c.value, c.shift, c.scale, &i), c.ok) << c.value;
    EXPECT_EQ(i, c.index) << c.value << " shift " << c.shift << " scale " << c.scale;
  }
  EXPECT_FLOAT_EQ(cut_value_of(4, 1.0f, 0.5f), 3.0f);
  int32_t i = 5;
  EXPECT_FALSE(read_cut_index("abc", &i));
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(read_cut_index(" -12x", &i));
  EXPECT_EQ(i, -12);
  EXPECT_TRUE(read_cut_index("99999999999", &i));
  EXPECT_EQ(i, std::numeric_limits<int32_t>::max());
}

class CutDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gui_test::started()) GTEST_SKIP() << "no display";
    signal = make_signal(sine(100), 0.5f, 10.0f);  // x from 10 to 59.5
    dialog = new CTovCutDialog(nullptr, *signal);
  }
  void TearDown() override {
    if (dialog) dialog->Destroy();
  }
  wxString Text(const char* name) { return control<wxTextCtrl>(dialog, name)->GetValue(); }
  void Enter(const char* name, const char* text) {
    auto* field = control<wxTextCtrl>(dialog, name);
    field->ChangeValue(text);
    wxCommandEvent e(wxEVT_TEXT_ENTER, field->GetId());
    e.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(e);
  }
  wxString Size() { return control<wxStaticText>(dialog, "sizeLabel")->GetLabel(); }

  std::unique_ptr<CTovSignal> signal;
  CTovCutDialog* dialog = nullptr;
};

TEST_F(CutDialogTest, StartsWithTheWholeSignalAndOkKeepsIt) {
  EXPECT_EQ(dialog->GetTitle(), "Cut out");
  EXPECT_EQ(Text("fromIndex"), "0");
  EXPECT_EQ(Text("toIndex"), "99");
  EXPECT_EQ(Text("fromValue"), "10");
  EXPECT_EQ(Text("toValue"), "59.5");
  EXPECT_EQ(Size(), "100");
  EXPECT_EQ(control<wxStaticText>(dialog, "title")->GetLabel(), "Test signal");
  press(dialog, 5100);
  EXPECT_EQ(dialog->GetReturnCode(), 5100);
  EXPECT_EQ(dialog->First(), 0);
  EXPECT_EQ(dialog->Last(), 99);
  EXPECT_TRUE(gui_test::screenshot(dialog, "cut_dialog"));
}

TEST_F(CutDialogTest, EnterKeepsIndicesAndValuesConsistent) {
  struct Step {
    const char* field;
    const char* text;
    const char *fromIndex, *toIndex, *fromValue, *toValue, *size;
  };
  const Step steps[] = {
      {"fromIndex", "20", "20", "99", "20", "59.5", "80"},     // index -> value
      {"toValue", "30.7", "20", "41", "20", "30.7", "22"},     // value -> index (41.4 truncated)
      {"fromIndex", "41", "40", "42", "30", "31", "3"},        // equal ends widen; all four rewritten
      {"fromIndex", "-5", "0", "42", "10", "31", "43"},        // negative first
      {"toIndex", "100", "0", "99", "10", "59.5", "100"},      // the sample count
      {"fromIndex", "60", "60", "99", "40", "59.5", "40"},
      {"toIndex", "30", "30", "60", "25", "40", "31"},         // reversed ends swap
      {"fromValue", "10.2", "0", "60", "10.2", "40", "61"},    // 0.4 truncates to 0; no rule: the value stays
  };
  for (const Step& s : steps) {
    Enter(s.field, s.text);
    EXPECT_EQ(Text("fromIndex"), s.fromIndex) << s.field << " " << s.text;
    EXPECT_EQ(Text("toIndex"), s.toIndex) << s.field << " " << s.text;
    EXPECT_EQ(Text("fromValue"), s.fromValue) << s.field << " " << s.text;
    EXPECT_EQ(Text("toValue"), s.toValue) << s.field << " " << s.text;
    EXPECT_EQ(Size(), s.size) << s.field << " " << s.text;
  }
  press(dialog, 5100);
  EXPECT_EQ(dialog->First(), 0);
  EXPECT_EQ(dialog->Last(), 60);
}

TEST_F(CutDialogTest, OkTakesTheIndexFieldsAsTheyStandAndCancelEndsWith5101) {
  control<wxTextCtrl>(dialog, "fromIndex")->ChangeValue("7");
  control<wxTextCtrl>(dialog, "toIndex")->ChangeValue("no number");
  press(dialog, 5100);
  EXPECT_EQ(dialog->First(), 7);
  EXPECT_EQ(dialog->Last(), 99);  // a field without a number keeps its start value
  dialog->Show();
  press(dialog, 5101);
  EXPECT_EQ(dialog->GetReturnCode(), 5101);
  EXPECT_FALSE(dialog->IsShown());
}

TEST(CutDialog, ASignalWithoutXStepNeverDividesByIt) {
  if (!gui_test::started()) GTEST_SKIP() << "no display";
  auto signal = make_signal(sine(10), 0.0f, 3.0f);
  auto* dialog = new CTovCutDialog(nullptr, *signal);
  auto* from = control<wxTextCtrl>(dialog, "fromValue");
  from->ChangeValue("5");
  dialog->EnterIn(CTovCutDialog::kFromValue);
  EXPECT_EQ(control<wxTextCtrl>(dialog, "fromIndex")->GetValue(), "0");  // unchanged
  dialog->Destroy();
}

}  // namespace
