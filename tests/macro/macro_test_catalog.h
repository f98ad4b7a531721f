// A small catalogue for the macro tests: functions with one and two inputs, a
// variable input count, option and by-reference value parameters, a value
// result, and one function without a macro form.
#pragma once

#include "catalog/func_store.h"

inline void FillMacroTestCatalog(CTovFuncStore* s) {
  s->AddFunction(1, 1, 2010, "RemoveDC");
  s->SetSignalTypIn(2010, 1, 0x4000081);
  s->AddFunctionWithDialog(2, 1, 3001, "CrossCorr", nullptr, nullptr, "Cross correlation", 1);
  s->AddParameter(3001, TYPE_INTEGER, "Lag", "10");
  s->AddFunctionWithDialog(1, 0, 1600, "TestMean", nullptr, nullptr, "Test mean", 2);
  s->AddParameter(1600, TYPE_OPTION, "Variant", "0", 2, {"two-sided", "one-sided"});
  s->AddParameter(1600, TYPE_REAL, "Mean", "0");
  s->AddReturnType(1600, 273);
  s->AddReturnType(1600, 273);
  s->AddFunctionWithDialog(1, 0, 120010, "GetValue", nullptr, nullptr, "Get value of signal", 1);
  s->AddParameter(120010, TYPE_INTEGER, "Index", nullptr);
  s->SetSignalTypIn(120010, 1, 0x201);
  s->SetSignalTypOut(120010, 1, KIND_VALUE_OUTPUT | 273);
  s->AddFunction(-1, 1, 1009, "Merge");
  s->AddFunction(0, 0, 1019, "Nothing");
  s->AddFunction(1, 1, 1000, "CutOut");
  s->SetNoMacroFormCur();
}
