// CTovEditCommentDialog: "Edit comment": the signal shown above a multi-line
// field holding its comment. OK writes the field into the signal's comment;
// Cancel and the close box leave it as it was.
//
// Controls by name: "title", "preview", "comment", "ok", "cancel".
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

class CTovSignal;

class CTovEditCommentDialog : public wxDialog {
 public:
  CTovEditCommentDialog(wxWindow* parent, CTovSignal& signal);

 private:
  void OnOk(wxCommandEvent& event);
  CTovSignal& signal_;
  wxTextCtrl* comment_ = nullptr;
};
