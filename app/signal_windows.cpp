// The frame's operations that open, fill and empty signal windows.
#include <wx/choicdlg.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/main_frame.h"
#include "app/signal_child.h"
#include "app/signal_mchild.h"
#include "app/signal_schild.h"
#include "app/signal_tchild.h"
#include "catalog/window_requests.h"
#include "dialogs/choice_list.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "draw/canv_draw.h"
#include "draw/canvas_window.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

// Scroll and tag windows show single-channel, multi-channel and complex
// signals only.
bool all_scrollable(const CTovSignal* chain) {
  // A type passes with at least one of these bits set and no bit outside them. One signal of
  // another kind refuses the whole chain.
  constexpr int32_t kScrollable = kSigSignal | kSigChannel | kSigComplex;
  for (const CTovSignal* s = chain; s; s = s->NextSelected)
    if (s->Type == 0 || (s->Type & ~kScrollable) != 0) return false;
  return true;
}

// Needs a chain that is not null. Only the first signal gives its name to the window, however many
// follow it.
wxString window_title(const char* prefix, const CTovSignal* chain) {
  return wxString::FromUTF8(prefix + std::string(chain->Title).substr(0, 30));
}

// A signal alone as a chain: its selection link is put back afterwards.
class LoneSignal {
 public:
  // The link is saved before it is cut. A null signal is allowed and makes both ends do nothing.
  explicit LoneSignal(CTovSignal* s) : signal_(s), next_(s ? s->NextSelected : nullptr) {
    if (s) s->NextSelected = nullptr;
  }
  // Runs on every way out of the scope, so the signal must outlive this object.
  ~LoneSignal() {
    if (signal_) signal_->NextSelected = next_;
  }
  // A copy would write the saved link back a second time, perhaps over a newer one.
  LoneSignal(const LoneSignal&) = delete;
  LoneSignal& operator=(const LoneSignal&) = delete;

 private:
  CTovSignal* signal_;
  CTovSignal* next_;
};

// AskWindowKind adds the index of the chosen entry to kOpenSignalWindow, so the entries must keep
// the order of the frame's open commands.
constexpr const char* kWindowKindChoices[] = {"Signal window :", "Multiple signals window :",
                                              "Scroll signal window :", "Tag signal window :",
                                              "Edit signal window :"};

}  // namespace

// The last step for each new window: returns the child filled and sized, or null after destroying
// it when it takes none of the chain. Callers must not use their own child pointer after a null.
CTovSigChild* CTovFrame::FillNewWindow(CTovSigChild* child, CTovSignal* chain, const std::string& settings) {
  if (!child->AddSignals(chain)) {
    child->Destroy();
    return nullptr;
  }
  int32_t w = 0, h = 0;
  // The settings give the window size only when they apply; with empty or refused settings the
  // default size is used.
  if (!settings.empty() && child->Canvas().Style().ApplySettings(settings, &w, &h))
    child->SetSize(w, h);
  else
    child->FitDefaultSize();
  child->Canvas().RefreshCanvas();
  // In any other mode the window is filled and returned but stays hidden.
  if (Core().Mode() == 0) child->Show();
  return child;
}

CTovSignalChild* CTovFrame::OpenSignalWindow(CTovSignal* chain, const std::string& settings) {
  if (!chain) return nullptr;
  // An empty text means that the chain may be shown. The check comes before the window is made, so
  // a refusal leaves nothing to take down.
  const std::string refusal = signal_window_refusal(kSignalWindowType, chain, true, 0);
  // A grid is shown alone.
  if (!refusal.empty() || (chain->Type == kSigGrid && chain->NextSelected)) {
    Core().WriteError(kSameTypeRefusal, 0);
    return nullptr;
  }
  // The first signal alone decides whether the window is made for 3D.
  const bool with3D = chain->Type == kSigPlot && chain->Dim == 3;
  auto* child = new CTovSignalChild(this, window_title("Signal window :", chain), Core(), with3D);
  // The cast holds because FillNewWindow returns the very child it was given, or null.
  return static_cast<CTovSignalChild*>(FillNewWindow(child, chain, settings));
}

// Returns null for an empty chain, an unknown type, signals the window type does not show, or a
// window that takes none of them.
CTovSigChild* CTovFrame::OpenWindowOfType(int16_t type, CTovSignal* chain, const std::string& settings) {
  if (!chain) return nullptr;
  CTovSigChild* child = nullptr;
  switch (type) {
    case kSignalWindowType: return OpenSignalWindow(chain, settings);
    case kMultipleWindowType:
      child = new CTovSignalMChild(this, window_title("Multiple signals window :", chain), Core());
      break;
    case kScrollWindowType:
      if (!all_scrollable(chain)) return nullptr;
      child = new CTovSignalSChild(this, window_title("Scroll signal window :", chain), Core());
      break;
    case kTagWindowType:
      if (!all_scrollable(chain)) return nullptr;
      child = new CTovSignalTChild(this, window_title("Tag signal window :", chain), Core());
      break;
    default: return nullptr;
  }
  return FillNewWindow(child, chain, settings);
}

