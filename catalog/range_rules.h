// Parameter range and default rules: bounds and default texts computed from a
// module's input signals, and the clamping of parameter texts into their
// ranges. These are plain functions over RuleInputs, which the module fills
// from its input slots (CTovCModulRangeDef), so they can be used and tested
// without signals.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "catalog/func_record.h"

// What the rules read of the inputs: input 0's attributes and input 1's size.
struct RuleInputs {
  bool hasInput = false;  // no input: every rule leaves its arguments unchanged
  long size0 = 0;         // GetSize of input 0 (values per row for a grid)
  long size1 = 0;         // GetSize of input 1, 0 without a second input
  double scale = 0;
  double shift = 0;
  double minY = 0;        // the input slot's extremes
  double maxY = 0;
  uint32_t type = 1;      // kind bits of input 0
  // Rule 100 with the SIGNAL bit takes the y range afresh from the record.
  double freshMinY = 0;
  double freshMaxY = 0;
  const float* data = nullptr;  // size0 samples of input 0 (rule 127)
  wxString title, unitX, unitY, unitZ;
  double gridYShift = 0;
  double gridYScale = 0;
  // Octaves a DWT of the power-of-two length p allows with the current wavelet
  // (rule 109); null leaves the upper bound unchanged.
  int16_t (*waveletOctaves)(long p) = nullptr;
};

// Rules 100..112: sets none, one or both bounds. The caller presets them with
// the record's Min and Max. Other rules, or no input, change nothing.
void ApplyRangeRule(long rule, const RuleInputs& in, double* lo, double* hi);

// Rules 100..112 and 120..130: replaces the text by the rule's default. The
// caller presets it with the record's default text. Other rules, or no input,
// change nothing.
void ApplyDefaultRule(long rule, const RuleInputs& in, wxString* text);

// Clamps every parameter text with a range (RangeRule 0 or above) into its
// range, the computed ones through ApplyRangeRule. An adjusted text is written
// back ("%g" for real parameters, else truncated toward zero with "%ld") and
// reported through the error bridge:
//   "In function <Name>: The value (<Label>) is out of range.Adjusted value from %g to %g.\n"
// texts holds at least rec.ParamCount entries.
void ClampParameterTexts(const CTovFuncRecord& rec, const RuleInputs& in, wxString* texts);

// The text a parameter getter reads: "%lg" into a value preset to 0.
double ReadParamDouble(const wxString& text);
