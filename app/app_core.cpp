#include "app/app_core.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <ostream>

#include "app/batch_picture.h"
#include "app/batch_run.h"
#include "app/draw_settings.h"
#include "catalog/func_catalog.h"
#include "draw/window_refs.h"
#include "macro/catalog_signature.h"
#include "macro/macro_manager.h"
#include "numlib/bridge.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"
#include "signal/file_handler.h"
#include "signal/home_dir.h"
#include "signal/message_bridges.h"
#include "signal/progress.h"
#include "signal/signal_bar.h"

namespace {

constexpr const char* kThreadsRunning = "Can't close application.\nThere are running threads.";

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

CTovStartSwitches scan_start_switches(const std::vector<std::string>& args) {
  CTovStartSwitches s;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 2 || a[0] != '-') continue;
    switch (a[1]) {
      case 'h':
        set_home_dir(a.substr(2).c_str());
        break;
      case '-':
        if (a.size() > 2 && a[2] == 'h') s.help = true;
        break;
      case 'b':
        s.mode = a.size() > 2 && a[2] == 's' ? 2 : 1;
        break;
      case 'n':
        s.load_start_files = false;
        break;
      case 'z':
        s.start_afresh = true;
        break;
      default:
        break;
    }
  }
  return s;
}

CTovAppCore::CTovAppCore(const CTovStartSwitches& switches, std::ostream& err)
    : switches_(switches),
      err_(err),
      line_(*this, err),
      server_(CTovCommandServer::Callbacks{
          [this](const std::string& line) { return ParseCommandLine({std::string(), line}); },
          CTovCommandLine::kQuit, [this] { quit_requested_ = true; },
          [this](const std::string& text) { WriteError(text, 0); }}) {
  run_mode.store(static_cast<CTovRunMode>(switches.mode));
  CTovFileHandler::InitHandlers();
  user_dir_ = user_dir_path();
  if (is_directory(user_dir_)) {
    std::ifstream in(user_dir_ + "/dir.ini");
    if (in.good()) read_dir_text(in, &last_dirs_);
  } else {
    ensure_user_dir(user_dir_);
  }
  const char* home = get_home_dir();
  home_dir_ = home ? home : "";
  create_wavelet(0, 4, 0, nullptr);
  set_boundary_treatment(4);
  // The server's address and port are the only preference every mode reads.
  read_server_preference(user_dir_ + "/Halvarind.ini", &settings_);
  server_.Listen(settings_.ServerAnyAddress, settings_.ServerPort);
  SettingsChanged();
}

CTovAppCore::~CTovAppCore() {
  // A call the workbench runs in its thread uses the bar and the macros.
  if (batch_thread_.joinable()) batch_thread_.join();
  server_.Close();
  if (signal_bar() == bar_.get()) set_signal_bar(nullptr);
  if (MacroIoServices() == this) SetMacroIoServices(nullptr);
  if (&frame_services() == static_cast<CTovFrameServices*>(this)) set_frame_services(nullptr);
  catalog_.reset();
  bar_.reset();
  macros_.reset();
}

void CTovAppCore::Init() {
  settings_.IncludePaths.insert(settings_.IncludePaths.begin(), home_dir_ + "/hvm");
  set_frame_services(this);
  install_signal_bridges();
  macros_ = std::make_unique<CTovMacroManager>();
  macros_->SetHost(this);
  bar_ = std::make_unique<CTovSignalBar>();
  set_signal_bar(bar_.get());
  SetMacroIoServices(this);
  catalog_ = std::make_unique<CTovFuncCatalog>(this);
  macros_->SetCatalog(catalog_.get());
  catalog_->SetMenuServices(this);
  SettingsChanged();
  // The interactive program goes on without the port (the silent mode,
  // whose only interface it is, does not start without it: app_entry.cpp).
  // Said once in the Error window; no error box at start for it.
  if (switches_.mode == 0 && !server_.Listening()) WriteError("Error : " + server_.ListenFailure(), -1);
}

void CTovAppCore::SettingsChanged() {
  CTovStoreSettings s = CTovFrameServices::Settings();
  s.user_dir = user_dir_;
  s.error_file = settings_.SaveErrorFile ? settings_.ErrorFileName : std::string();
  s.message_file = settings_.SaveMessageFile ? settings_.MessageFileName : std::string();
  s.error_dialog = settings_.ErrorDialog;
  s.input_dialog = static_cast<int16_t>(settings_.InputDialogMode);
  s.restore_signals = settings_.RestoreSignals;
  s.ascii_export.decimal_point = settings_.DecimalPoint;
  s.ascii_export.separator = static_cast<int16_t>(settings_.SeparatorIndex);
  s.ascii_export.separators.assign(settings_.SeparatorStrings.begin(), settings_.SeparatorStrings.end());
  SetSettings(s);
  open_result_window_.store(settings_.OpenResultWindow);
  show_function_calls_.store(settings_.ShowFunctionCalls);
  set_draw_prefs(draw_prefs_of(settings_));
}

