// What the tests of the macro input/output functions, the batch run and the
// macro thread share: a host that makes the input/output module, signal-bar
// services that record the window requests, and a fixture that installs
// them with the catalogue of the input/output functions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "catalog/catalog_macro_io.h"
#include "catalog/func_store.h"
#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "modules/macro_io_module.h"
#include "modules/macro_io_services.h"
#include "recording_bridge.h"
#include "signal/frame_services.h"
#include "signal/signal_bar.h"

class IoModuleHost : public CTovMacroHost {
 public:
  std::unique_ptr<CTovCModul> CreateModule(long id) override {
    if (id / 1000 == 120) return std::make_unique<CTovCModulInpOut>();
    return nullptr;
  }
};

class RecordingIoServices : public CTovMacroIoServices {
 public:
  CTovSignalBar* SignalBar() override { return &bar; }
  void QueueWindowRequest(const CTovWindowRequest& r) override {
    std::lock_guard<std::mutex> g(lock);
    requests.push_back(r);
  }
  CTovSignalBar bar;
  std::mutex lock;
  std::vector<CTovWindowRequest> requests;
};

template <class Host>
class MacroIoFixture : public ::testing::Test {
 protected:
  explicit MacroIoFixture(CTovRunMode mode) : mode_(mode) {}
  void SetUp() override {
    BuildMacroInpOut(&catalog);
    manager.SetCatalog(&catalog);
    manager.SetHost(&host);
    SetMacroIoServices(&services);
    saved_mode_ = run_mode.load();
    run_mode = mode_;
  }
  void TearDown() override {
    SetMacroIoServices(nullptr);
    run_mode = saved_mode_;
  }

  RecordingBridge rec;
  CTovFuncStore catalog;
  Host host;
  RecordingIoServices services;
  CTovMacroManager manager;

 private:
  CTovRunMode mode_;
  CTovRunMode saved_mode_ = CTovRunMode::Interactive;
};
