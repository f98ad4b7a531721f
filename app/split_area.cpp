/*
 * Builds the two-pane drawing area of the main frame. Both panes are made at once as children of
 * the splitter; splitting and unsplitting only show or hide the second. After the sash has moved,
 * the splitter sends its parent a size event with the parent's present size, so that the parent's
 * size handler runs again.
 */
#include "app/split_area.h"

#include <wx/frame.h>

CTovPaneWindow::CTovPaneWindow(wxWindow* parent)
    : CTovCanvasWindow(parent, std::make_unique<CTovCanvDraw>(400, 300, false), wxPoint(0, 0)) {
  // The first size is no minimum: the sash may go anywhere.
  SetMinSize(wxSize(10, 10));
  Canvas().SetMode(kModeZooming);
}

void CTovPaneWindow::SetMode(int mode) { Canvas().SetMode(static_cast<int16_t>(mode)); }

void CTovPaneWindow::ShowPopup(int x, int y, bool markerItems) {
  // The listener hears the canvas number first, so it is known when a menu command arrives.
  if (popup_listener_) popup_listener_(Canvas().CanvasId());
  CTovCanvasWindow::ShowPopup(x, y, markerItems);
}

CTovSplittWin::CTovSplittWin(wxWindow* parent, wxWindowID id)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_BORDER | wxCLIP_CHILDREN,
                       "splitter") {
  first_ = new CTovPaneWindow(this);
  second_ = new CTovPaneWindow(this);
  second_->Hide();
  SetMinimumPaneSize(10);
  Initialize(first_);
  Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CTovSplittWin::OnSashChanged, this);
  Bind(wxEVT_SPLITTER_DOUBLECLICKED, [](wxSplitterEvent& e) { e.Veto(); });  // a double click does not unsplit
}

void CTovSplittWin::SplitAt(int position) {
  if (IsSplit()) return;
  second_->Show();
  SplitHorizontally(first_, second_, position);
}

void CTovSplittWin::Unsplit() {
  if (!IsSplit()) return;
  wxSplitterWindow::Unsplit(second_);
  second_->Hide();
}

void CTovSplittWin::RelayOutParent() {
  wxWindow* parent = GetParent();
  if (!parent) return;
  wxSizeEvent size(parent->GetSize(), parent->GetId());
  size.SetEventObject(parent);
  parent->GetEventHandler()->ProcessEvent(size);
}

void CTovSplittWin::OnSashChanged(wxSplitterEvent& event) {
  event.Skip();
  // Put off until the current event is done, so the parent does not lay out in the middle of the
  // splitter's own sash change.
  CallAfter([this] { RelayOutParent(); });
}

