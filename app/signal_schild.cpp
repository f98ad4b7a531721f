/*
 * Puts a scroll canvas above a panel with two sliders and lets them choose the part of the x range
 * drawn. Each slider handler copies its value into the canvas, updates the label beside it and
 * then redraws. The range of the position slider depends on the span, so the span handler settles
 * both values before it draws. Layout places canvas and panel together and ends with the same
 * redraw.
 */
#include "app/signal_schild.h"

#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

#include "draw/canv_sdraw.h"
#include "draw/canv_style.h"
#include "draw/canvas_window.h"
#include "signal/listed_signal.h"

CTovSignalSChild::CTovSignalSChild(wxWindow* parent, const wxString& title, CTovAppCore& core)
    : CTovSigChild(parent, title, core, kScrollWindowType) {
  const wxSize client = GetClientSize();
  // The canvas stays at least 11 high: a client height of 45 would leave it only 5.
  const wxSize canvasSize(client.x, std::max(client.y - kPanelHeight, 11));
  SetCanvas(std::make_unique<CTovCanvSDraw>(canvasSize.x, canvasSize.y, true), wxPoint(0, 0), canvasSize);
  panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, client.y - kPanelHeight), wxSize(client.x, kPanelHeight));
  position_ = new wxSlider(panel_, kPositionSlider, 0, 0, 20, wxPoint(30, 5), wxSize(client.x / 2, 30),
                           wxSL_HORIZONTAL, wxDefaultValidator, "position_slider");
  positionLabel_ = new wxStaticText(panel_, wxID_ANY, "0", wxPoint(5, 5), wxSize(20, 30));
  span_ = new wxSlider(panel_, kSpanSlider, 20, 0, 50, wxPoint(client.x / 2 + 100, 5),
                       wxSize(client.x / 2 - 100, 30), wxSL_HORIZONTAL, wxDefaultValidator, "span_slider");
  spanLabel_ = new wxStaticText(panel_, wxID_ANY, "20", wxPoint(client.x / 2 + 70, 5), wxSize(20, 30));
  position_->SetToolTip("The part of the x range shown");
  span_->SetToolTip("The number of parts the x range is cut into, less one");
  // Slider events travel up from the panel as command events, so they can be bound here by id.
  Bind(wxEVT_SLIDER, &CTovSignalSChild::OnPosition, this, kPositionSlider);
  Bind(wxEVT_SLIDER, &CTovSignalSChild::OnSpan, this, kSpanSlider);
  LayoutCanvas();
}

void CTovSignalSChild::FitDefaultSize() {
  int channels = 0;
  const CTovCanvStyle& style = Canvas().Style();
  // A block without a listed signal adds nothing. Signals with 3 and 1 channels ask for four
  // strips.
  for (int i = 0; i < style.signalCount; ++i)
    if (const CTovSignal* s = style.blocks[static_cast<size_t>(i)].listed) channels += std::max<int>(s->Dim, 0);
  FitAreaRows(channels, kStripHeight, kPanelHeight);
}

CTovCanvSDraw& CTovSignalSChild::ScrollCanvas() { return static_cast<CTovCanvSDraw&>(Canvas()); }

void CTovSignalSChild::LayoutCanvas() {
  // Nothing can be placed before the constructor has made the panel.
  if (!panel_) return;
  const wxSize client = GetClientSize();
  const int w = client.x, h = client.y;
  // A window too small for the panel and 11 pixels of canvas keeps its last layout.
  if (w < 11 || h < kPanelHeight + 11) return;
  CanvasWindow()->SetSize(0, 0, w, h - kPanelHeight);
  panel_->SetSize(0, h - kPanelHeight, w, kPanelHeight);
  position_->SetSize(30, 5, w / 2, 30);
  positionLabel_->SetSize(5, 5, 20, 30);
  span_->SetSize(w / 2 + 100, 5, std::max(w / 2 - 100, 10), 30);
  spanLabel_->SetSize(w / 2 + 70, 5, 20, 30);
  RedrawCanvas();
}

void CTovSignalSChild::RedrawCanvas() {
  // The part shown is worked out anew from span and position.
  Canvas().RefreshCanvas();
  CanvasWindow()->Refresh();
}

void CTovSignalSChild::OnPosition(wxCommandEvent&) {
  ScrollCanvas().scrollPosition = position_->GetValue();
  positionLabel_->SetLabel(wxString::Format("%d", position_->GetValue()));
  RedrawCanvas();
}

void CTovSignalSChild::OnSpan(wxCommandEvent&) {
  const int span = span_->GetValue();
  // Read before SetRange, which may itself pull the slider back into the range; the test below
  // would then miss the change and leave the old label.
  const int position = position_->GetValue();
  ScrollCanvas().scrollSpan = span;
  position_->SetRange(0, span);
  // With position 15 and the span lowered to 10, slider, label and canvas all go to 10.
  if (position > span) {
    position_->SetValue(span);
    positionLabel_->SetLabel(wxString::Format("%d", span));
  }
  // The canvas shows the part the slider now stands at.
  ScrollCanvas().scrollPosition = position_->GetValue();
  spanLabel_->SetLabel(wxString::Format("%d", span));
  RedrawCanvas();
}

// The stream is left untouched, and error may be null.
bool CTovSignalSChild::WriteWindowInfo(std::ostream&, const std::string&, bool, std::string* error) {
  if (error) *error = kScrollNotSaved;
  return false;
}

bool CTovSignalSChild::ReadWindowInfo(std::istream&, const std::string&, std::string* error) {
  if (error) *error = kScrollNotSaved;
  return false;
}
