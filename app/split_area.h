// The main frame's own drawing area: a splitter with two panes, of which the
// second is shown only while the area is split. A change of the sash
// position (dragging, double click) makes the frame lay itself out again.
//
// Each pane shows a drawing canvas of its own; the frame shows loaded and
// dropped signals in them and serves their popup menu.
#pragma once

#include <wx/splitter.h>

#include <functional>

#include "app/signal_drag.h"
#include "draw/canvas_window.h"

// One pane of the drawing area. A signal icon dropped on it goes to the
// drop handler the frame sets.
class CTovPaneWindow : public CTovCanvasWindow, public CTovSignalDropSink {
 public:
  CTovPaneWindow(wxWindow* parent);
  // The mouse mode: 6518 annotation, 6519 positioning, 6520 zooming.
  void SetMode(int mode);
  int Mode() const { return Canvas().GetMode(); }
  // Told the canvas number before the popup menu shows.
  void SetPopupListener(std::function<void(int16_t canvas_id)> listener) { popup_listener_ = std::move(listener); }
  void ShowPopup(int x, int y, bool markerItems) override;
  using DropHandler = std::function<bool(CTovPaneWindow& pane, int32_t serial, bool add)>;
  void SetDropHandler(DropHandler handler) { drop_handler_ = std::move(handler); }
  bool DropSignal(int32_t serial, bool add) override { return drop_handler_ && drop_handler_(*this, serial, add); }

 private:
  std::function<void(int16_t)> popup_listener_;
  DropHandler drop_handler_;
};

class CTovSplittWin : public wxSplitterWindow {
 public:
  static constexpr int kId = 3010;
  CTovSplittWin(wxWindow* parent, wxWindowID id);

  CTovPaneWindow* FirstPane() const { return first_; }
  CTovPaneWindow* SecondPane() const { return second_; }
  // Splits with the first pane on top and the sash at position.
  void SplitAt(int position);
  void Unsplit();

 private:
  void OnSashChanged(wxSplitterEvent& event);
  void RelayOutParent();
  CTovPaneWindow* first_;
  CTovPaneWindow* second_;
};
