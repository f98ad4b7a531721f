// The frame's operations that open signal windows.
#include <algorithm>
#include <utility>
#include <vector>

#include "app/main_frame.h"
#include "app/signal_child.h"
#include "catalog/window_requests.h"
#include "draw/canv_draw.h"
#include "signal/signal_bar.h"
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

void CTovFrame::OpenRequestedWindow(const CTovWindowRequest& request) {
  if (request.kind != CTovWindowRequest::kSignalWindow || request.count <= 0) return;
  // The chain runs through the next-selected links, in the request's order,
  // up to the first signal no longer listed. The links are the signal bar's
  // selection: they are put back once the window holds its signals.
  CTovSignalBar* bar = Core().Bar();
  std::vector<std::pair<CTovSignal*, CTovSignal*>> links;
  CTovSignal* first = nullptr;
  CTovSignal* last = nullptr;
  const int count = std::min<int>(request.count, CTovWindowRequest::kMaxSignals);
  for (int i = 0; i < count; ++i) {
    CTovSignal* s = bar ? bar->FindSignal(request.serials[static_cast<size_t>(i)]) : nullptr;
    if (!s) break;
    if (std::any_of(links.begin(), links.end(), [s](const auto& l) { return l.first == s; })) break;
    links.emplace_back(s, s->NextSelected);
    s->NextSelected = nullptr;
    if (last) last->NextSelected = s; else first = s;
    last = s;
  }
  if (first) OpenSignalWindow(first);
  for (const auto& [s, next] : links) s->NextSelected = next;
}
