/*
 * Builds a signal window around a CTovCanvTDraw canvas that fills the client area, then lays the
 * canvas out.
 */
#include "app/signal_tchild.h"

#include <memory>

#include "draw/canv_tdraw.h"

CTovSignalTChild::CTovSignalTChild(wxWindow* parent, const wxString& title, CTovAppCore& core)
    : CTovSigChild(parent, title, core, kTagWindowType) {
  const wxSize client = GetClientSize();
  SetCanvas(std::make_unique<CTovCanvTDraw>(client.x, client.y, false), wxPoint(0, 0), client);
  LayoutCanvas();
}
