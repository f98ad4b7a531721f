/*
 * Builds a signal window around a multiple-signal canvas that fills its client area, and fits its
 * default size to the signal count.
 */
#include "app/signal_mchild.h"

#include <memory>

#include "draw/canv_mdraw.h"

CTovSignalMChild::CTovSignalMChild(wxWindow* parent, const wxString& title, CTovAppCore& core)
    : CTovSigChild(parent, title, core, kMultipleWindowType) {
  const wxSize client = GetClientSize();
  SetCanvas(std::make_unique<CTovCanvMDraw>(client.x, client.y, true), wxPoint(0, 0), client);
  LayoutCanvas();
}

void CTovSignalMChild::FitDefaultSize() {
  // Six signals ask for 3 rows, five for 5.
  const int n = Canvas().Style().signalCount;
  FitAreaRows(n % 2 == 0 ? n / 2 : n, kAreaHeight, 0);
}
