#include "signal/sig_icon.h"

#include <algorithm>

#include "signal/listed_signal.h"

namespace {
constexpr uint32_t kBackground = 0xC0C0C0;  // light grey
}  // namespace

void draw_signal_icon(const CTovSignal&, CTovSigIcon& icon) {
  std::fill(std::begin(icon.pixels), std::end(icon.pixels), kBackground);
}
