// The "ASCII import filter" dialog (d_impasc): separators, decimal
// character, one channel or one column, and the signal type with which
// plain number columns are read, over a preview of the file's first lines.
//
// Named controls: chiTab, chiSpace, chiComma, chiSemicolon, chiOther (check
// boxes), textiOther (the other separator), chiDimOne ("Create only one
// channel"), chiTrComma (the decimal choice, "Point" then "Comma": the entry
// shown is the one stored), chiColumn and textiColumn (one column),
// choiceStype (signal type) and textiprev (the preview).
#pragma once

#include <wx/dialog.h>

#include <string>

#include "signal/frame_services.h"

class CTovAsciiImportDialog : public wxDialog {
 public:
  static constexpr int kPreviewLines = 100;
  static constexpr int kPreviewLineLength = 999;

  explicit CTovAsciiImportDialog(wxWindow* parent);

  // The preview: the first 100 lines of the file (each cut to 999
  // characters); empty when it cannot be opened.
  void ShowPreview(const std::string& file);
  // Sets the controls from the settings.
  void Load(const CTovAsciiImport& settings);
  // Stores the controls into the settings: a column field without a number
  // keeps the previous column, a column below 2 becomes 1; the other
  // separator is the field's first character (none when empty).
  void Store(CTovAsciiImport* settings) const;

 private:
  void OnButton(wxCommandEvent& event);
};

// Shows the dialog over the preview of file (none when empty); on OK stores
// it into settings and returns true, on Cancel leaves them and returns false.
bool show_ascii_import_dialog(wxWindow* parent, const std::string& file, CTovAsciiImport* settings);
