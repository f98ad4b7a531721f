// Included by a benchmark program: the texts of the timed routines (logs,
// result lines) go nowhere while timing.
#pragma once

#include "numlib/bridge.h"

namespace {

[[maybe_unused]] const bool kBridgeSilenced = [] {
  BridgeSink silent;
  silent.write = [](MessageKind, const char*) {};
  set_bridge_sink(&silent);
  return true;
}();

}  // namespace
