// The table of the curve-fit models of the generic module (generic_fits.cpp).
#pragma once

#include <cstdint>

#include "numlib/models/fit_models.h"

struct CurveFitModel {
  // A check of input 0's x origin that some models need before they fit.
  enum ShiftKind { kShiftAny, kShiftPositive, kShiftNotNegative };
  struct ShiftRule {
    ShiftKind kind = kShiftAny;
    const char* text = nullptr;  // the refusal
  };

  int32_t id;
  fit_model_fn model;
  bool hasOrder;  // parameter 0 is the number of summed terms; else one fixed term
  int params;     // model parameters per term
  const char* title;  // output title, mode 2
  ShiftRule shiftRule;
};

inline constexpr int kCurveFitCount = 21;
extern const CurveFitModel kCurveFits[kCurveFitCount];
