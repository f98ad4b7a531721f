/*
 * Keeps a multiple-selection list and the signal bar's selection in step. The constructor fills
 * the list from the bar; after that, each selection event runs SyncSelection, which compares the
 * list with remembered_, passes the differences to the bar and reads the result back through
 * ReadBar. The bar has the last word, and list row i must stand for the bar's signal i. Cancel
 * just ends the dialog and does not undo changes already made in the bar.
 */
#include "app/signal_chooser.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdio>

#include "dialogs/modal_hooks.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

// FromUTF8 yields an empty string for bytes that are not valid UTF-8; these are then taken as
// 8-bit text so that the line does not come out blank.
wxString from_bytes(const std::string& s) {
  wxString w = wxString::FromUTF8(s);
  return w.empty() && !s.empty() ? wxString::From8BitData(s.data(), s.size()) : w;
}

}  // namespace

CTovSigDialog::CTovSigDialog(wxWindow* parent, CTovSignalBar* bar, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, id, title, pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER), bar_(bar) {
  // The size asked for is the least the dialog takes; the sizers make it
  // larger when the texts or buttons need more room.
  const int w = std::max(size.x, 200), h = std::max(size.y, 200);
  count_text_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                               wxDefaultValidator, "count");
  // A request for 150 by 150 is raised to 200 by 200, which gives the list 190 by 100.
  // SetSizerAndFit later makes the fitted size the minimum.
  list_ = new wxListBox(this, kList, wxDefaultPosition, wxSize(w - 10, h - 100), 0, nullptr, wxLB_MULTIPLE,
                        wxDefaultValidator, "signals");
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
  // Two lines of room, so that the signal information never changes the layout.
  info_ = new wxStaticText(this, kInfo, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE, "info");
  info_->SetMinSize(wxSize(-1, 2 * GetCharHeight() + 4));
  auto* ok = new wxButton(this, kOk, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ok");
  auto* cancel = new wxButton(this, kCancel, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "cancel");
  ok->SetDefault();

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(ok, 0, wxRIGHT, 10);
  buttons->Add(cancel, 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(count_text_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  top->Add(list_, 1, wxEXPAND | wxALL, 5);
  top->Add(info_, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { end_dialog(*this, kOk); }, kOk);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { end_dialog(*this, kCancel); }, kCancel);
  // The close box counts as Cancel.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { end_dialog(*this, kCancel); });
  Bind(wxEVT_LISTBOX, &CTovSigDialog::OnSelect, this, kList);
  // The list would keep Enter for itself: Enter confirms, as in every dialog.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // HasModifiers looks at Ctrl and Alt but not Shift, so Shift+Enter confirms too. The hook sees
    // the key before the focused control, so Enter confirms even while Cancel has the focus.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasModifiers())
      end_dialog(*this, kOk);
    else
      event.Skip();
  });
  SetEscapeId(kCancel);
  SetAffirmativeId(kOk);
  // Until this is set, SyncSelection returns at once.
  ready_ = true;
  if (GetParent())
    CentreOnParent(wxBOTH);
  else
    CentreOnScreen(wxBOTH);
  list_->SetFocus();
}

void CTovSigDialog::ShowCount() {
  char text[64];
  std::snprintf(text, sizeof text, "You have selected %d signals", selected_count_);
  count_text_->SetValue(text);
}

// Refreshes all rows, since one click can change the marks in other lines. Selecting rows from
// code sends no list event, so this does not call SyncSelection again.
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

// Turns the list's new state into toggles on the bar. If remembered_ is {1, 0, 0} and the list now
// shows {0, 1, 1}, pass 0 toggles row 0 off and pass 1 toggles rows 1 and 2 on, leaving a count of
// 2 and the information of row 1.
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
      // A row without a signal is passed over; ReadBar then sets it back to what the bar reports.
      if (!sig) continue;
      bar_->SelectSignal(sig->GetSerial());
      if (now && newly_selected < 0) newly_selected = static_cast<int>(i);
    }
  // Must come before the count, which adds up the states ReadBar has just stored.
  ReadBar();
  for (unsigned i = 0; i < n; ++i) count += remembered_[i];
  selected_count_ = count;
  ShowCount();
  // Describes the first newly selected row; when rows were only deselected, the earlier text
  // stays.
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
