// Builders whose catalogue functions are not written yet: each registers
// nothing. A builder leaves this file when its own build_<module>.cpp lands.
#include "catalog/func_catalog.h"

void CTovFuncCatalog::BuildAnalyse() {}
void CTovFuncCatalog::BuildGeneric() {}
void CTovFuncCatalog::BuildCurveFits() {}
void CTovFuncCatalog::BuildWavelet() {}
void CTovFuncCatalog::BuildNonLinear() {}
