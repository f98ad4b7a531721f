// Status codes shared by the numerical libraries. A routine returns 0 or a
// non-negative result size on success and one of the negative codes below
// otherwise; routines whose family uses other codes say so where declared.
#pragma once

namespace status {
inline constexpr int kOutOfMemory = -1;
inline constexpr int kTooShort = -2;      // input too short or degenerate
inline constexpr int kInvalid = -3;       // invalid parameter or numerical failure
inline constexpr int kAborted = -10;      // the user pressed "Click to abort"
}  // namespace status
