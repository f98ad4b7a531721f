// CTovCModulInpOut: the module of the 22 macro-only functions (IDs
// 120000..120021). They exchange signals with the signal bar, queue signal
// windows, write texts into the message windows, load and save signal files,
// change attributes of a macro's signal in place and return single values.
// A module runs in the macro thread, or in the main thread in batch mode.
#pragma once

#include "catalog/module_range.h"
#include "modules/module_dispatch.h"

class CTovCModulInpOut : public CTovCModulRangeDef {
 public:
  short Execute(long id) override;

  static constexpr long kFirstId = 120000;
  static constexpr long kLastId = 120021;
  static constexpr long kGetSignalsId = 120007;

 private:
  static const CTovDispatchEntry<CTovCModulInpOut> kDispatch[];

  short Grapher(int16_t kind);
  short PutSignals();
  short GetSignals();
  short GetMCSignal();
  short GetValue();
  short GetChannelValue();
  short ChangedCopy(long id);
  short ChangeInPlace(long id);
  short Statistic(long id);
};
