#include "app/gauge_window.h"

#include <wx/sizer.h>

CTovGaugeWin::CTovGaugeWin(wxWindow* parent)
    : wxFrame(parent, 3013, "Progress", wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW) {
  auto* sizer = new wxFlexGridSizer(2, wxSize(6, 4));
  sizer->AddGrowableCol(1);
  for (int row = 0; row < CTovGaugeRows::kRows; ++row) {
    buttons_[row] = new wxButton(this, wxID_ANY, "Click to abort");
    gauges_[row] = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(200, -1));
    buttons_[row]->Bind(wxEVT_BUTTON, [row](wxCommandEvent&) { gauge_abort_row(static_cast<int16_t>(row)); });
    sizer->Add(buttons_[row], 0, wxALL, 2);
    sizer->Add(gauges_[row], 1, wxALL | wxEXPAND, 2);
    buttons_[row]->Hide();
    gauges_[row]->Hide();
  }
  SetSizerAndFit(sizer);
  Bind(wxEVT_CLOSE_WINDOW, &CTovGaugeWin::OnClose, this);
  gauge_set_view(this);
}

CTovGaugeWin::~CTovGaugeWin() { gauge_set_view(nullptr); }

void CTovGaugeWin::ShowWindow(bool show) {
  Layout();
  Fit();
  Show(show);
}

void CTovGaugeWin::ShowRow(int row, bool show) {
  if (row < 0 || row >= CTovGaugeRows::kRows) return;
  buttons_[row]->Show(show);
  gauges_[row]->Show(show);
}

void CTovGaugeWin::SetLabel(int row, const std::string& label) {
  if (row < 0 || row >= CTovGaugeRows::kRows) return;
  buttons_[row]->SetLabel(wxString::FromUTF8("Click to abort " + label));
}

void CTovGaugeWin::SetGauge(int row, int value) {
  if (row < 0 || row >= CTovGaugeRows::kRows) return;
  gauges_[row]->SetValue(value < 0 ? 0 : value > 100 ? 100 : value);
}

// Bars still running keep the window open, unless the application closes.
void CTovGaugeWin::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && gauge_rows_in_use() > 0) {
    event.Veto();
    return;
  }
  gauge_set_view(nullptr);
  Destroy();
}
