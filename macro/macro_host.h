// What the macro manager needs of the application around it: the
// macro-running flag, the preferences that steer compiling and running, the
// macro include path, module creation, the signal bar lookup, the dialogs of
// deleting and starting macros, the stop menu item, the running-thread list
// and batch pictures. The application shell and the dialogs fill these in by
// deriving from CTovMacroHost; the defaults here are the headless ones (no
// display, no dialog: a question that would need one is answered with Cancel).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTovCModul;
class CTovSignal;
struct CTovMacroFunction;
struct CTovPictureSpec;

class CTovMacroHost {
 public:
  virtual ~CTovMacroHost() = default;

  // (The run mode is the application's `run_mode`, signal/frame_services.h.)

  // True while a macro thread or a batch macro run is active; then the
  // frame shows "A macro thread is running.\nCan't execute this function."
  // (the default writes it to the Error window).
  virtual bool IsMacroRunning();
  // The frame's macro-running flag (any thread).
  virtual void SetMacroRunning(bool on) { macro_running_.store(on); }
  bool MacroRunningFlag() const { return macro_running_.load(); }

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

  // The active child window when it is a text window: its text and file
  // name. Headless: false.
  virtual bool ActiveEditorText(std::string* /*text*/, std::string* /*fileName*/) { return false; }

  // --- what a macro run needs ---

  // The module object for a catalogue function ID; null when no module class
  // serves it. The default asks the catalogue's module registry.
  virtual std::unique_ptr<CTovCModul> CreateModule(long id);
  // The listed signal of that serial number in the signal bar, or null. The
  // default asks the signal bar of the macro input/output services.
  virtual CTovSignal* FindListedSignal(long serial);

  // --- starting a macro ---

  // The macro preferences "Debug :" (0..3) and "Show function calls in the message window".
  virtual int16_t MacroTraceLevel() const { return 0; }
  virtual bool ShowMacroCalls() const { return false; }
  // "Error.\nThe macro (<name>) is not loaded.\n<file>", "Load the macro ?":
  // true for OK. Headless: false.
  virtual bool AskLoadMacro(const std::string& /*name*/, const std::string& /*file*/) { return false; }
  // The single-choice dialog "Start a macro" / "Select a macro" over the
  // names: true with the chosen name. Headless: false.
  virtual bool ChooseMacro(const std::vector<std::string>& /*names*/, std::string* /*chosen*/) { return false; }
  // Every function-menu item carrying oldId gets newId.
  virtual void ReplaceMenuItemId(int32_t /*oldId*/, int32_t /*newId*/) {}
  // The parameter dialog of a macro function for its parameters from first
  // on, opened with texts (one per parameter); true on OK with the entered
  // texts in texts. Headless: false (Cancel).
  virtual bool AskMacroParameters(const CTovMacroFunction& /*function*/, int /*first*/,
                                  std::vector<std::string>* /*texts*/) {
    return false;
  }
  // Enables or disables the menu item "Stop running macro" (any thread; the
  // GUI queues it for the main thread).
  virtual void EnableStopItem(bool /*enable*/) {}
  // The frame's running-thread list (any thread): a thread to add or remove;
  // Unregister with null lowers the count.
  virtual void RegisterThread(const void* /*thread*/) {}
  virtual void UnregisterThread(const void* /*thread*/) {}
  // Draws a result signal of a batch run into a picture file; false when it
  // could not. The default has no drawing and says so in the Error window.
  virtual bool SavePicture(CTovSignal* signal, const CTovPictureSpec& spec);

 private:
  std::atomic<bool> macro_running_{false};
  bool compile_warnings_ = false;
  std::vector<std::string> include_path_;
};
