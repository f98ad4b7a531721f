/*
 * Edits a string in a multi-line field. EditTextDialog wraps the whole exchange: it builds the
 * dialog from *text, runs it modally and copies the field back only after OK. The dialog itself
 * never sees the caller's string again after filling the field.
 */
#include "dialogs/edit_text_dialog.h"

#include <wx/sizer.h>

#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"

CTovEditTextDialog::CTovEditTextDialog(wxWindow* parent, const std::string& text, const wxPoint& position)
    : wxDialog(parent, wxID_ANY, "Edit text", position, wxDefaultSize, wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER,
               "editTextDialog") {
  text_ = new wxTextCtrl(this, wxID_ANY, from_bytes(text), wxDefaultPosition, wxSize(385, 220), wxTE_MULTILINE,
                         wxDefaultValidator, "text");
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(text_, 1, wxEXPAND | wxALL, 5);
  top->Add(ok_cancel_row(this), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  bind_ok_cancel(this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { end_dialog(this, kDialogOk); }, kDialogOk);
  // Centred on the window that asks, like every dialog; the point only
  // places it when there is no such window.
  if (parent)
    CentreOnParent(wxBOTH);
  else if (position == wxDefaultPosition)
    CentreOnScreen(wxBOTH);
}

std::string CTovEditTextDialog::Text() const { return to_bytes(text_->GetValue()); }

bool EditTextDialog(wxWindow* parent, std::string* text, const wxPoint& position) {
  // The dialog lives on the stack, so its controls still exist when Text reads the field after the
  // modal run.
  CTovEditTextDialog d(parent, *text, position);
  // Any result other than kDialogOk counts as cancelled.
  if (show_modal(d) != kDialogOk) return false;
  *text = d.Text();
  return true;
}
