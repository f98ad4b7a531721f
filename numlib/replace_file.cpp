#include "numlib/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::atomic<numlib_write_call> g_write{nullptr};

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int fd, const char* p, size_t n) {
  const numlib_write_call call = g_write.load();
  while (n > 0) {
    const ssize_t w = call ? call(fd, p, n) : ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Whether the digits after ".hvtmp-" name a process that no longer lives
// ("<pid>-<n>" and nothing else).
bool left_by_ended_run(const std::string& suffix) {
  const size_t dash = suffix.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (i != dash && (suffix[i] < '0' || suffix[i] > '9')) return false;
  const pid_t pid = static_cast<pid_t>(std::stol(suffix.substr(0, dash)));
  return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporary files of the target that killed runs left.
void remove_stale(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0 || !left_by_ended_run(name.substr(prefix.size()))) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

bool fail(int error_number, std::string* error) {
  if (error) *error = std::strerror(error_number ? error_number : EIO);
  return false;
}

}  // namespace

numlib_write_call set_replace_file_write_call(numlib_write_call call) { return g_write.exchange(call); }

bool replace_file(const std::string& path, const std::string& content, unsigned mode, std::string* error) {
  if (path.empty()) return fail(ENOENT, error);
  remove_stale(folder_of(path), name_of(path) + ".hvtmp-");
  // Counted apart from the program's other writers; O_EXCL settles a clash.
  static std::atomic<unsigned> counter{1u << 20};
  const std::string stem = folder_of(path) + "/" + name_of(path) + ".hvtmp-" + std::to_string(::getpid()) + "-";
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = stem + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(errno, error);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
  int cause = 0;
  if (!write_all(fd, content.data(), content.size()) || ::fsync(fd) != 0) cause = errno ? errno : EIO;
  if (::close(fd) != 0 && cause == 0) cause = errno ? errno : EIO;
  if (cause == 0 && ::rename(temp.c_str(), path.c_str()) != 0) cause = errno ? errno : EIO;
  if (cause != 0) {
    ::unlink(temp.c_str());
    return fail(cause, error);
  }
  // The new name must reach the disk too, or a power loss could bring back
  // the folder without it.
  const int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}
