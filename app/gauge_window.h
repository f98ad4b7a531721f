// The progress window of the interactive mode, "Halvarind thread window":
// up to ten rows, each an abort button labelled with its function's name
// and a gauge, under the headings "Click to abort" and "Processbar". It is
// the view of the progress queue (signal/progress.h): the main thread's idle
// step drains the queue, which shows and updates the rows; a row's button
// aborts that row's computation.
#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/timer.h>

#include <string>

#include "signal/progress.h"

class CTovGaugeWin : public wxFrame, public CTovGaugeView {
 public:
  static constexpr int kId = 3013;
  static constexpr int kFirstButton = 1000;

  explicit CTovGaugeWin(wxWindow* parent);
  ~CTovGaugeWin() override;

  using wxFrame::SetLabel;  // the window's own label stays reachable
  void ShowWindow(bool show) override;
  void ShowRow(int row, bool show) override;
  void SetLabel(int row, const std::string& label) override;
  void SetGauge(int row, int value) override;

  wxButton* Button(int row) const { return buttons_[row]; }
  wxGauge* Gauge(int row) const { return gauges_[row]; }
  // Whether a row's gauge pulses: its computation is heard from but its
  // percentage has stood still for a second.
  bool Pulsing(int row) const { return pulsing_[row]; }
  // Set while the application closes: the window then destroys itself.
  void SetClosing(bool closing) { closing_ = closing; }

 private:
  void OnAbort(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnPulseTimer(wxTimerEvent& event);
  wxButton* buttons_[CTovGaugeRows::kRows] = {};
  wxGauge* gauges_[CTovGaugeRows::kRows] = {};
  // Per row: the value shown, since when, and whether the gauge pulses.
  int shown_[CTovGaugeRows::kRows] = {};
  wxLongLong shownSince_[CTovGaugeRows::kRows] = {};
  bool pulsing_[CTovGaugeRows::kRows] = {};
  wxTimer pulseTimer_;
  bool closing_ = false;
};
