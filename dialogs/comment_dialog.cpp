/*
 * Shows a signal's title, its preview and a multi-line field filled from signal.Comment. The
 * dialog keeps a reference to the signal, so the signal has to outlive it. Text typed in the field
 * stays in the control until OnOk runs; the handlers set up by bind_ok_cancel end the dialog
 * without reading it.
 */
#include "dialogs/comment_dialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/dialog_common.h"
#include "dialogs/signal_preview.h"
#include "signal/listed_signal.h"

CTovEditCommentDialog::CTovEditCommentDialog(wxWindow* parent, CTovSignal& signal)
    : wxDialog(parent, wxID_ANY, "Edit comment", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER, "commentDialog"),
      signal_(signal) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, from_bytes(signal.GetTitle()), wxDefaultPosition, wxDefaultSize, 0,
                            "title"),
           0, wxLEFT | wxRIGHT | wxTOP, 15);
  top->Add(new CTovSignalPreview(this, signal, wxSize(560, 230), "preview"), 0, wxALL, 15);
  top->Add(new wxStaticText(this, wxID_ANY, "Edit comment:"), 0, wxLEFT | wxRIGHT, 15);
  comment_ = new wxTextCtrl(this, wxID_ANY, from_bytes(signal.Comment), wxDefaultPosition, wxSize(565, 180),
                            wxTE_MULTILINE, wxDefaultValidator, "comment");
  top->Add(comment_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 15);
  top->Add(ok_cancel_row(this), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  bind_ok_cancel(this);
  Bind(wxEVT_BUTTON, &CTovEditCommentDialog::OnOk, this, kDialogOk);
  Centre(wxBOTH);
}

void CTovEditCommentDialog::OnOk(wxCommandEvent&) {
  // The comment is stored before the dialog ends, so a caller that sees kDialogOk finds it already
  // changed.
  signal_.SetComment(to_bytes(comment_->GetValue()).c_str());
  end_dialog(this, kDialogOk);
}
