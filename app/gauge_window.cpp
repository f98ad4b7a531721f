#include "app/gauge_window.h"

#include <wx/panel.h>
#include <wx/stattext.h>

#include "dialogs/modal_hooks.h"

namespace {
constexpr int kPulseMilliseconds = 250;
}  // namespace

CTovGaugeWin::CTovGaugeWin(wxWindow* parent)
    : wxFrame(parent, kId, "Halvarind thread window", wxPoint(10, 10), wxSize(300, 200),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame"),
      pulseTimer_(this) {
  auto* panel = new wxPanel(this);
  // The columns are 80 and 200 pixels wide: a small font keeps the
  // headings and the function names inside them.
  panel->SetFont(wxFont(wxFontInfo(8)));
  new wxStaticText(panel, wxID_ANY, "Click to abort", wxPoint(2, 5), wxSize(80, 20));
  new wxStaticText(panel, wxID_ANY, "Processbar", wxPoint(90, 5), wxSize(100, 20));
  for (int row = 0; row < CTovGaugeRows::kRows; ++row) {
    const int y = 30 * row + 25;
    buttons_[row] = new wxButton(panel, kFirstButton + row, "", wxPoint(2, y), wxSize(80, 25));
    gauges_[row] = new wxGauge(panel, wxID_ANY, 100, wxPoint(90, y), wxSize(200, 25));
    buttons_[row]->Hide();
    gauges_[row]->Hide();
  }
  Bind(wxEVT_BUTTON, &CTovGaugeWin::OnAbort, this, kFirstButton, kFirstButton + CTovGaugeRows::kRows - 1);
  Bind(wxEVT_CLOSE_WINDOW, &CTovGaugeWin::OnClose, this);
  Bind(wxEVT_TIMER, &CTovGaugeWin::OnPulseTimer, this);
  gauge_set_view(this);
}

CTovGaugeWin::~CTovGaugeWin() { gauge_set_view(nullptr); }

void CTovGaugeWin::ShowWindow(bool show) {
  if (show) {
    // Room for the rows in use and the headings.
    int rows = 0;
    for (int row = 0; row < CTovGaugeRows::kRows; ++row) rows += buttons_[row]->IsShown() ? 1 : 0;
    const int height = 30 * (rows < 4 ? 4 : rows + 1) + 25;
    if (GetClientSize().y < height) SetClientSize(300, height);
  }
  Show(show);
  if (show && !pulseTimer_.IsRunning()) pulseTimer_.Start(kPulseMilliseconds);
  if (!show) pulseTimer_.Stop();
}

void CTovGaugeWin::ShowRow(int row, bool show) {
  if (row < 0 || row >= CTovGaugeRows::kRows) return;
  // A row shown anew starts at its value, not pulsing.
  shown_[row] = -1;
  pulsing_[row] = false;
  buttons_[row]->Show(show);
  gauges_[row]->Show(show);
}

void CTovGaugeWin::SetLabel(int row, const std::string& label) {
  if (row < 0 || row >= CTovGaugeRows::kRows) return;
  buttons_[row]->SetLabel(wxString::FromUTF8(label));
}

void CTovGaugeWin::SetGauge(int row, int value) {
  if (row < 0 || row >= CTovGaugeRows::kRows) return;
  value = value < 0 ? 0 : value > 100 ? 100 : value;
  // The same value again leaves a pulsing gauge pulsing.
  if (value == shown_[row] && pulsing_[row]) return;
  if (value != shown_[row]) shownSince_[row] = wxGetLocalTimeMillis();
  shown_[row] = value;
  pulsing_[row] = false;
  gauges_[row]->SetValue(value);
}

// A computation heard from within the last second whose percentage stood
// still for a second pulses its gauge, so the bar moves while it works; one
// that went silent shows its percentage again.
void CTovGaugeWin::OnPulseTimer(wxTimerEvent&) {
  const wxLongLong now = wxGetLocalTimeMillis();
  const int16_t rows = gauge_rows_in_use();
  for (int16_t row = 0; row < rows && row < CTovGaugeRows::kRows; ++row) {
    const double silence = gauge_row_silence(row);
    const bool heard = silence >= 0.0 && silence < 1.0;
    if (heard && shown_[row] >= 0 && now - shownSince_[row] >= 1000) {
      gauges_[row]->Pulse();
      pulsing_[row] = true;
    } else if (!heard && pulsing_[row]) {
      pulsing_[row] = false;
      gauges_[row]->SetValue(shown_[row]);
    }
  }
}

void CTovGaugeWin::OnAbort(wxCommandEvent& event) {
  gauge_abort_row(static_cast<int16_t>(event.GetId() - kFirstButton));
}

// Without running bars the window only hides, until the application
// closes. With bars, the close box offers to abort them all; their rows go
// (and the window hides) as the computations end.
void CTovGaugeWin::OnClose(wxCloseEvent& event) {
  if (!closing_ && event.CanVeto()) {
    event.Veto();
    const int16_t rows = gauge_rows_in_use();
    if (rows == 0) {
      Hide();
    } else if (ask_ok_cancel(this, "Abort the running computations ?", "Halvarind thread window")) {
      for (int16_t row = 0; row < rows; ++row) gauge_abort_row(row);
    }
    return;
  }
  gauge_set_view(nullptr);
  Destroy();
}
