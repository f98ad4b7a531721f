// "Edit text": a text in a multi-line field, for the text items of a canvas.
//
// Controls by name: "text", "ok", "cancel".
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>

class CTovEditTextDialog : public wxDialog {
 public:
  CTovEditTextDialog(wxWindow* parent, const std::string& text, const wxPoint& position);
  std::string Text() const;

 private:
  wxTextCtrl* text_ = nullptr;
};

// Shows the dialog modally at the position: true after OK, with the text
// replaced by the field's content; false (text unchanged) otherwise.
bool EditTextDialog(wxWindow* parent, std::string* text, const wxPoint& position);
