// Selects the plain copy drawing mode only when another mode is selected:
// a graphics-context device context turns antialiasing back on whenever the
// mode is set, which would spoil the exact pixels of image drawing.
#pragma once

#include <wx/dc.h>

inline void use_copy_mode(wxDC& dc) {
  if (dc.GetLogicalFunction() != wxCOPY) dc.SetLogicalFunction(wxCOPY);
}