void CTovFrame::OpenRequestedWindow(const CTovWindowRequest& request) {
  // The kinds are tested as a range, so the request's window kinds must stay consecutive and equal
  // to the type numbers OpenWindowOfType switches on.
  if (request.kind < CTovWindowRequest::kSignalWindow || request.kind > CTovWindowRequest::kScrollWindow ||
      request.count <= 0)
    return;
  // The chain runs through the next-selected links, in the request's order,
  // up to the first signal no longer listed. The links are the signal bar's
  // selection: they are put back once the window holds its signals.
  CTovSignalBar* bar = Core().Bar();
  // Each signal with the link it had before the chain was built.
  std::vector<std::pair<CTovSignal*, CTovSignal*>> links;
  CTovSignal* first = nullptr;
  CTovSignal* last = nullptr;
  const int count = std::min<int>(request.count, CTovWindowRequest::kMaxSignals);
  for (int i = 0; i < count; ++i) {
    CTovSignal* s = bar ? bar->FindSignal(request.serials[static_cast<size_t>(i)]) : nullptr;
    if (!s) break;
    // A repeat ends the chain. With serials 5, 9, 5 the third step would cut 5's link to 9,
    // leaving 5 alone in the chain, and would save that link to 9 as if it were the selection's.
    if (std::any_of(links.begin(), links.end(), [s](const auto& l) { return l.first == s; })) break;
    // The old link must be saved before the next line clears it.
    links.emplace_back(s, s->NextSelected);
    s->NextSelected = nullptr;
    if (last) last->NextSelected = s; else first = s;
    last = s;
  }
  if (first) OpenWindowOfType(request.kind, first, request.options.utf8_string());
  // Runs also when no window was opened. Each signal stands here once, so the order of putting
  // back does not matter.
  for (const auto& [s, next] : links) s->NextSelected = next;
}

bool CTovFrame::DropOnChild(CTovSignal* signal, wxWindow* window, bool add) {
  if (!signal || !window) {
    Core().WriteError("Can't open child window to add signals", 0);
    return false;
  }
  // The cast and the kind must both fit: null from the cast means some other window class.
  auto* child = dynamic_cast<CTovSigChild*>(window);
  if (!child || child->Kind() != CTovChild::kSignal) {
    Core().WriteError("Window not appropriate for adding signals", 0);
    return false;
  }
  // The signal may be part of the selection; without this the window would get the signals
  // selected after it as well.
  LoneSignal lone(signal);
  const bool taken = add ? child->InsertSignals(signal) : child->AddSignals(signal);
  if (taken) {
    child->Canvas().RefreshCanvas();
    child->CanvasWindow()->Refresh();
  }
  return taken;
}

bool CTovFrame::AddSignalsToChild(CTovSignal* signal, wxWindow* window) { return DropOnChild(signal, window, false); }

// The add flag is true here: DropOnChild then calls InsertSignals, and AddSignals otherwise.
bool CTovFrame::InsertSignalsInChild(CTovSignal* signal, wxWindow* window) {
  return DropOnChild(signal, window, true);
}

void CTovFrame::RemoveSignalFromWindows(int32_t serial) {
  // Goes over a copy of the list, so that a window leaving it during the loop does not upset the
  // iteration.
  for (CTovChild* child : std::vector<CTovChild*>(CTovChild::Windows())) {
    auto* window = dynamic_cast<CTovSigChild*>(child);
    if (!window || window->IsBeingDeleted()) continue;
    // True means that the window is to go; otherwise it is drawn again without the signal.
    if (window->RemoveSignal(serial)) {
      window->Destroy();
    } else {
      window->Canvas().RefreshCanvas();
      window->CanvasWindow()->Refresh();
    }
  }
  // The drawing area's panes let go of it too.
  RemoveSignalFromPanes(serial);
}

// The selection goes before the current signal. Null without a signal bar, or when the bar has
// neither.
CTovSignal* CTovFrame::ViewChain() {
  CTovSignalBar* bar = Core().Bar();
  if (!bar) return nullptr;
  if (CTovSignal* chain = bar->GetSelectedChain()) return chain;
  return bar->GetCurrentSignal();
}

void CTovFrame::OpenViewWindow(int command) {
  CTovSignalBar* bar = Core().Bar();
  // A window of one signal shows the selection or the current signal; the
  // windows of several signals show the selection. Without one, the window
  // asks for its signals in the signal chooser, as the functions do.
  const bool single = command == kOpenSignalWindow || command == kEditSignal;
  CTovSignal* chain = single ? ViewChain() : bar ? bar->GetSelectedChain() : nullptr;
  if (!chain && bar && bar->GetCount() > 0) {
    // One signal is asked for when the window shows one, otherwise -1 is passed as the count.
    if (bar->CheckSelection(single ? 1 : -1, 0, false) < 1) return;  // cancelled, or said why
    // The choice is made in the bar's selection, so the chain has to be fetched again.
    chain = bar->GetSelectedChain();
  }
  if (!chain) {
    Core().WriteError("Select the signals to show first.", 0);
    return;
  }
  if (command == kEditSignal) {
    OpenGridWindow(chain, 1);
    return;
  }
  // The distance from the first open command is the window type: kOpenSignalWindow + 3 gives 3,
  // the tag window.
  OpenWindowOfType(static_cast<int16_t>(command - kOpenSignalWindow), chain, std::string());
}

void CTovFrame::AskWindowKind() {
  wxArrayString choices;
  for (const char* c : kWindowKindChoices) choices.Add(c);
  const int chosen = choose_one(this, "window as", "Open", choices);
  // A negative index means that nothing was chosen, and no window opens.
  if (chosen >= 0) OpenViewWindow(kOpenSignalWindow + chosen);
}
