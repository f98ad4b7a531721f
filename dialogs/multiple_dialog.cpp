/*
 * Shows a list of entries in which several can be selected and reports the chosen ones as indices
 * into the caller's vector. The list is filled once, in the constructor, and read back from the
 * control on request, so the dialog object must still exist when the selection is read.
 */
#include "dialogs/multiple_dialog.h"

#include <wx/sizer.h>

#include <algorithm>

#include "dialogs/dialog_common.h"

CTovMultipleDialog::CTovMultipleDialog(wxWindow* parent, const wxString& title,
                                       const std::vector<std::string>& entries, bool preselect)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(500, 350),
               wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER, "multipleDialog") {
  wxArrayString items;
  for (const std::string& e : entries) items.Add(from_bytes(e));
  // No sorting style is set, so list position i stays entries[i].
  list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(490, 300), items, wxLB_MULTIPLE | wxLB_HSCROLL,
                        wxDefaultValidator, "list");
  if (preselect)
    for (unsigned i = 0; i < list_->GetCount(); ++i) list_->SetSelection(static_cast<int>(i));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(list_, 1, wxEXPAND | wxALL, 5);
  top->Add(ok_cancel_row(this), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  bind_ok_cancel(this);
  // Handlers bound later are tried first and this one does not skip the event, so it decides what
  // OK does.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { end_dialog(this, kDialogOk); }, kDialogOk);
  centre_dialog(this);
}

std::vector<int> CTovMultipleDialog::Selections() const {
  wxArrayInt chosen;
  list_->GetSelections(chosen);
  std::vector<int> out(chosen.begin(), chosen.end());
  // The order in which the control reports selections is not relied on.
  std::sort(out.begin(), out.end());
  return out;
}
