/*
 * Fills the catalogue by running the builders, installs its hooks only afterwards, and removes
 * them again on destruction.
 */
#include "catalog/func_catalog.h"

#include "catalog/signal_store_link.h"

CTovFuncCatalog::CTovFuncCatalog(CTovShellServices* services) : CTovFuncRunner(services) {
  BuildAnalyse();
  BuildArith();
  BuildFourier();
  BuildGeneric();
  BuildWavelet();
  BuildNonLinear();
  BuildInpOut();
  InstallCatalogueHooks(this);
}

CTovFuncCatalog::~CTovFuncCatalog() { RemoveCatalogueHooks(this); }
