/*
 * Shared helpers that give the dialogs one way to end, one button row and one text conversion.
 * ok_cancel_row creates the buttons under the ids that bind_ok_cancel listens to, and both routes
 * of cancelling finish in end_dialog.
 */
#include "dialogs/dialog_common.h"

#include <wx/button.h>

void end_dialog(wxDialog* dialog, int code) {
  // EndModal is valid only during a modal run.
  if (dialog->IsModal()) {
    dialog->EndModal(code);
    return;
  }
  dialog->SetReturnCode(code);
  dialog->Hide();
}

wxSizer* ok_cancel_row(wxWindow* parent, const wxString& okLabel, bool withCancel) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  auto* ok = new wxButton(parent, kDialogOk, okLabel, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ok");
  ok->SetDefault();
  row->Add(ok, 0, wxALL, 5);
  if (withCancel)
    row->Add(new wxButton(parent, kDialogCancel, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                          "cancel"),
             0, wxALL, 5);
  return row;
}

void bind_ok_cancel(wxDialog* dialog) {
  dialog->Bind(wxEVT_BUTTON, [dialog](wxCommandEvent&) { end_dialog(dialog, kDialogCancel); }, kDialogCancel);
  dialog->Bind(wxEVT_CLOSE_WINDOW, [dialog](wxCloseEvent&) { end_dialog(dialog, kDialogCancel); });
  // Esc now presses Cancel and so takes the same route as the button.
  dialog->SetEscapeId(kDialogCancel);
  dialog->SetAffirmativeId(kDialogOk);
}

void centre_dialog(wxDialog* dialog) {
  if (dialog->GetParent())
    dialog->CentreOnParent(wxBOTH);
  else
    dialog->CentreOnScreen(wxBOTH);
}

wxArrayString choice_items(std::initializer_list<const char*> texts) {
  wxArrayString a;
  for (const char* t : texts) a.Add(t);
  return a;
}

const std::array<wxEventTypeTag<wxScrollEvent>, 9>& scroll_event_kinds() {
  // Built on the first call, because wx assigns its event types at run time and a namespace-scope
  // array might copy them too early.
  static const std::array<wxEventTypeTag<wxScrollEvent>, 9> kinds = {
      wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
      wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
      wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
  return kinds;
}

std::string to_bytes(const wxString& text) { return text.utf8_string(); }

// FromUTF8 returns an empty string for invalid input, so an empty result from non-empty bytes
// means failure. A lone byte 0xE9 then shows as the character U+00E9.
wxString from_bytes(const std::string& text) {
  wxString s = wxString::FromUTF8(text);
  // Texts that are not UTF-8 (older files) still show, byte for byte.
  return s.empty() && !text.empty() ? wxString::From8BitData(text.c_str(), text.size()) : s;
}
