// The progress window of the interactive mode: up to ten rows, each a
// "Click to abort" button labelled with its function's name and a gauge.
// It is the view of the progress queue (signal/progress.h): the main
// thread's idle step drains the queue, which shows and updates the rows.
#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>

#include <string>

#include "signal/progress.h"

class CTovGaugeWin : public wxFrame, public CTovGaugeView {
 public:
  explicit CTovGaugeWin(wxWindow* parent);
  ~CTovGaugeWin() override;

  using wxFrame::SetLabel;  // the window's own label stays reachable
  void ShowWindow(bool show) override;
  void ShowRow(int row, bool show) override;
  void SetLabel(int row, const std::string& label) override;
  void SetGauge(int row, int value) override;

 private:
  void OnClose(wxCloseEvent& event);
  wxButton* buttons_[CTovGaugeRows::kRows] = {};
  wxGauge* gauges_[CTovGaugeRows::kRows] = {};
};
