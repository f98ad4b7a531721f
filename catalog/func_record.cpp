/*
 * Starts each new record with dimension 1 and kind 1 (SIGNAL) in all signal slots.
 */
#include "catalog/func_record.h"

CTovFuncRecord::CTovFuncRecord() {
  InDim.fill(1);
  InKind.fill(1);
  OutDim.fill(1);
  OutKind.fill(1);
}