// ------------------------------------------------------------ start-up

bool CTovAppCore::ReadIniFile(CTovIniRead* read) {
  first_start_ = true;
  const std::string path = user_dir_ + "/Halvarind.ini";
  if (switches_.start_afresh) ::unlink(path.c_str());
  std::ifstream in(path);
  if (!in.good()) return false;
  first_start_ = false;
  read_ini_text(in, &settings_, read);
  SettingsChanged();
  return true;
}

CTovTextWindows CTovAppCore::ReadTextIni() {
  std::ifstream in(user_dir_ + "/HVtext.ini");
  return in.good() ? read_text_ini(in) : CTovTextWindows{};
}

void CTovAppCore::LoadStartMacros() {
  std::string list = user_dir_ + "/macro.hvl";
  if (switches_.start_afresh) ::unlink(list.c_str());
  if (!file_exists(list)) {
    list = home_dir_ + "/macro.hvl";
    if (switches_.start_afresh) list.clear();
  }
  if (!list.empty() && file_exists(list)) {
    if (settings_.RestoreMacros) macros_->LoadMacroList(list);
    return;
  }
  if (!first_start_) return;
  const std::string folder = home_dir_ + "/macros";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> files;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (ends_with(name, ".hvm") && file_exists(folder + "/" + name)) files.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  for (const std::string& f : files)
    if (!macros_->IsLoaded(f)) macros_->LoadMacro(f);
}

