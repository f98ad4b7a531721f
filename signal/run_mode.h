// The program's run mode, which decides whether windows, icons and dialogs
// exist at all. Set by the application at start-up before any worker thread
// runs (defined in frame_services.cpp).
#pragma once

#include <atomic>

enum class CTovRunMode : int {
  Interactive = 0,  // the workbench with its windows
  Batch = 1,        // -b: no windows, only the files receive texts
  Hidden = 2,       // -bs: the command server, without any window
};

extern std::atomic<CTovRunMode> run_mode;
