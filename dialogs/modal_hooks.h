// The one road by which the dialogs and windows ask the user something
// modally. In the program each call shows the toolkit's dialog; a test (or
// any caller that must not block) installs hooks that answer instead, so a
// dialog can be built, filled by its named controls and confirmed without
// ShowModal.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>

class wxPageSetupDialogData;
class wxPrintDialogData;
class wxPrintout;

struct CTovModalHooks {
  // Runs a built dialog: its return code (5100 OK, 5101 Cancel, ...).
  std::function<int(wxDialog&)> dialog;
  // An OK/Cancel question: true for OK.
  std::function<bool(const wxString& message, const wxString& caption)> ok_cancel;
  // A message box with only OK.
  std::function<void(const wxString& message, const wxString& caption)> message;
  // A text entry: true with the answer on OK.
  std::function<bool(const wxString& message, const wxString& caption, wxString* answer)> text;
  // A file selector (open or save, as style says): true with the chosen path.
  std::function<bool(const wxString& message, long style, wxString* path)> file;
  // The page set-up dialog: true on OK, with the data as the user left them.
  std::function<bool(wxPageSetupDialogData* data)> page_setup;
  // The print dialog: true to print with the data as the user left them.
  std::function<bool(wxPrintDialogData* data)> print;
};

// The installed hooks; empty members mean "ask the user".
CTovModalHooks& modal_hooks();

// Each shows its dialog modally unless a hook answers.
int show_modal(wxDialog& dialog);
bool ask_ok_cancel(wxWindow* parent, const wxString& message, const wxString& caption);
void show_message(wxWindow* parent, const wxString& message, const wxString& caption);
bool ask_text(wxWindow* parent, const wxString& message, const wxString& caption, const wxString& preset,
              wxString* answer);
// dir and wildcard as wxFileDialog takes them; style wxFD_OPEN or wxFD_SAVE.
bool ask_file(wxWindow* parent, const wxString& message, const wxString& dir, const wxString& wildcard, long style,
              wxString* path);

// The page set-up dialog over data: true on OK, with data changed.
bool ask_page_setup(wxWindow* parent, wxPageSetupDialogData* data);
// Prints on the PostScript printer with the print data of data, after the
// print dialog: 1 printed (data then holds what was printed with), 0 the
// dialog was cancelled, -1 printing failed. Without a page range every page
// of the printout is printed. The toolkit's messages while printing go to
// *messages (when given) instead of boxes of their own.
inline constexpr int kAllPages = 32000;
int print_postscript(wxWindow* parent, wxPrintout* printout, wxPrintDialogData* data, wxString* messages = nullptr);
// A file selector with a default file and the filter shown first (the one
// whose pattern equals default_pattern, e.g. "*.hva"); with wxFD_MULTIPLE in
// style every chosen path. A file hook answers one path per line.
bool ask_files(wxWindow* parent, const wxString& message, const wxString& dir, const wxString& file,
               const wxString& default_pattern, const wxString& wildcard, long style, wxArrayString* paths);

// Ends a dialog with code whether or not it runs modally: a hook-run dialog
// is not modal, so it only keeps the code and hides.
void end_dialog(wxDialog& dialog, int code);
