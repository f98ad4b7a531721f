// The messages of the nonlinear module.
#pragma once

namespace nonlinear_text {

// The messages up to kGaps take no format arguments.
inline constexpr const char* kTooLarge = "Signal too large";
inline constexpr const char* kTooManySteps = "Too many steps or signal too short.";
inline constexpr const char* kSizeTooSmall = "New signal size too small";
// The Error window puts its own "Error : " before it.
inline constexpr const char* kCheckParameters = "Check parameters!";
inline constexpr const char* kDeltaInputs = "Delta-Test needs at least two input signals!";
inline constexpr const char* kRadiiOrder = "The upper radius must be larger than the lower radius.";
inline constexpr const char* kTooShortForEmbedding = "Signal too short for this embedding dimension and delay.";
inline constexpr const char* kTooShortForNeighbours =
    "Signal too short for this embedding dimension and number of neighbors.";
inline constexpr const char* kConstant = "The signal is constant: this function needs a varying series.";
inline constexpr const char* kGaps = "The signal has undefined samples: this function needs a series without gaps.";

// Takes one double. The trailing blank is part of the text, and no line feed follows it.
inline constexpr const char* kLargestExponent = "Largest Lyapunov exponent (LLE):\n%f ";
// The heading already holds the line of signal 1, so the kDeltaSignal lines continue from signal
// 2.
inline constexpr const char* kDeltaHeading = "Dependability Indices from Delta-Test:\nSignal  1: Reference Signal\n";
// Takes a long, then a double. The width of two matches the two blanks of "Signal  1" in the
// heading, so numbers up to 99 stay aligned.
inline constexpr const char* kDeltaSignal = "Signal %2ld: %1.5f\n";
inline constexpr const char* kDeltaTotal = "Total dependability: %1.5g";
inline constexpr const char* kDeltaNoise = "Upper (Gauss) noise limit of reference signal: %1.5f";

}  // namespace nonlinear_text
