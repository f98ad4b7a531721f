#include "catalog/func_catalog.h"

CTovFuncCatalog::CTovFuncCatalog(CTovShellServices* services) : CTovFuncRunner(services) {
  BuildAnalyse();
  BuildArith();
  BuildFourier();
  BuildGeneric();
  BuildWavelet();
  BuildNonLinear();
  BuildInpOut();
  MarkRunModes();
}
