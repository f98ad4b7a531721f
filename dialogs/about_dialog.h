// CTovAboutDialog: the about box of the Help menus: the program's logo, the
// product and version with the libraries it is built on, and the authors.
// OK (5100) and the close box end it.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class CTovAboutDialog : public wxDialog {
 public:
  explicit CTovAboutDialog(wxWindow* parent);

  // The built-in 270 x 60 logo.
  static wxBitmap Logo();
  // The text under the logo: product, version, contact and credits.
  static wxString InfoText();

 private:
  void OnOk(wxCommandEvent& event);
};
