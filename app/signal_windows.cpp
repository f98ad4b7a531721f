// The frame's operations that open signal windows.
#include "app/main_frame.h"
#include "app/signal_child.h"
#include "draw/canv_draw.h"
#include "signal/listed_signal.h"

CTovSignalChild* CTovFrame::OpenSignalWindow(CTovSignal* chain) {
  if (!chain) return nullptr;
  const std::string refusal = signal_window_refusal(kSignalWindowType, chain, true, 0);
  // A grid is shown alone.
  if (!refusal.empty() || (chain->Type == kSigGrid && chain->NextSelected)) {
    Core().WriteError(kSameTypeRefusal, 0);
    return nullptr;
  }
  const std::string title = std::string(chain->Title).substr(0, 30);
  auto* child = new CTovSignalChild(this, wxString::FromUTF8("Signal window :" + title), Core());
  if (!child->AddSignals(chain)) {
    child->Destroy();
    return nullptr;
  }
  if (Core().Mode() == 0) child->Show();
  return child;
}
