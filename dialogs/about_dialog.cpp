/*
 * Builds the about box from a logo painted at run time, a read-only text of product and library
 * versions, the authors and one OK button. Logo and InfoText are static and use no dialog state;
 * the constructor puts their results into child controls. OK, Escape and the close box all pass
 * 5100 to end_dialog, so the way of closing makes no difference to the result.
 */
#include "dialogs/about_dialog.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>

#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"

namespace {

constexpr const char* kVersion = "2.0-7";
constexpr const char* kAuthors =
    "The Halvarind developers\n"
    "Signal processing, models and nonlinear dynamics\n"
    "Macro language and application shell\n";

}  // namespace

wxBitmap CTovAboutDialog::Logo() {
  const int w = 270, h = 60;
  wxBitmap bitmap(w, h);
  wxMemoryDC dc(bitmap);
  // A deep-blue band, lighter to the right, with a damped oscillation over it.
  for (int x = 0; x < w; ++x) {
    // c runs from 40 at the left to 99 at the right, so the blue part 110 + c peaks at 209 and
    // each component fits an unsigned char.
    const int c = 40 + 60 * x / w;
    dc.SetPen(wxPen(wxColour(static_cast<unsigned char>(c / 2), static_cast<unsigned char>(c),
                             static_cast<unsigned char>(110 + c))));
    dc.DrawLine(x, 0, x, h);
  }
  dc.SetPen(wxPen(wxColour(255, 190, 60), 2));
  wxPoint last(0, h / 2);
  for (int x = 1; x < w; ++x) {
    const double t = x / static_cast<double>(w);
    // Subtracted because y grows downward. The swing of at most 22 stays inside the 30 pixels on
    // either side of the middle, and fades to about 2 at the right edge after nine periods.
    const wxPoint p(x, h / 2 - static_cast<int>(22 * std::exp(-2.5 * t) * std::sin(2 * M_PI * 9 * t)));
    // Joining each point to the previous one keeps the curve unbroken where it is steep.
    dc.DrawLine(last, p);
    last = p;
  }
  wxFont font(wxFontInfo(22).Bold().Family(wxFONTFAMILY_SWISS));
  dc.SetFont(font);
  dc.SetTextForeground(*wxWHITE);
  // Measured after SetFont, since the extent depends on the selected font; the name is then set 12
  // pixels from the right edge and centred in height.
  const wxSize text = dc.GetTextExtent("Halvarind");
  dc.DrawText("Halvarind", w - text.x - 12, (h - text.y) / 2);
  // The bitmap has to be released from the drawing context before other code uses it.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// The wxWidgets version is the one compiled against, while the GTK numbers are asked for at run
// time.
wxString CTovAboutDialog::InfoText() {
  wxString text;
  text << "Halvarind " << kVersion << "\n"
       << "A workbench for the analysis of measured signals and time series.\n\n"
       << "Contact: the Halvarind developers\n"
       << "----------------------------------------------------\n"
       << "GUI libraries used:\n\n"
       << wxVERSION_STRING << " (wxWidgets licence): the application framework, dialogs, "
       << "drawing, printing and the HTML help.\n\n"
       << "GTK " << wxPlatformInfo::Get().GetToolkitMajorVersion() << "."
       << wxPlatformInfo::Get().GetToolkitMinorVersion()
       << " (GNU LGPL): the toolkit under the windows of the program.\n";
  return text;
}

CTovAboutDialog::CTovAboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About", wxPoint(0, 0), wxSize(480, 430), wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU,
               "about") {
  auto* logo = new wxStaticBitmap(this, wxID_ANY, Logo(), wxDefaultPosition, wxSize(270, 60), 0, "logo");
  auto* info = new wxTextCtrl(this, wxID_ANY, InfoText(), wxDefaultPosition, wxSize(450, 215),
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP, wxDefaultValidator, "info");
  auto* heading = new wxStaticText(this, wxID_ANY, "Authors:", wxDefaultPosition, wxDefaultSize, 0, "authors_label");
  auto* authors = new wxTextCtrl(this, wxID_ANY, kAuthors, wxDefaultPosition, wxSize(450, 80),
                                 wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "authors");
  auto* ok = new wxButton(this, 5100, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ok");
  ok->SetDefault();
  SetAffirmativeId(5100);
  // With the same id as the affirmative button, Escape acts like a press of OK.
  SetEscapeId(5100);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(logo, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 10);
  top->Add(info, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(heading, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(authors, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
  // Set before SetSizerAndFit, which takes the window's size and minimum from the sizer.
  top->SetMinSize(wxSize(480, 430));
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, &CTovAboutDialog::OnOk, this, 5100);
  // The close box ends it as OK does.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { end_dialog(*this, 5100); });
  // Comes after the fit, when the final size is known.
  centre_dialog(this);
}

void CTovAboutDialog::OnOk(wxCommandEvent&) { end_dialog(*this, 5100); }
