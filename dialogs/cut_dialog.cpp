/*
 * Lets the user choose the range of samples to keep, in two index fields and two value fields that
 * describe the same ends. Enter runs EnterIn, which converts the edited field into its partner,
 * normalises the range, then updates the size and the preview. OnOk reads the index fields again
 * into range_, where First and Last find the result. The signal is held by reference and supplies
 * Shift, Scale and the sample count throughout.
 */
#include "dialogs/cut_dialog.h"

#include <wx/sizer.h>
#include <wx/valtext.h>

#include "dialogs/dialog_common.h"
#include "dialogs/signal_preview.h"
#include "signal/listed_signal.h"

namespace {
constexpr int kPreviewWidth = 370, kPreviewHeight = 230;
const char* const kLabels[4] = {"From index", "To index", "From value", "To value"};
const char* const kNames[4] = {"fromIndex", "toIndex", "fromValue", "toValue"};
}  // namespace

CTovCutDialog::CTovCutDialog(wxWindow* parent, const CTovSignal& signal)
    : wxDialog(parent, wxID_ANY, "Cut out", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX,
               "cutDialog"),
      signal_(signal) {
  const int32_t n = signal.GetSize();
  // initial_ keeps the full range as the fallback for index fields that cannot be read; range_
  // holds the same until OK.
  initial_ = range_ = CTovCutRange{0, n - 1};

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, from_bytes(signal.GetTitle()), wxDefaultPosition, wxDefaultSize, 0,
                            "title"),
           0, wxLEFT | wxRIGHT | wxTOP, 15);
  preview_ = new CTovSignalPreview(this, signal, wxSize(kPreviewWidth, kPreviewHeight), "preview");
  top->Add(preview_, 0, wxALL, 15);

  auto* grid = new wxFlexGridSizer(2, 5, 10);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, "Size :"), 0, wxALIGN_CENTER_VERTICAL);
  size_ = new wxStaticText(this, wxID_ANY, from_bytes(index_text(n)), wxDefaultPosition, wxDefaultSize, 0,
                           "sizeLabel");
  grid->Add(size_, 0, wxALIGN_CENTER_VERTICAL);
  const std::string initial[4] = {index_text(0), index_text(n - 1), value_text(signal.Shift),
                                  value_text(cut_value_of(n - 1, signal.Shift, signal.Scale))};
  // Each field gets its own copy of this validator. It filters single characters, so text such as
  // "1-e" can still be typed and has to get through the parsers.
  wxTextValidator numbers(wxFILTER_INCLUDE_CHAR_LIST);
  numbers.SetCharIncludes("0123456789.-+eE");
  for (int k = 0; k < 4; ++k) {
    grid->Add(new wxStaticText(this, wxID_ANY, kLabels[k]), 0, wxALIGN_CENTER_VERTICAL);
    // The ids run on from kFromIndex in the order of kNames, which Field relies on. Without
    // wxTE_PROCESS_ENTER, Enter would press the default OK button instead of reaching OnEnter.
    fields_[k] = new wxTextCtrl(this, kFromIndex + k, from_bytes(initial[k]), wxDefaultPosition, wxSize(250, -1),
                                wxTE_PROCESS_ENTER, numbers, kNames[k]);
    grid->Add(fields_[k], 1, wxEXPAND);
  }
  top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 15);
  top->Add(ok_cancel_row(this), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);

  bind_ok_cancel(this);
  Bind(wxEVT_BUTTON, &CTovCutDialog::OnOk, this, kDialogOk);
  Bind(wxEVT_TEXT_ENTER, &CTovCutDialog::OnEnter, this, kFromIndex, kToValue);
  Centre(wxBOTH);
}

// read_cut_index leaves i alone when the text does not begin with a number, so the fallback comes
// back.
int32_t CTovCutDialog::ReadIndex(int id, int32_t fallback) const {
  int32_t i = fallback;
  read_cut_index(to_bytes(Field(id)->GetValue()), &i);
  return i;
}

void CTovCutDialog::OnOk(wxCommandEvent&) {
  range_.first = ReadIndex(kFromIndex, initial_.first);
  range_.last = ReadIndex(kToIndex, initial_.last);
  end_dialog(this, kDialogOk);
}

void CTovCutDialog::OnEnter(wxCommandEvent& event) { EnterIn(event.GetId()); }

// ChangeValue, unlike SetValue, sends no text event, so rewriting the fields triggers no handlers.
void CTovCutDialog::ShowRange(const CTovCutRange& r) {
  Field(kFromIndex)->ChangeValue(from_bytes(index_text(r.first)));
  Field(kToIndex)->ChangeValue(from_bytes(index_text(r.last)));
  Field(kFromValue)->ChangeValue(from_bytes(value_text(cut_value_of(r.first, signal_.Shift, signal_.Scale))));
  Field(kToValue)->ChangeValue(from_bytes(value_text(cut_value_of(r.last, signal_.Shift, signal_.Scale))));
}

void CTovCutDialog::EnterIn(int id) {
  // Field subtracts kFromIndex and indexes a four-element array, so other ids must stop here.
  if (id < kFromIndex || id > kToValue) return;
  // 1. The partner field of the one edited.
  const bool isIndex = id == kFromIndex || id == kToIndex;
  // Index and value ids lie two apart: 100 pairs with 102, and 101 with 103.
  const int partner = isIndex ? id + 2 : id - 2;
  if (isIndex) {
    int32_t i = 0;
    if (read_cut_index(to_bytes(Field(id)->GetValue()), &i))
      Field(partner)->ChangeValue(from_bytes(value_text(cut_value_of(i, signal_.Shift, signal_.Scale))));
  } else {
    double v = 0;
    int32_t i = 0;
    // If either step fails, the partner keeps its old text.
    if (read_cut_value(to_bytes(Field(id)->GetValue()), &v) && cut_index_of(v, signal_.Shift, signal_.Scale, &i))
      Field(partner)->ChangeValue(from_bytes(index_text(i)));
  }
  // 2. The range rules; every field is rewritten when one applied.
  CTovCutRange r{ReadIndex(kFromIndex, initial_.first), ReadIndex(kToIndex, initial_.last)};
  // When no rule applied, the typed text stays: with Shift 0 and Scale 1, a value of 3.7 gives
  // index 3 but still reads 3.7.
  if (normalise_cut_range(&r, signal_.GetSize())) ShowRange(r);
  // 3. The size, 4. the x window shown.
  size_->SetLabel(from_bytes(index_text(static_cast<int32_t>(int64_t{r.last} - r.first + 1))));
  // The value fields include Shift, while the preview window is given without it, hence the
  // subtraction. Unless both fields can be read, the window stays as it was.
  double from = 0, to = 0;
  if (read_cut_value(to_bytes(Field(kFromValue)->GetValue()), &from) &&
      read_cut_value(to_bytes(Field(kToValue)->GetValue()), &to))
    preview_->SetWindowX(static_cast<float>(from) - signal_.Shift, static_cast<float>(to) - signal_.Shift);
}
