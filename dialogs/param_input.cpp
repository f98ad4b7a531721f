/*
 * Asks for parameter values before a function runs, for catalogue functions and for macro
 * functions. Each path builds a dialog on the stack, runs it through the modal hooks and copies
 * the values out only after OK, so a cancel leaves the caller's texts alone. A catalogue function
 * whose first parameter is a file name gets a file selector instead.
 */
#include "dialogs/param_input.h"

#include <wx/filedlg.h>

#include "catalog/func_record.h"
#include "dialogs/main_func_dialog.h"
#include "dialogs/modal_hooks.h"
#include "macro/program_records.h"

namespace {

// The height the rows of n parameters take without sizers; the dialogs
// grow beyond it when their content needs more.
int RowsHeight(int n) { return 70 + 50 * n; }

}  // namespace

int edit_function_parameters(wxWindow* parent, CTovFuncRecord* rec, CTovSignal* selected,
                             std::array<wxString, 15>* texts) {
  // Nothing to ask counts as confirmed; it also keeps Params.front() from being reached for a
  // function without parameters.
  if (rec->ParamCount < 1) return CTovFuncDialog::kOk;
  const int32_t first = rec->Params.front().ParamType;
  // Only the first parameter is looked at, and only its text is filled in on this path.
  if (first == TYPE_INPUT_FILE || first == TYPE_OUTPUT_FILE) {
    wxString path;
    const long style = first == TYPE_INPUT_FILE ? wxFD_OPEN : wxFD_SAVE;
    if (!ask_file(parent, rec->DialogTitle, wxEmptyString, "*.*", style, &path)) return CTovFuncDialog::kCancel;
    (*texts)[0] = path;
    return CTovFuncDialog::kOk;
  }
  CTovFuncDialog dialog(parent, wxID_ANY, rec->DialogTitle, wxDefaultPosition,
                        wxSize(280, RowsHeight(rec->ParamCount)));
  dialog.CreateControls(*rec, selected);
  if (show_modal(dialog) != CTovFuncDialog::kOk) return CTovFuncDialog::kCancel;
  // With keep_record false the entered values also go into the record, to be offered next time.
  dialog.ReadValues(texts, rec, false);
  return CTovFuncDialog::kOk;
}

bool ask_macro_parameters(wxWindow* parent, const CTovMacroFunction& function, int first,
                          std::vector<std::string>* texts) {
  // Three rows ask for a height of 70 + 50 * 3 = 220, which is only the minimum.
  const int rows = static_cast<int>(function.Head.Params.size()) - first;
  CTovMainFuncDialog dialog(parent, wxID_ANY, wxString::FromUTF8(function.Head.Name), wxDefaultPosition,
                            wxSize(300, RowsHeight(rows)));
  dialog.CreateControls(function, first, *texts);
  if (show_modal(dialog) != CTovFuncDialog::kOk) return false;
  dialog.ReadValues(texts);
  return true;
}
