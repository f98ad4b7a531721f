// A headless application core that records what reaches its Error window.
#pragma once

#include <sstream>
#include <string>

#include "app/app_core.h"

class RecordingCore : public CTovAppCore {
 public:
  explicit RecordingCore(int mode, bool start_afresh = false)
      : CTovAppCore(CTovStartSwitches{mode, false, true, start_afresh}, err_) {
    Init();
  }
  void ErrorWindow(const std::string& text) override { errors += text; }
  void MessageWindow(const std::string&) override {}
  void ReportWindow(const std::string&) override {}
  std::string errors;

 private:
  std::ostringstream err_;
};