void CTovAppCore::LoadStartSignals() {
  if (!switches_.load_start_files || switches_.start_afresh) return;
  // The session's windows name their signals by their places in this set.
  const int32_t before = bar_->GetCount();
  set_session_signal_base(before);
  const std::string set = user_dir_ + "/sig.hvs";
  if (bar_->LoadSignalSet(set, true) != 0) return;
  // No set saved yet, or an empty one (saved while restoring was off): nothing
  // to report. Anything else that does not read is damaged; the signals read
  // before the fault stay, and the file is moved aside before the save at
  // exit can replace it.
  struct stat st {};
  if (::stat(set.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
  const int32_t loaded = bar_->GetCount() - before;
  const std::string aside = set + ".damaged";
  const bool kept = ::rename(set.c_str(), aside.c_str()) == 0;
  std::string text = "The saved signal set " + set + " is damaged: ";
  text += loaded > 0 ? std::to_string(loaded) + (loaded == 1 ? " signal was" : " signals were") + " restored from it"
                     : "no signal was restored from it";
  text += kept ? ". It is kept as " + aside + "." : ", and it could not be moved aside (" + std::string(std::strerror(errno)) + ").";
  WriteError(text, 0);
}

int32_t CTovAppCore::ParseCommandLine(const std::vector<std::string>& args) { return line_.Parse(args); }

// ------------------------------------------------------------ shutdown

bool CTovAppCore::CanClose() {
  if (MacroRunning()) {
    ShowErrorBox("Error by 'close application'", kThreadsRunning);
    return false;
  }
  if (running_threads_.load() == 0) return true;
  if (close_after_threads_) return false;  // already asked: the close waits for them
  const int answer = AskOkCancel("Close application",
                                 "There are running threads.\nAbort them and close the application ?");
  if (answer < 0) ShowErrorBox("Error by 'close application'", kThreadsRunning);
  if (answer != 1) return false;
  gauge_abort_all();
  close_after_threads_ = true;
  MessageWindow("\nThe running threads are aborted; the application closes when they have ended.\n");
  return false;
}

bool CTovAppCore::CloseAfterThreads() const { return close_after_threads_ && running_threads_.load() == 0; }

bool CTovAppCore::RequestClose() {
  if (closing_) return true;
  if (!CanClose()) return false;
  closing_ = true;
  if (switches_.mode == 0) SaveAll();
  server_.Close();
  return true;
}

void CTovAppCore::SaveAll(bool force_signals) {
  if (!UserDirExists()) return;
  const bool restore = settings_.RestoreSignals;
  if (force_signals) settings_.RestoreSignals = true;
  SettingsChanged();
  bar_->SaveSignalSet(user_dir_ + "/sig.hvs", false, true);
  settings_.RestoreSignals = restore;
  SettingsChanged();
  macros_->SaveMacroList(user_dir_);
  if (settings_.LoadUserMenu) SaveFunctionMenus();
  if (!write_file_safely(user_dir_ + "/dir.ini", dir_file_text(last_dirs_))) return;
  WriteIniFiles();
}

void CTovAppCore::WriteIniFiles() {
  write_file_safely(user_dir_ + "/Halvarind.ini", ini_file_text(CurrentGeometry(), settings_));
  write_file_safely(user_dir_ + "/HVtext.ini", text_ini_text(CurrentTextWindows()));
}

// ------------------------------------------------------------ serving

void CTovAppCore::PollOnce(int timeout_ms) {
  {
    // Nothing a client sends, accepted or refused, waits for a person: the
    // texts go to the Error window and questions take their defaults.
    CTovRemoteRequestScope remote;
    server_.Poll(timeout_ms);
  }
  IdleStep();
}

int CTovAppCore::RunSilent() {
  for (;;) {
    PollOnce(100);
    if (quit_requested_) {
      quit_requested_ = false;
      if (RequestClose()) return 0;
    }
  }
}

void CTovAppCore::IdleStep() {
  for (const CTovWindowRequest& r : requests_.TakeAll()) CarryOutWindowRequest(r);
  auto pairs = TakeResultPairs();
  if (!pairs.empty()) ShowResultPairs(pairs);
  if (gauge_queue_pending()) gauge_queue_drain();
}

void CTovAppCore::CarryOutWindowRequest(const CTovWindowRequest& request) {
  if (request.kind == CTovWindowRequest::kRefreshBar) RefreshIconBar();
}

void CTovAppCore::ShowErrorBox(const std::string& caption, const std::string& text) {
  (void)caption;
  WriteError(text, 0);
}

// ------------------------------------------------------------ state

std::string CTovAppCore::GetLastDir(int kind) const {
  if (kind == 2 && last_dirs_[1].empty()) return last_dirs_[0];
  if (kind >= 1 && kind <= 5) return last_dirs_[static_cast<size_t>(kind - 1)];
  return user_home_prefix();
}

void CTovAppCore::SetLastDir(const std::string& file_path, int kind) {
  if (kind < 1 || kind > 5) return;
  size_t slash = file_path.rfind('/');
  last_dirs_[static_cast<size_t>(kind - 1)] = slash == std::string::npos ? std::string() : file_path.substr(0, slash);
}

void CTovAppCore::UpdateMacroFlag() { macro_running.store(MacroRunning()); }

// The macro thread sets and clears this flag; a batch run counts apart, so
// that its end never clears the flag of a running macro thread.
void CTovAppCore::SetMacroRunning(bool on) {
  macro_thread_.store(on);
  UpdateMacroFlag();
}

// ------------------------------------------------------------ shell services

CTovSignal* CTovAppCore::GetSelectedChain() { return bar_->GetSelectedChain(); }
void CTovAppCore::IncUse(int32_t serial) { bar_->IncUse(serial); }
void CTovAppCore::DecUse(int32_t serial) { bar_->DecUse(serial); }
int16_t CTovAppCore::AddSignal(CTovSignal* signal, bool noIcon) { return bar_->AddSignal(signal, noIcon); }

void CTovAppCore::RegisterThread(const void* thread) {
  std::lock_guard<std::mutex> g(thread_lock_);
  threads_.insert(thread);
  running_threads_.fetch_add(1);
}

void CTovAppCore::UnregisterThread(const void* thread) {
  std::lock_guard<std::mutex> g(thread_lock_);
  if (thread)
    threads_.erase(thread);
  else if (running_threads_.load() > 0)
    running_threads_.fetch_sub(1);
}

void CTovAppCore::QueueWindowRequest(const CTovWindowRequest& request) {
  requests_.Push(request);
  WakeUpMainThread();
}

// ------------------------------------------------------------ macro host

bool CTovAppCore::IsMacroRunning() {
  if (!MacroRunning()) return false;
  ShowErrorBox("Error by macro", "A macro thread is running.\nCan't execute this function.");
  return true;
}

bool CTovAppCore::SavePicture(CTovSignal* signal, const CTovPictureSpec& spec) {
  // A picture that cannot be drawn or written fails the run.
  if (signal && save_batch_picture(*signal, spec)) return true;
  picture_failed_ = true;
  return false;
}

CTovSignal* CTovAppCore::FindListedSignal(long serial) {
  return bar_ ? bar_->FindSignal(static_cast<int32_t>(serial)) : nullptr;
}

// ------------------------------------------------------------ command target

bool CTovAppCore::LoadArgumentFile(const std::string& name) {
  switch (FileTypeFromName(name)) {
    case kFileHva:
    case kFileHvb:
    case kFileTov:
      bar_->LoadFile(name);
      return true;
    case kFileHvs:
      bar_->LoadSignalSet(name, false);
      return true;
    default:
      // A macro list loads the macro files it names.
      if (name.find(".hvl") != std::string::npos || name.find(".HVL") != std::string::npos) {
        if (!macros_->LoadMacroList(name)) WriteError("Can't load the macro list " + name + ".", 0);
        return true;
      }
      if (name.find(".hvm") == std::string::npos) return false;
      LoadMacroFile(name);
      return true;
  }
}

int CTovAppCore::LoadInputFile(const std::string& path) { return bar_->LoadFile(path); }

void CTovAppCore::LoadMacroFile(const std::string& path) { macros_->LoadMacro(path); }

void CTovAppCore::ClearMacros() { macros_->Clear(); }

void CTovAppCore::RemoveAllSignals() {
  // Function threads read listed signals: deleting them under a thread would
  // pull the samples from under it.
  if (running_threads_.load() > 0 || MacroRunning()) {
    WriteError("Can't delete the signals.\nThey are used by a thread.", 0);
    return;
  }
  bar_->RemoveAll();
  RefreshIconBar();
}

bool CTovAppCore::RunBatch(const CTovBatchCall& call) {
  // One analysis at a time: a batch run waits for no thread, so it refuses
  // while function or macro threads work.
  if (running_threads_.load() > 0 || MacroRunning()) {
    WriteError("Can't run the batch call.\nThere are running threads.", 0);
    return true;
  }
  if (switches_.mode == 0) return !StartBatchThread(call);
  // Outside the workbench nobody sees the signal bar: what the call loaded
  // and made goes once its outputs are written, so that a server taking
  // call after call keeps its memory and never fills the bar. Signals that
  // were listed before the call (-i) stay.
  const std::vector<int32_t> before = bar_->Serials();
  batch_runs_.fetch_add(1);
  UpdateMacroFlag();
  picture_failed_ = false;
  int status = run_batch_call(*macros_, call, picture_failed_);
  batch_runs_.fetch_sub(1);
  UpdateMacroFlag();
  bar_->DeleteAllBut(before);
  const int16_t count = bar_->GetCount();
  if (batch_cursor.load() > count) batch_cursor.store(count);
  RefreshIconBar();
  return status < 0;
}

bool CTovAppCore::StartBatchThread(const CTovBatchCall& call) {
  // Run like a menu call: the workbench repaints, the port serves and the
  // progress window's abort button works while the call runs; closing,
  // deleting the signals and a second call are refused until it ends.
  if (batch_thread_.joinable()) batch_thread_.join();  // the last call's, ended
  batch_runs_.fetch_add(1);
  UpdateMacroFlag();
  RegisterThread(&batch_thread_);
  EnableStopItem(true);
  try {
    batch_thread_ = std::thread([this, call] {
      // The call's texts go to the Error window; no box waits for a click.
      CTovRemoteRequestScope remote;
      picture_failed_ = false;
      run_batch_call(*macros_, call, picture_failed_);
      EnableStopItem(false);
      QueueWindowRequest(CTovWindowRequest::Refresh());
      batch_runs_.fetch_sub(1);
      UpdateMacroFlag();
      UnregisterThread(nullptr);
      UnregisterThread(&batch_thread_);
    });
  } catch (const std::system_error&) {
    WriteError("Can't start thread!", 0);
    EnableStopItem(false);
    batch_runs_.fetch_sub(1);
    UpdateMacroFlag();
    UnregisterThread(nullptr);
    UnregisterThread(&batch_thread_);
    return false;
  }
  return true;
}

bool CTovAppCore::MacrosInUse() {
  // A running call's macros (the wrapper a new -m would replace) stay as they are.
  if (!MacroRunning()) return false;
  WriteError("Can't change the macros.\nThere are running threads.", 0);
  return true;
}

bool CTovAppCore::SignalsInUse() {
  if (running_threads_.load() == 0 && !MacroRunning()) return false;
  WriteError("Can't delete the signals.\nThey are used by a thread.", 0);
  return true;
}

bool CTovAppCore::RunBatchCall() {
  if (line_.Call().function.empty() && line_.OtherWorkAsked()) return false;
  return RunBatch(line_.Call());
}

int32_t CTovAppCore::FindCatalogFunction(const std::string& name) {
  return FindIdAndSignature(*catalog_, name, nullptr, nullptr);
}

std::string CTovAppCore::CatalogDeclaration(int32_t id, bool with_result, int16_t variable_inputs) {
  return GetDeclaration(*catalog_, id, with_result, CTovRunMode::Batch, variable_inputs);
}

void CTovAppCore::CompileCallMacro(const std::string& name, const std::string& text) {
  macros_->DropGeneratedFunction(name);
  macros_->CompileText(text);
}
