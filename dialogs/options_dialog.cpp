/*
 * Shows the catalogue's processing options on two tabs and writes them back on OK. The constructor
 * fills the controls from the store; after that the controls alone hold the edits, and the store
 * stays as it was until OK. The slider has no stored value of its own: moving it rewrites the
 * read-only order text, and that text is what OK reads. The list choices are stored as plain
 * positions, so the order of their items is part of the stored format.
 */
#include "dialogs/options_dialog.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

#include "catalog/func_options.h"
#include "catalog/func_store.h"
#include "dialogs/dialog_common.h"

namespace {
constexpr int kInterpolType = 101, kInterpolOrder = 104, kSliderOrder = 5110, kFourType = 5106, kFourWin = 5109;
// Position of "Lagrange" in the interpolation list below; the two must change together.
constexpr int kLagrange = 1;

wxChoice* labelled_choice(wxWindow* page, wxSizer* sizer, const char* label, int id, const wxArrayString& items,
                          const char* name) {
  sizer->Add(new wxStaticText(page, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  auto* c = new wxChoice(page, id, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator, name);
  sizer->Add(c, 0, wxEXPAND | wxALL, 10);
  return c;
}

// A stored index shown in a choice; one outside the list selects nothing.
void show_index(wxChoice* c, int index) {
  // Passing an index beyond the list to SetSelection is an error in the toolkit, so a stored value
  // is checked first.
  c->SetSelection(index >= 0 && index < static_cast<int>(c->GetCount()) ? index : wxNOT_FOUND);
}
}  // namespace

// Positions 0, 1, 2, 3 give the orders 1, 3, 5, 7.
int order_of_slider(int position) { return 2 * position + 1; }

// An order that no position stands for gets a nearby one: 4 gives 3 / 2 = 1, the place of order 3,
// and 9 gives 4, clamped to 3.
int slider_of_order(int order) { return std::clamp((order - 1) / 2, 0, 3); }

CTovOptDialog::CTovOptDialog(wxWindow* parent, CTovFuncStore& store)
    : wxDialog(parent, wxID_ANY, "Option", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX,
               "optionDialog"),
      store_(store) {
  CTovFuncOptions o;
  store_.GetOptions(&o);
  tabs_ = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");

  auto* interpolation = new wxPanel(tabs_, kTabInterpolation);
  auto* is = new wxBoxSizer(wxVERTICAL);
  interpolType_ = labelled_choice(interpolation, is, "Interpolation type", kInterpolType,
                                  choice_items({"Linear", "Lagrange", "Resample", "Spline"}), "interpolType");
  is->Add(new wxStaticText(interpolation, wxID_ANY, "Interpolation order"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // Shows the stored order itself, not the slider's reading of it. A stored 4 appears as 4 with
  // the slider at 1, and OK keeps the 4 unless the slider is moved.
  interpolOrder_ = new wxTextCtrl(interpolation, kInterpolOrder, wxString::Format("%d", o.InterpolationOrder),
                                  wxDefaultPosition, wxSize(50, -1), wxTE_READONLY, wxDefaultValidator,
                                  "interpolOrder");
  sliderOrder_ = new wxSlider(interpolation, kSliderOrder, slider_of_order(o.InterpolationOrder), 0, 3,
                              wxDefaultPosition, wxSize(160, -1), wxSL_HORIZONTAL, wxDefaultValidator,
                              "sliderOrder");
  row->Add(interpolOrder_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  row->Add(sliderOrder_, 1, wxALIGN_CENTER_VERTICAL);
  is->Add(row, 0, wxEXPAND | wxALL, 10);
  interpolation->SetSizer(is);
  show_index(interpolType_, o.InterpolationType);
  // Set by hand here because selecting an item in code sends no choice event, so OnType does not
  // run for the initial value.
  sliderOrder_->Enable(o.InterpolationType == kLagrange);

  auto* fourier = new wxPanel(tabs_, kTabFourier);
  auto* fs = new wxBoxSizer(wxVERTICAL);
  fourType_ = labelled_choice(fourier, fs, "Type of Fast Fourier Transform", kFourType,
                              choice_items({"Mixed Radix", "Cooley-Tukey", "Radix 2"}), "fourType");
  fourWin_ = labelled_choice(
      fourier, fs, "Window type", kFourWin,
      choice_items({"Barlett", "Blackman", "Boxcar", "Hamming", "Hanning", "Kaiser", "Parzen", "Potter", "Welch"}),
      "fourWin");
  fourier->SetSizer(fs);
  show_index(fourType_, o.FftType);
  show_index(fourWin_, o.WindowType);

  tabs_->AddPage(interpolation, "Interpolation");
  // The last argument makes Fourier the page shown first, although it is the second tab.
  tabs_->AddPage(fourier, "Fourier", true);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(tabs_, 1, wxEXPAND | wxALL, 5);
  top->Add(ok_cancel_row(this, "Ok"), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  // The fitted size may be smaller than wanted on some platforms; each dimension is raised
  // separately and never reduced.
  SetSize(wxSize(std::max(GetSize().x, 320), std::max(GetSize().y, 325)));

  bind_ok_cancel(this);
  Bind(wxEVT_BUTTON, &CTovOptDialog::OnOk, this, kDialogOk);
  Bind(wxEVT_CHOICE, &CTovOptDialog::OnType, this, kInterpolType);
  Bind(wxEVT_SLIDER, &CTovOptDialog::OnSlider, this, kSliderOrder);
  Centre(wxBOTH);
}

void CTovOptDialog::OnType(wxCommandEvent&) { sliderOrder_->Enable(interpolType_->GetSelection() == kLagrange); }

void CTovOptDialog::OnSlider(wxCommandEvent&) {
  // ChangeValue, unlike SetValue, sends no text event.
  interpolOrder_->ChangeValue(wxString::Format("%d", order_of_slider(sliderOrder_->GetValue())));
}

void CTovOptDialog::OnOk(wxCommandEvent&) {
  CTovFuncOptions o;
  // Starts from the options now in the store, so a field without a control here, or with nothing
  // selected, is written back unchanged.
  store_.GetOptions(&o);
  // A choice showing nothing keeps the option in force.
  auto take = [](wxChoice* c, int16_t* value) {
    if (c->GetSelection() != wxNOT_FOUND) *value = static_cast<int16_t>(c->GetSelection());
  };
  take(interpolType_, &o.InterpolationType);
  int order = 0;
  // Text that does not begin with a number leaves the stored order alone.
  if (std::sscanf(to_bytes(interpolOrder_->GetValue()).c_str(), "%d", &order) == 1)
    o.InterpolationOrder = static_cast<int16_t>(order);
  take(fourType_, &o.FftType);
  take(fourWin_, &o.WindowType);
  // The store is updated before the dialog ends, so a caller that sees the OK code finds the new
  // options in force.
  store_.SetOptions(o);
  end_dialog(this, kDialogOk);
}
