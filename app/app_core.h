// CTovAppCore: the application without any window, so that batch (-b) and
// silent (-bs) runs need no display: the settings, the user and home
// directories, the signal bar, the function catalogue, the macro manager,
// the command-line processor with its batch-call record, the command server,
// the running-thread list, the window-request queue and the message routing.
// The console application of the batch and silent modes owns one
// (app_entry.cpp); the interactive main frame owns a CTovGuiCore
// (gui_core.h), which derives from it and overrides the window hooks.
// Headless, the windows are the log files and standard error.
//
// It implements the interfaces the lower libraries reach the application
// through: CTovFrameServices (signal store: output windows, log files,
// questions), CTovShellServices (function runner: signal bar, threads,
// window requests), CTovMacroHost (macro manager: run mode, include path,
// macro-running check), CTovMacroIoServices (macro input/output module:
// signal bar, window requests), CTovMenuServices (function menus: macros
// and declarations) and CTovCommandTarget (command-line processor).
//
// Start-up: construct, then Init (in the workbench after the frame made its
// windows), then ParseCommandLine; shutdown: RequestClose. Everything but
// the members marked (any thread) runs on the main thread.
#pragma once

#include <atomic>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/command_server.h"
#include "app/config_files.h"
#include "app/settings.h"
#include "catalog/func_menu.h"
#include "catalog/shell_services.h"
#include "catalog/window_requests.h"
#include "macro/macro_host.h"
#include "modules/macro_io_services.h"
#include "signal/frame_services.h"

class CTovFuncCatalog;
class CTovMacroManager;
class CTovSignalBar;

// Switches of the program's command line that start-up reads before anything
// else (the processor skips them).
struct CTovStartSwitches {
  int mode = 0;                 // 0 interactive, 1 batch (-b), 2 silent (-bs)
  bool help = false;            // an argument beginning "--h"
  bool load_start_files = true; // off with -n
  bool start_afresh = false;    // on with -z
};
// Scans the switches in order (later ones win) and applies -h<dir> at once.
CTovStartSwitches scan_start_switches(const std::vector<std::string>& args);

