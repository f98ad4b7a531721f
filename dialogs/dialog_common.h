// What every dialog of this folder shares: the result codes, the end of a
// modal run that also works when a test drives a dialog that was never shown
// modally, and an OK/Cancel button row built with sizers.
#pragma once

#include <wx/dialog.h>
#include <wx/sizer.h>

#include <array>
#include <initializer_list>
#include <string>

inline constexpr int kDialogOk = 5100;
inline constexpr int kDialogCancel = 5101;

// Ends the modal run with code; a dialog that is not modal keeps the code
// as its return code and hides.
void end_dialog(wxDialog* dialog, int code);

// A right-aligned row with the buttons "OK" (id 5100, named "ok", the
// default button) and "Cancel" (id 5101, named "cancel"); okLabel replaces
// the text of the first button.
wxSizer* ok_cancel_row(wxWindow* parent, const wxString& okLabel = "OK", bool withCancel = true);

// Routes the Cancel button and the close box of a dialog to end_dialog with
// 5101 (Cancel); each dialog binds its OK button itself.
void bind_ok_cancel(wxDialog* dialog);

// Centres a dialog on its parent window (on the screen when it has none).
void centre_dialog(wxDialog* dialog);

// The entries of a choice or radio box.
wxArrayString choice_items(std::initializer_list<const char*> texts);

// Every kind of scroll event a scroll bar sends (ends, lines, pages, thumb
// track and release, changed): handlers bind them all.
const std::array<wxEventTypeTag<wxScrollEvent>, 9>& scroll_event_kinds();

// Text of a wx string as UTF-8 bytes, and back.
std::string to_bytes(const wxString& text);
wxString from_bytes(const std::string& text);
