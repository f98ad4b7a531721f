// The main frame's own drawing area: a splitter with two panes, of which the
// second is shown only while the area is split. A change of the sash
// position (dragging, double click) makes the frame lay itself out again.
//
// The panes are placeholders until the drawing canvas exists: plain windows
// that keep the mouse mode the tool bar sets.
#pragma once

#include <wx/splitter.h>

// One pane of the drawing area.
class CTovPaneWindow : public wxWindow {
 public:
  CTovPaneWindow(wxWindow* parent);
  // The mouse mode: 6518 annotation, 6519 positioning, 6520 zooming.
  void SetMode(int mode) { mode_ = mode; }
  int Mode() const { return mode_; }

 private:
  void OnPaint(wxPaintEvent& event);
  int mode_ = 6520;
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
