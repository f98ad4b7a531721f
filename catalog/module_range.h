// CTovCModulRangeDef: the module class layer that turns the parameter range
// and default rules into numbers from the module's input slots. Every module
// class derives from it; the parameter dialog creates a plain one on the
// selected signals to show ranges and preset defaults.
#pragma once

#include "catalog/module.h"
#include "catalog/range_rules.h"

class CTovCModulRangeDef : public CTovCModul {
 public:
  short Execute(long id) override;  // -120: a plain range object runs nothing
  // Clamps every ranged parameter text into its range and reports the
  // adjustment ("Adjusted value from %g to %g.\n").
  void CheckParameters(CTovFuncRecord* rec) override;
  // Bounds of a range rule (100..112) from the inputs; unchanged without input.
  void GetRange(long rule, double* lo, double* hi) const;
  // Default text of a default rule (100..112, 120..130); unchanged without input.
  void GetDefault(long rule, wxString* text) const;

  // What the rules read of input slots 0 and 1.
  RuleInputs RuleInputsOf() const;
};
