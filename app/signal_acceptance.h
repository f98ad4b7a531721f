// Which signals each kind of signal window takes. The rules look at a
// selection chain (linked by NextSelected) and answer the refusal text, or
// the empty text when the window takes the chain. Which kinds mix in one
// signal window and which scroll is the kind table's (draw/signal_kinds.h).
#pragma once

#include <cstdint>
#include <string>

class CTovSignal;

// The window kinds (stored in window files and in the canvas style).
enum CTovSignalWindowType : int16_t {
  kSignalWindowType = 0,
  kMultipleWindowType = 1,
  kScrollWindowType = 2,
  kTagWindowType = 3,
};

inline constexpr const char* kSameTypeRefusal = "Can't open window with these signals.\nAll signals must have the same type.";
inline constexpr const char* kSameShiftRefusal = "Can't open window with these signals.\nAll signals must have the same shift.";
inline constexpr const char* kSameScaleRefusal = "Can't open window with these signals.\nAll signals must have the same scale.";

// The refusal of `chain` by a window of `type`, or "" when it is taken.
// `canvasKind` is the kind of the first signal the window already shows
// (0 when it shows none); it counts only when `replacing` is false.
std::string signal_window_refusal(int16_t type, const CTovSignal* chain, bool replacing, int32_t canvasKind);
