// What the macro manager needs of the application around it: the run mode,
// the macro-running check, the preferences that steer compiling, the macro
// include path and the multiple-selection dialog of "Delete macros". The
// application shell and the dialogs fill these in by deriving from
// CTovMacroHost; the defaults here are the headless ones (no display, no
// dialog: a question that would need one is answered with Cancel).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTovCModul;
class CTovSignal;

class CTovMacroHost {
 public:
  virtual ~CTovMacroHost() = default;

  // The application's run mode: 0 interactive, 1 batch, 2 hidden server or
  // command-line macro.
  virtual int16_t RunMode() const { return run_mode_; }
  void SetRunMode(int16_t mode) { run_mode_ = mode; }

  // True while a macro thread or a batch macro run is active; the frame shows
  // its own message ("A macro thread is running.\nCan't execute this
  // function.") when it answers true.
  virtual bool IsMacroRunning() { return false; }

  // The macro preference "Macro compilation warnings on".
  virtual bool CompileWarningsOn() const { return compile_warnings_; }
  void SetCompileWarnings(bool on) { compile_warnings_ = on; }

  // Directories searched for a macro file that does not exist under its own
  // name; the first entry is the home directory's "hvm" folder.
  virtual std::vector<std::string> IncludePath() const { return include_path_; }
  void SetIncludePath(std::vector<std::string> path) { include_path_ = std::move(path); }

  // Modal multiple-selection dialog over texts (all preselected when the flag
  // is set): true on OK with the chosen indices in selected. Headless: false.
  virtual bool SelectMultiple(const std::string& /*title*/, const std::vector<std::string>& /*texts*/,
                              bool /*preselect*/, std::vector<int>* /*selected*/) {
    return false;
  }

  // --- what a macro run needs ---

  // The module object for a catalogue function ID; null when no module class
  // serves it. The default asks the catalogue's module registry.
  virtual std::unique_ptr<CTovCModul> CreateModule(long id);
  // The listed signal of that serial number in the signal bar, or null. The
  // default asks the signal bar of the macro input/output services.
  virtual CTovSignal* FindListedSignal(long serial);

 private:
  int16_t run_mode_ = 0;
  bool compile_warnings_ = false;
  std::vector<std::string> include_path_;
};