class CTovAppCore : public CTovFrameServices,
                    public CTovShellServices,
                    public CTovMacroHost,
                    public CTovMacroIoServices,
                    public CTovMenuServices,
                    public CTovCommandTarget {
 public:
  // err: where the command line prints (standard error in the program).
  CTovAppCore(const CTovStartSwitches& switches, std::ostream& err);
  ~CTovAppCore() override;
  CTovAppCore(const CTovAppCore&) = delete;
  CTovAppCore& operator=(const CTovAppCore&) = delete;

  // Second construction step: include path, macro manager, signal bar and
  // catalogue; installs the core as the frame services and the bridges.
  void Init();

  // --- start-up pieces (interactive mode) -----------------------------
  // Reads Halvarind.ini (deleted first with -z); false when it is missing
  // (a first start). read receives the usable size and split values.
  bool ReadIniFile(CTovIniRead* read);
  CTovTextWindows ReadTextIni();
  void LoadStartMacros();
  void LoadStartSignals();

  // --- the command line and the batch run ------------------------------
  int32_t ParseCommandLine(const std::vector<std::string>& args);
  // The recorded call; true when it failed. Without a -m call, arguments
  // that asked for work of their own (-x, -i, ...) leave nothing to run.
  bool RunBatchCall();

  // --- shutdown -----------------------------------------------------------
  // true when nothing runs. While a macro runs, false after telling the user.
  // While function threads run, false: it asks whether to abort them (not
  // again once they are aborted for the close); on OK they are aborted and
  // the close waits for them (CloseAfterThreads); without a way to ask, the
  // user is told instead.
  bool CanClose();
  // True once the user chose to abort the running threads to close and the
  // last of them has ended: the owner then closes.
  bool CloseAfterThreads() const;
  // The close sequence up to destroying the frame: refused while threads
  // run; saves the user's files in the interactive mode only. true when the
  // application may end.
  bool RequestClose();
  // Writes the signal set, the macro list, dir.ini, Halvarind.ini and
  // HVtext.ini into the user directory (nothing when it does not exist);
  // with force_signals the signal set is written even when RestoreSignals is off.
  void SaveAll(bool force_signals = false);
  bool Closing() const { return closing_; }

  // --- the command server and the idle step ---------------------------
  CTovCommandServer& Server() { return server_; }
  // Serves the command port for at most timeout_ms, then runs the idle step.
  void PollOnce(int timeout_ms);
  // Set when a quit command arrived; the owner then closes.
  bool QuitRequested() const { return quit_requested_; }
  void ClearQuitRequest() { quit_requested_ = false; }
  // The silent mode's main loop: serves until a quit command closes the
  // application. Returns the exit status (0). The caller first makes sure
  // the port is served: without it nothing could reach or stop the program.
  int RunSilent();
  // Carries out the queued window requests, pending message boxes and
  // progress requests.
  void IdleStep();

  // --- state --------------------------------------------------------------
  int Mode() const { return switches_.mode; }
  const CTovStartSwitches& Switches() const { return switches_; }
  CTovSettings& Prefs() { return settings_; }
  const std::string& UserDir() const { return user_dir_; }
  const std::string& HomeDir() const { return home_dir_; }
  bool UserDirExists() const { return is_directory(user_dir_); }
  bool FirstStart() const { return first_start_; }
  CTovSignalBar* Bar() const { return bar_.get(); }
  CTovFuncCatalog* Catalog() const { return catalog_.get(); }
  CTovMacroManager* Macros() const { return macros_.get(); }
  CTovCommandLine& CommandLine() { return line_; }
  int RunningThreads() const { return running_threads_.load(); }
  // Remembered directories, kinds 1..5 (2 falls back to 1); any other kind
  // gives the user's home prefix.
  std::string GetLastDir(int kind) const;
  void SetLastDir(const std::string& file_path, int kind);
  // True while a macro thread or a batch run works (any thread).
  bool MacroRunning() const { return macro_thread_.load() || batch_runs_.load() > 0; }

  // --- CTovShellServices ------------------------------------------------
  CTovSignal* GetSelectedChain() override;
  void IncUse(int32_t serial) override;
  void DecUse(int32_t serial) override;
  int16_t AddSignal(CTovSignal* signal, bool noIcon) override;
  void RedrawSignalBar() override { RefreshIconBar(); }
  void RegisterThread(const void* thread) override;
  void UnregisterThread(const void* thread) override;
  void QueueWindowRequest(const CTovWindowRequest& request) override;
  bool OpenResultWindow() const override { return open_result_window_.load(); }
  bool ShowFunctionCalls() const override { return show_function_calls_.load(); }

  // --- CTovMacroHost -----------------------------------------------------
  bool IsMacroRunning() override;
  void SetMacroRunning(bool on) override;
  bool SavePicture(CTovSignal* signal, const CTovPictureSpec& spec) override;
  bool CompileWarningsOn() const override { return settings_.MacroWarnings; }
  std::vector<std::string> IncludePath() const override { return settings_.IncludePaths; }
  CTovSignal* FindListedSignal(long serial) override;
  int16_t MacroTraceLevel() const override { return static_cast<int16_t>(settings_.MacroDebugLevel); }
  bool ShowMacroCalls() const override { return settings_.MacroShowCalls; }

  // --- CTovMacroIoServices -------------------------------------------------
  CTovSignalBar* SignalBar() override { return bar_.get(); }

  // --- function menus (app_menus.cpp) -----------------------------------
  // The default menus, replaced by the saved user menu ("menu.hvt" of the
  // user directory, else of the home directory) when "Load user menu" is on.
  void LoadFunctionMenus();
  // Saves the installed function menus as "menu.hvt" in the user directory.
  void SaveFunctionMenus();
  // Starts what the function-menu command names: a macro function through
  // the macro manager, a catalogue function on the selected signals after
  // its parameter dialog. False when the command names nothing.
  bool StartMenuCommand(int command);
  // The help listing: introduction, catalogue functions, macros.
  std::string FunctionListText();

  // --- CTovMenuServices --------------------------------------------------
  int32_t FindExportedMacro(const std::string& name) override;
  int32_t FindMacro(const std::string& name) override;
  bool MacroName(int32_t id, std::string* name) override;
  bool UnloadedMacro(int32_t id, std::string* name, std::string* file) override;
  std::string MacroFile(int32_t id) override;
  std::vector<std::pair<int32_t, std::string>> ExportedMacros() override;
  std::string MacroHomeDir() override { return home_dir_; }
  std::string Declaration(int32_t id) override;

  // --- CTovCommandTarget -------------------------------------------------
  bool LoadArgumentFile(const std::string& name) override;
  int LoadInputFile(const std::string& path) override;
  void LoadMacroFile(const std::string& path) override;
  void ClearMacros() override;
  void RemoveAllSignals() override;
  bool WriteMenuStrings() override;
  // Outside the interactive mode the call runs at once and then deletes the
  // signals it loaded and made; in the workbench it is started in a thread
  // of its own (false: started or ran, true: refused or failed).
  bool RunBatch(const CTovBatchCall& call) override;
  bool MacrosInUse() override;
  bool SignalsInUse() override;
  int32_t FindCatalogFunction(const std::string& name) override;
  std::string CatalogDeclaration(int32_t id, bool with_result, int16_t variable_inputs) override;
  void CompileCallMacro(const std::string& name, const std::string& text) override;
  CTovSettings& Preferences() override { return settings_; }
  // Hands the preferences the lower libraries read to them.
  void SettingsChanged() override;

 protected:
  // What the GUI core (gui_core.h) puts onto the frame's windows. Headless:
  // requests for windows are dropped (there are none), a box is an
  // Error-window text.
  virtual void CarryOutWindowRequest(const CTovWindowRequest& request);
  virtual void ShowErrorBox(const std::string& caption, const std::string& text);
  // The pending message boxes (text, caption) the idle step took; headless
  // they were already written to the Error window and are dropped.
  virtual void ShowResultPairs(const std::vector<std::pair<std::string, std::string>>& pairs) { (void)pairs; }
  // Wakes the main thread after a request was queued (any thread).
  virtual void WakeUpMainThread() {}
  // The frame's geometry and the message windows' for the ini files.
  virtual CTovFrameGeometry CurrentGeometry() const { return CTovFrameGeometry{}; }
  virtual CTovTextWindows CurrentTextWindows() const { return CTovTextWindows{}; }

 private:
  void WriteIniFiles();
  void UpdateMacroFlag();
  // The workbench's batch call in its thread; false when it did not start.
  bool StartBatchThread(const CTovBatchCall& call);

  CTovStartSwitches switches_;
  std::ostream& err_;
  CTovSettings settings_;
  std::string user_dir_;
  std::string home_dir_;
  CTovLastDirs last_dirs_;
  bool first_start_ = false;
  bool closing_ = false;
  bool close_after_threads_ = false;
  bool quit_requested_ = false;

  std::unique_ptr<CTovMacroManager> macros_;
  std::unique_ptr<CTovSignalBar> bar_;
  std::unique_ptr<CTovFuncCatalog> catalog_;
  CTovCommandLine line_;
  CTovCommandServer server_;
  CTovWindowRequestQueue requests_;

  std::mutex thread_lock_;
  std::set<const void*> threads_;
  std::atomic<int> running_threads_{0};
  std::atomic<bool> macro_thread_{false};
  std::atomic<int> batch_runs_{0};
  std::thread batch_thread_;
  bool picture_failed_ = false;
  std::atomic<bool> open_result_window_{false};
  std::atomic<bool> show_function_calls_{true};
};
