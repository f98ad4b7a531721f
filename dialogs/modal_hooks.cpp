/*
 * Puts the modal questions of the program behind functions that first look for an installed hook
 * and only without one open the toolkit's dialog. The hooks live in one shared object, looked up
 * anew at each call, so installing or clearing one takes effect at the next question. Answers come
 * back through the return value and an output pointer, which the toolkit paths for text, file and
 * page set-up write only after OK. Printing adds a temporary log target that collects messages,
 * and dialogs end through a helper that works for both ways of running them.
 */
#include "dialogs/modal_hooks.h"

#include <wx/cmndata.h>
#include <wx/filedlg.h>
#include <wx/generic/printps.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/textdlg.h>

// The object is made at the first call and shared by every caller; the reference lets a test
// assign its members directly.
CTovModalHooks& modal_hooks() {
  static CTovModalHooks hooks;
  return hooks;
}

int show_modal(wxDialog& dialog) {
  if (modal_hooks().dialog) return modal_hooks().dialog(dialog);
  return dialog.ShowModal();
}

bool ask_ok_cancel(wxWindow* parent, const wxString& message, const wxString& caption) {
  if (modal_hooks().ok_cancel) return modal_hooks().ok_cancel(message, caption);
  return wxMessageBox(message, caption, wxOK | wxCANCEL | wxCENTRE, parent) == wxOK;
}

void show_message(wxWindow* parent, const wxString& message, const wxString& caption) {
  if (modal_hooks().message) {
    modal_hooks().message(message, caption);
    return;
  }
  wxMessageBox(message, caption, wxOK | wxCENTRE, parent);
}

bool ask_text(wxWindow* parent, const wxString& message, const wxString& caption, const wxString& preset,
              wxString* answer) {
  // The hook is not given preset, so it has to supply the whole answer itself.
  if (modal_hooks().text) return modal_hooks().text(message, caption, answer);
  wxTextEntryDialog d(parent, message, caption, preset, wxOK | wxCANCEL | wxCENTRE);
  if (d.ShowModal() != wxID_OK) return false;
  *answer = d.GetValue();
  return true;
}

bool ask_file(wxWindow* parent, const wxString& message, const wxString& dir, const wxString& wildcard, long style,
              wxString* path) {
  if (modal_hooks().file) return modal_hooks().file(message, style, path);
  wxFileDialog d(parent, message, dir, wxEmptyString, wildcard, style);
  if (d.ShowModal() != wxID_OK) return false;
  *path = d.GetPath();
  return !path->empty();
}

bool ask_page_setup(wxWindow* parent, wxPageSetupDialogData* data) {
  if (modal_hooks().page_setup) return modal_hooks().page_setup(data);
  wxPageSetupDialog d(parent, data);
  if (d.ShowModal() != wxID_OK) return false;
  *data = d.GetPageSetupDialogData();
  return true;
}

namespace {

// Keeps the toolkit's messages while it prints, instead of showing each in a
// box of its own.
class CTovPrintLog : public wxLog {
 public:
  // Installing the target returns the one it replaces, which the destructor puts back; instances
  // must therefore end in reverse order of creation.
  explicit CTovPrintLog(wxString* texts) : texts_(texts), previous_(wxLog::SetActiveTarget(this)) {}
  ~CTovPrintLog() override { wxLog::SetActiveTarget(previous_); }

 protected:
  void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override {
    // Levels grow as severity falls, so this keeps errors and warnings and drops notices and debug
    // output.
    if (level > wxLOG_Warning) return;
    if (!texts_->empty()) *texts_ += "\n";
    *texts_ += msg;
  }

 private:
  wxString* texts_;
  wxLog* previous_;
};

}  // namespace

int print_postscript(wxWindow* parent, wxPrintout* printout, wxPrintDialogData* data, wxString* messages) {
  wxPostScriptPrinter printer(data);
  // A reference to the printer's own data: the page range set here, and whatever the hook changes,
  // reach Print without touching the caller's data.
  wxPrintDialogData& d = printer.GetPrintDialogData();
  // All pages unless a range was chosen; the printout's page count ends it.
  if (d.GetToPage() < 1) {
    d.SetMinPage(1);
    d.SetMaxPage(kAllPages);
    d.SetFromPage(1);
    d.SetToPage(kAllPages);
    d.SetAllPages(true);
  }
  bool prompt = true;
  if (modal_hooks().print) {
    if (!modal_hooks().print(&d)) return 0;
    // The hook has already stood in for the print dialog, so Print must not show it again.
    prompt = false;
  }
  wxString texts;
  bool printed = false;
  {
    // The inner block restores the previous log target as soon as printing ends, on success and
    // failure alike.
    CTovPrintLog log(&texts);
    printed = printer.Print(parent, printout, prompt);
  }
  if (messages) *messages = texts;
  // Print returns false for a cancelled dialog as well as for a failure; only the last error tells
  // them apart.
  if (!printed) return wxPrinterBase::GetLastError() == wxPRINTER_CANCELLED ? 0 : -1;
  *data = printer.GetPrintDialogData();
  return 1;
}

bool ask_files(wxWindow* parent, const wxString& message, const wxString& dir, const wxString& file,
               const wxString& default_pattern, const wxString& wildcard, long style, wxArrayString* paths) {
  paths->clear();
  if (modal_hooks().file) {
    wxString answer;
    if (!modal_hooks().file(message, style, &answer)) return false;
    // The null escape character turns escaping off, so backslashes in a path survive the split.
    for (const wxString& line : wxSplit(answer, '\n', '\0'))
      if (!line.empty()) paths->Add(line);
    return !paths->empty();
  }
  wxFileDialog d(parent, message, dir, file, wildcard, style);
  // The filters are description|pattern pairs.
  const wxArrayString parts = wxSplit(wildcard, '|', '\0');
  // Patterns sit at the odd positions. In "A|*.a|B|*.b" the pattern *.b is part 3, and 3 / 2 gives
  // filter index 1. Without a match the toolkit's first filter stays.
  for (size_t i = 1; i < parts.size(); i += 2)
    if (parts[i] == default_pattern) {
      d.SetFilterIndex(static_cast<int>(i / 2));
      break;
    }
  if (d.ShowModal() != wxID_OK) return false;
  if (style & wxFD_MULTIPLE)
    d.GetPaths(*paths);
  else
    paths->Add(d.GetPath());
  return !paths->empty() && !(*paths)[0].empty();
}

void end_dialog(wxDialog& dialog, int code) {
  // EndModal may only be called on a dialog that runs modally, so the other case stores the code
  // and hides the window.
  if (dialog.IsModal()) {
    dialog.EndModal(code);
    return;
  }
  dialog.SetReturnCode(code);
  dialog.Hide();
}
