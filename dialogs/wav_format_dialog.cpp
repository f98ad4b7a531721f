/*
 * Puts a title, a rate and three radio buttons into a modal dialog and hands back the rate of the
 * selected button. ask_wav_format builds the dialog, runs it to its end and then reads Rate, so
 * the caller gets a rate however it was closed. The button index is the link between the box and
 * the rate table.
 */
#include "dialogs/wav_format_dialog.h"

#include "dialogs/modal_hooks.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/dialog_common.h"
#include "dialogs/cut_range.h"

namespace {
// Same order as the button texts in the constructor: index 1 has to mean 22050 in both.
constexpr int32_t kRates[3] = {11025, 22050, 44100};
}  // namespace

CTovWavFormatDialog::CTovWavFormatDialog(wxWindow* parent, double rate, int32_t preset, const std::string& title)
    : wxDialog(parent, wxID_ANY, "WAV - format", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX,
               "wavFormatDialog") {
  auto* grid = new wxFlexGridSizer(2, 5, 10);
  grid->Add(new wxStaticText(this, wxID_ANY, "Title : "));
  grid->Add(new wxStaticText(this, wxID_ANY, from_bytes(title), wxDefaultPosition, wxDefaultSize, 0,
                             "stattxttitle"));
  grid->Add(new wxStaticText(this, wxID_ANY, "Scale : "));
  grid->Add(new wxStaticText(this, wxID_ANY, from_bytes(value_text(rate)), wxDefaultPosition, wxDefaultSize, 0,
                             "stattxtscale"));
  const wxString choices[3] = {"11025", "22050", "44100"};
  rates_ = new wxRadioBox(this, wxID_ANY, "Sampling rate [Hz]", wxDefaultPosition, wxDefaultSize, 3, choices, 1,
                          wxRA_SPECIFY_COLS, wxDefaultValidator, "rdboxsps");
  // A preset that is not in the table leaves the radio box at its own initial selection.
  for (int k = 0; k < 3; ++k)
    if (kRates[k] == preset) rates_->SetSelection(k);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxALL, 15);
  top->Add(rates_, 0, wxEXPAND | wxLEFT | wxRIGHT, 15);
  top->Add(ok_cancel_row(this, "Ok", false), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  // OK and the close box both end the dialog; the selection counts either way.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { end_dialog(this, kDialogOk); }, kDialogOk);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { end_dialog(this, kDialogOk); });
  // Escape is routed to the Ok button, so it ends the dialog with the same result.
  SetEscapeId(kDialogOk);
  Centre(wxBOTH);
}

int32_t CTovWavFormatDialog::Rate() const {
  // With nothing selected GetSelection gives -1; the range test then yields 44100 instead of
  // reading outside the table.
  const int k = rates_->GetSelection();
  return k >= 0 && k < 3 ? kRates[k] : kRates[2];
}

int32_t ask_wav_format(wxWindow* parent, double rate, int32_t preset, const std::string& title) {
  CTovWavFormatDialog d(parent, rate, preset, title);
  show_modal(d);
  return d.Rate();
}
