/*
 * Routes error, message and report texts to window sinks and log files, and holds the process-wide
 * state that decides where they go. A text enters through WriteError, WriteMessage or WriteReport,
 * which read run_mode and call a virtual window sink outside batch mode; errors and messages may
 * then go to a log through AppendToLog, named by a settings snapshot. An error can also queue a
 * pair that waits in pairs_ until TakeResultPairs fetches it. Settings, log states and pairs have
 * a mutex each, and whether a question may be asked also depends on a per-thread request counter.
 */
#include "signal/frame_services.h"
#include "numlib/fd_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
  // One load serves both the test and the use, so an exchange on another thread cannot slip a null
  // in between. Nothing keeps the object alive for the caller: an installed one must outlive its
  // users.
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
  // A default-constructed id names no thread and so marks the time before set_main_thread was
  // called.
  return main_id() == std::thread::id() || main_id() == std::this_thread::get_id();
}

namespace {
// Counts the open scopes of this thread, so scopes may nest: with two open it is 2, and closing
// the inner one leaves 1, which still counts as serving. A scope has no effect on other threads.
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

namespace {

// Why a log file may not be written to, or empty when it may. The file is
// opened without following a final symbolic link (another user's link in a
// shared folder would make the program write where the link points), and in
// a shared folder with the sticky bit only the user's own file is taken.
bool others_in_sticky_folder(const std::string& path, const struct stat& st) {
  const size_t slash = path.rfind('/');
  // Gives "." for "run.log", "/" for "/run.log" and "/tmp" for "/tmp/run.log".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat dir {};
  return st.st_uid != ::geteuid() && ::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX);
}

std::string log_refusal(const std::string& path, int fd, int open_error) {
  struct stat st {};
  if (fd < 0) {
    if (open_error == ELOOP) return "it is a symbolic link";
    if (open_error == ENXIO) return "it is not a plain file";  // a pipe without a reader
    // The kernel may itself refuse another user's file in a sticky folder.
    if (open_error == EACCES && ::lstat(path.c_str(), &st) == 0 && others_in_sticky_folder(path, st))
      return "it belongs to another user in a shared folder";
    return std::strerror(open_error);
  }
  // Type and owner are taken from the open descriptor, not from the path, so they describe the
  // file that will be written even if the name is changed meanwhile.
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "it is not a plain file";
  if (others_in_sticky_folder(path, st)) return "it belongs to another user in a shared folder";
  return std::string();
}

}  // namespace

// Takes settings_lock_ through Settings(), which is why AppendToLog and LogWhole call it before
// they lock log_lock_: the two locks are then not held together.
std::string CTovFrameServices::LogPath(const std::string& name) const {
  if (name.empty() || name.find('/') != std::string::npos) return name;
  std::string dir = Settings().user_dir;
  return (dir.empty() ? default_user_dir() : dir) + "/" + name;
}

bool CTovFrameServices::AppendToLog(const std::string& name, const std::string& text) {
  if (name.empty()) return false;
  const std::string path = LogPath(name);
  std::lock_guard<std::mutex> g(log_lock_);
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  // errno has to be picked up here, before another call can change it; log_refusal looks at it
  // only when fd is negative.
  std::string refusal = log_refusal(path, fd, errno);
  if (refusal.empty() && write_fully(fd, text.data(), text.size()) != text.size()) refusal = std::strerror(errno);
  // A refused file is closed too. A close error becomes the cause only when nothing failed
  // earlier, so the first cause is the one kept.
  if (fd >= 0 && ::close(fd) != 0 && refusal.empty()) refusal = std::strerror(errno);
  LogState& state = logs_[path];
  if (refusal.empty()) {
    state.written = true;
    return true;
  }
  // Not cleared by later successes, so LogWhole keeps answering false once a text has been lost.
  state.failed = true;
  // Said once for each cause, so that a run of texts does not repeat it.
  if (state.refusal != refusal) {
    state.refusal = refusal;
    std::fputs(("Can't write to the file " + path + ": " + refusal + ".\n").c_str(), stderr);
  }
  return false;
}

bool CTovFrameServices::LogWhole(const std::string& name) const {
  const std::string path = LogPath(name);
  std::lock_guard<std::mutex> g(log_lock_);
  auto it = logs_.find(path);
  return it != logs_.end() && it->second.written && !it->second.failed;
}

int CTovFrameServices::WriteError(const std::string& text, int16_t code) {
  CTovStoreSettings s = Settings();
  std::string shown = (code == -1 ? std::string() : std::string("Error : ")) + text + "\n";
  // Batch runs have no windows: errors go to the error file, or to standard
  // error when there is none or it cannot be written, so that none is lost.
  if (run_mode.load() != CTovRunMode::Batch) ErrorWindow(shown);
  // AppendToLog also returns false for an empty name, and the second test tells the cases apart.
  // Without an error file only batch mode prints here, since ErrorWindow has had the text in the
  // other modes; a configured file that fails is reported in every mode.
  if (!AppendToLog(s.error_file, text + "\n") && (run_mode.load() == CTovRunMode::Batch || !s.error_file.empty()))
    std::fputs(shown.c_str(), stderr);
  if (s.error_dialog && !macro_running.load() && run_mode.load() == CTovRunMode::Interactive && code != -1 && !serving_remote_request()) {
    RingBell();
    AddResultPair(text, "Error ");
  }
  return 5100;
}

int CTovFrameServices::WriteMessage(const std::string& text) {
  if (run_mode.load() != CTovRunMode::Batch) MessageWindow(text);
  CTovStoreSettings s = Settings();
  // Unlike an error, a batch message without a message file is dropped; standard error is used
  // only when a configured file fails.
  if (!s.message_file.empty() && !AppendToLog(s.message_file, text) && run_mode.load() == CTovRunMode::Batch)
    std::fputs(text.c_str(), stderr);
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
  // The swap hands over the pairs in the order they were added and leaves the list empty, with
  // room for 50 again.
  out.swap(pairs_);
  return out;
}

void CTovFrameServices::ErrorWindow(const std::string& text) { std::fputs(text.c_str(), stderr); }
void CTovFrameServices::MessageWindow(const std::string& text) { std::fputs(text.c_str(), stderr); }
void CTovFrameServices::ReportWindow(const std::string& text) { std::fputs(text.c_str(), stderr); }
