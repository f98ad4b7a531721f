#include "app/signal_chooser.h"

#include <wx/button.h>

#include <cstdio>

#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

wxString from_bytes(const std::string& s) {
  wxString w = wxString::FromUTF8(s);
  return w.empty() && !s.empty() ? wxString::From8BitData(s.data(), s.size()) : w;
}

}  // namespace

CTovSigDialog::CTovSigDialog(wxWindow* parent, CTovSignalBar* bar, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, id, title, pos, size, wxDEFAULT_DIALOG_STYLE), bar_(bar) {
  const wxSize client = GetClientSize();
  const int w = client.x, h = client.y;
  new wxButton(this, kOk, "OK", wxPoint(w - 180, h - 30), wxSize(70, 25));
  new wxButton(this, kCancel, "Cancel", wxPoint(w - 90, h - 30), wxSize(70, 25));
  count_text_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(5, 5), wxSize(w - 10, 20), wxTE_READONLY);
  list_ = new wxListBox(this, kList, wxPoint(5, 35), wxSize(w - 10, h - 100), 0, nullptr, wxLB_MULTIPLE);
  std::vector<std::string> lines;
  std::vector<int16_t> orders;
  bar_->GetLineText(lines, orders);
  for (const std::string& line : lines) list_->Append(from_bytes(line));
  remembered_.assign(lines.size(), 0);
  for (size_t i = 0; i < orders.size(); ++i)
    if (orders[i] > 0) {
      list_->SetSelection(static_cast<int>(i));
      remembered_[i] = 1;
      ++selected_count_;
    }
  ShowCount();
  info_ = new wxStaticText(this, kInfo, wxEmptyString, wxPoint(5, h - 60), wxSize(w - 10, 30));
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kOk); }, kOk);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kCancel); }, kCancel);
  Bind(wxEVT_LISTBOX, &CTovSigDialog::OnSelect, this, kList);
  SetEscapeId(kCancel);
  SetAffirmativeId(kOk);
  ready_ = true;
  if (pos == wxDefaultPosition) Centre();
}

void CTovSigDialog::ShowCount() {
  char text[64];
  std::snprintf(text, sizeof text, "You have selected %d signals", selected_count_);
  count_text_->SetValue(text);
}

void CTovSigDialog::ReadBar() {
  std::vector<std::string> lines;
  std::vector<int16_t> orders;
  bar_->GetLineText(lines, orders);
  const unsigned n = std::min<unsigned>(list_->GetCount(), static_cast<unsigned>(lines.size()));
  for (unsigned i = 0; i < n; ++i) {
    const bool selected = orders[i] > 0;
    const wxString line = from_bytes(lines[i]);
    if (list_->GetString(i) != line) list_->SetString(i, line);
    // Rewriting a line may drop its selection: the bar's state is what counts.
    if (list_->IsSelected(static_cast<int>(i)) != selected) {
      if (selected) list_->SetSelection(static_cast<int>(i));
      else list_->Deselect(static_cast<int>(i));
    }
    remembered_[i] = selected ? 1 : 0;
  }
}

void CTovSigDialog::SyncSelection() {
  if (!ready_) return;
  const unsigned n = std::min<unsigned>(list_->GetCount(), static_cast<unsigned>(remembered_.size()));
  int newly_selected = -1;
  int count = 0;
  // Deselections first, then selections in list order: a single click thus
  // gives the click order, a range gives list order.
  for (int pass = 0; pass < 2; ++pass)
    for (unsigned i = 0; i < n; ++i) {
      const bool now = list_->IsSelected(static_cast<int>(i));
      const bool was = remembered_[i] != 0;
      if (now == was || now != (pass == 1)) continue;
      CTovSignal* sig = bar_->GetSignal(static_cast<int16_t>(i));
      if (!sig) continue;
      bar_->SelectSignal(sig->GetSerial());
      if (now && newly_selected < 0) newly_selected = static_cast<int>(i);
    }
  ReadBar();
  for (unsigned i = 0; i < n; ++i) count += remembered_[i];
  selected_count_ = count;
  ShowCount();
  if (newly_selected >= 0) {
    if (CTovSignal* sig = bar_->GetSignal(static_cast<int16_t>(newly_selected))) {
      double lower = 0.0, upper = 0.0;
      sig->GetYRange(lower, upper);
      char text[160];
      std::snprintf(text, sizeof text, "Size: %ld , Min: %g, Max: %g, Dim: %i", static_cast<long>(sig->GetSize()),
                    lower, upper, static_cast<int>(sig->Dim));
      info_->SetLabel(text);
    }
  }
}

void CTovSigDialog::OnSelect(wxCommandEvent&) { SyncSelection(); }
