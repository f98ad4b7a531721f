/*
 * Turns a macro function's declaration into dialog rows and hands them to the base class, which
 * makes the controls and later gives back the text of a row. Creating the controls also fixes the
 * offset between row numbers and parameter indices, and reading relies on that offset, so it has
 * to come second. Texts pass in and out as UTF-8, indexed by parameter and not by row.
 */
#include "dialogs/main_func_dialog.h"

#include <algorithm>

#include "macro/macro_tokens.h"
#include "macro/program_records.h"

void CTovMainFuncDialog::CreateControls(const CTovMacroFunction& function, int first,
                                        const std::vector<std::string>& texts) {
  const CTovMacroHead& head = function.Head;
  first_ = std::max(0, first);
  const int count = static_cast<int>(head.Params.size());
  ControlCount = static_cast<int16_t>(std::max(0, count - first_));
  for (int k = first_; k < count; ++k) {
    const CTovMacroVar& param = head.Params[static_cast<size_t>(k)];
    const CTovMacroOptionList* options = nullptr;
    if (head.Options && k < kMacroMaxParameters && (*head.Options)[static_cast<size_t>(k)])
      options = &*(*head.Options)[static_cast<size_t>(k)];
    Row row;
    row.param = k;
    row.label = wxString::FromUTF8(param.Name);
    if (options && options->Count() > 0) row.label = wxString::FromUTF8(options->Texts[0]);
    row.text = "0";
    if (static_cast<size_t>(k) < texts.size() && !texts[static_cast<size_t>(k)].empty())
      row.text = wxString::FromUTF8(texts[static_cast<size_t>(k)]);
    // The first text is the label, so a choice needs at least two. With Mode, Fast, Exact the
    // items are Fast and Exact, and picking Exact reads back as "1".
    if (param.Type == LY_INT && options && options->Count() >= 2) {
      row.kind = kChoice;
      row.id = kControlId + k;
      for (int16_t i = 1; i < options->Count(); ++i)
        row.options.push_back(wxString::FromUTF8(options->Texts[static_cast<size_t>(i)]));
    } else if (param.Type == LY_INT || param.Type == LY_FLOAT) {
      row.kind = kTextField;
      row.id = kNumberFieldId + k;
    } else if (param.Type == LY_STRING) {
      row.kind = kTextField;
      row.id = kControlId + k;
    } else if (param.Type == LY_BOOL) {
      row.kind = kCheckBox;
      row.id = kControlId + k;
    } else {
      // The row is still added, so that row r stays parameter first_ + r.
      row.kind = kNoControl;
    }
    AddRow(row);
  }
  FinishLayout();
}

void CTovMainFuncDialog::ReadValues(std::vector<std::string>* texts) const {
  for (int r = 0; r < RowCount(); ++r) {
    if (ControlKind(r) == kNoControl) continue;
    const size_t k = static_cast<size_t>(first_ + r);
    // Entries added as padding are empty, and CreateControls opens those as "0".
    if (texts->size() <= k) texts->resize(k + 1);
    (*texts)[k] = RowText(r).utf8_string();
  }
}
