#include "signal/frame_services.h"
#include "signal/fd_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

std::atomic<CTovRunMode> run_mode{CTovRunMode::Interactive};

namespace {

constexpr size_t kMaxPendingPairs = 50;

CTovFrameServices& headless() {
  static CTovFrameServices s;
  return s;
}

std::atomic<CTovFrameServices*>& installed() {
  static std::atomic<CTovFrameServices*> p{nullptr};
  return p;
}

std::mutex& main_lock() {
  static std::mutex m;
  return m;
}
std::thread::id& main_id() {
  static std::thread::id id;
  return id;
}

}  // namespace

CTovFrameServices& frame_services() {
  CTovFrameServices* p = installed().load();
  return p ? *p : headless();
}

CTovFrameServices* set_frame_services(CTovFrameServices* services) {
  return installed().exchange(services);
}

void set_main_thread() {
  std::lock_guard<std::mutex> g(main_lock());
  main_id() = std::this_thread::get_id();
}

bool on_main_thread() {
  std::lock_guard<std::mutex> g(main_lock());
  return main_id() == std::thread::id() || main_id() == std::this_thread::get_id();
}

namespace {
thread_local int remote_requests = 0;
}  // namespace

CTovRemoteRequestScope::CTovRemoteRequestScope() { ++remote_requests; }
CTovRemoteRequestScope::~CTovRemoteRequestScope() { --remote_requests; }
bool serving_remote_request() { return remote_requests > 0; }

bool can_ask_user() { return run_mode.load() == CTovRunMode::Interactive && on_main_thread() && !serving_remote_request(); }

std::string default_user_dir() {
  const char* home = std::getenv("HOME");
  return home ? std::string(home) + "/.Halvarind" : std::string(".Halvarind");
}

CTovStoreSettings CTovFrameServices::Settings() const {
  std::lock_guard<std::mutex> g(settings_lock_);
  return settings_;
}

void CTovFrameServices::SetSettings(const CTovStoreSettings& s) {
  std::lock_guard<std::mutex> g(settings_lock_);
  settings_ = s;
}

bool CTovFrameServices::AppendToLog(const std::string& name, const std::string& text) {
  if (name.empty()) return false;
  std::string path = name;
  if (name.find('/') == std::string::npos) {
    std::string dir = Settings().user_dir;
    path = (dir.empty() ? default_user_dir() : dir) + "/" + name;
  }
  std::lock_guard<std::mutex> g(log_lock_);
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = write_fully(fd, text.data(), text.size()) == text.size();
  ::close(fd);
  return ok;
}

int CTovFrameServices::WriteError(const std::string& text, int16_t code) {
  CTovStoreSettings s = Settings();
  std::string shown = (code == -1 ? std::string() : std::string("Error : ")) + text + "\n";
  // Batch runs have no windows: errors go to the error file, or to standard
  // error when there is none, so that none is lost.
  if (run_mode.load() != CTovRunMode::Batch) ErrorWindow(shown);
  else if (s.error_file.empty()) std::fputs(shown.c_str(), stderr);
  if (!s.error_file.empty()) AppendToLog(s.error_file, text + "\n");
  if (s.error_dialog && !macro_running.load() && run_mode.load() == CTovRunMode::Interactive && code != -1 && !serving_remote_request()) {
    RingBell();
    AddResultPair(text, "Error ");
  }
  return 5100;
}

int CTovFrameServices::WriteMessage(const std::string& text) {
  if (run_mode.load() != CTovRunMode::Batch) MessageWindow(text);
  CTovStoreSettings s = Settings();
  if (!s.message_file.empty()) AppendToLog(s.message_file, text);
  return 5100;
}

int CTovFrameServices::WriteReport(const std::string& text) {
  if (run_mode.load() != CTovRunMode::Batch) ReportWindow(text);
  return 5100;
}

void CTovFrameServices::WriteText(const std::string& text, int16_t kind) {
  switch (kind) {
    case 0: WriteError(text, 0); break;
    case 1: WriteMessage(text); break;
    case 2: WriteReport(text); break;
    case 3: WriteError(text, -1); break;
    default: break;
  }
}

bool CTovFrameServices::AddResultPair(const std::string& text, const std::string& title) {
  std::lock_guard<std::mutex> g(pairs_lock_);
  if (pairs_.size() >= kMaxPendingPairs) return false;
  pairs_.emplace_back(text, title);
  return true;
}

std::vector<std::pair<std::string, std::string>> CTovFrameServices::TakeResultPairs() {
  std::lock_guard<std::mutex> g(pairs_lock_);
  std::vector<std::pair<std::string, std::string>> out;
  out.swap(pairs_);
  return out;
}

void CTovFrameServices::ErrorWindow(const std::string& text) { std::fputs(text.c_str(), stderr); }
void CTovFrameServices::MessageWindow(const std::string& text) { std::fputs(text.c_str(), stderr); }
void CTovFrameServices::ReportWindow(const std::string& text) { std::fputs(text.c_str(), stderr); }
