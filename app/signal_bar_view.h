// The signal bar as the icon bar paints it: one row of icons, each in a
// small three-dimensional frame, raised when the signal is not selected and
// sunken with the icon inverted when it is; a red line above an icon marks a
// signal of the active window.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>

#include <vector>

#include "signal/signal_bar.h"

// The icon as a bitmap, its pixels inverted when asked.
wxBitmap icon_bitmap(const CTovSigIcon& icon, bool inverted);
// Draws the entries (CTovSignalBar::IconLayout) into the device context.
void draw_signal_bar(wxDC& dc, const std::vector<CTovIconSlot>& slots);
// The panel: the grey and white lines along its top edge, then the entries.
void draw_icon_bar(wxDC& dc, int width, const std::vector<CTovIconSlot>& slots);
