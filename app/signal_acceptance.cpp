#include "app/signal_acceptance.h"

#include "draw/signal_kinds.h"
#include "signal/listed_signal.h"

namespace {

// The mixing kinds (single-channel, multi-channel, complex) mix in one window.
const int32_t kMixable = kinds_with(&CTovSignalKind::mixes);
// Kinds a scroll or tag window cannot show.
const int32_t kNotScrollable = kinds_with(&CTovSignalKind::scrolls, false);

// The signal-window rule: one kind (plots of one channel count), or a mix
// of the mixable kinds.
std::string same_type_refusal(const CTovSignal* chain, bool replacing, int32_t canvasKind) {
  const int32_t reference = !replacing && canvasKind != 0 ? canvasKind : chain->Type;
  int32_t kinds = 0;
  bool plotRule = true;
  for (const CTovSignal* s = chain; s; s = s->NextSelected) {
    kinds |= s->Type;
    if (reference == kSigPlot && s->Dim != chain->Dim) plotRule = false;
  }
  const bool taken = plotRule && (kinds == reference || (kinds & ~kMixable) == 0);
  return taken ? std::string() : kSameTypeRefusal;
}

std::string scroll_refusal(const CTovSignal* chain) {
  for (const CTovSignal* s = chain; s; s = s->NextSelected)
    if (s->Type & kNotScrollable) return kSameTypeRefusal;
  return {};
}

std::string tag_refusal(const CTovSignal* chain) {
  std::string refusal = same_type_refusal(chain, true, 0);
  if (!refusal.empty()) return refusal;
  for (const CTovSignal* s = chain; s; s = s->NextSelected) {
    if (s->Type & kNotScrollable) return kSameTypeRefusal;
    if (s->Shift != chain->Shift) return kSameShiftRefusal;
    if (s->Scale != chain->Scale) return kSameScaleRefusal;
  }
  return {};
}

}  // namespace

std::string signal_window_refusal(int16_t type, const CTovSignal* chain, bool replacing, int32_t canvasKind) {
  if (!chain) return {};
  switch (type) {
    case kSignalWindowType: return same_type_refusal(chain, replacing, canvasKind);
    case kScrollWindowType: return scroll_refusal(chain);
    case kTagWindowType: return tag_refusal(chain);
    default: return {};
  }
}
