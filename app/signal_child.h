// CTovSignalChild: the signal window (type 0) on a drawing canvas. Opened on
// a 3-channel plot it carries the 3D view tool bar, whose tools turn, move
// and reset the view of the canvas's first signal.
#pragma once

#include "app/sig_child.h"

class CTovSignalChild : public CTovSigChild {
 public:
  // with3D: the 3D view tool bar above the canvas.
  CTovSignalChild(wxWindow* parent, const wxString& title, CTovAppCore& core, bool with3D = false);
  // Adds the 3D view tool bar (once), as a window opened on a 3D plot has
  // it: a restored window learns its signals only after it was made.
  void AddView3DTools();

 private:
  void AddToolBar3D();
  void OnView3DTool(wxCommandEvent& event);
};
