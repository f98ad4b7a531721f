/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target.
 * The calls run Open, Write as often as needed, then Commit; the first error is latched in failed_
 * and stops the later steps. fd_ and temp_ record what is still owned, and Abandon, run by the
 * destructor and at the start of Open, releases it. Names carry the process number, which lets a
 * later run recognise leftovers of ended processes.
 */
#include "numlib/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "numlib/fd_write.h"

namespace {

constexpr const char kMark[] = ".hvtmp-";

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "<digits>-<digits>" and nothing else: the process number, or 0.
pid_t owner_of_suffix(const std::string& suffix) {
  const size_t dash = suffix.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == suffix.size()) return 0;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (i != dash && (suffix[i] < '0' || suffix[i] > '9')) return 0;
  // At most nine digits, so the number fits both std::stol and a 32-bit pid_t.
  if (dash > 9) return 0;
  return static_cast<pid_t>(std::stol(suffix.substr(0, dash)));
}

bool process_gone(pid_t pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  // Signal 0 only tests for existence. A failure with EPERM means the process lives under another
  // user, so only ESRCH counts as gone.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the entries of folder whose name is a temporary name (with the
// given prefix, when one is given) of a run that no longer lives.
void remove_stale(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    size_t mark;
    if (!prefix.empty()) {
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      // The prefix ends with the mark, so this steps back to where the mark begins: 12 - 7 = 5 for
      // "a.txt.hvtmp-".
      mark = prefix.size() - (sizeof(kMark) - 1);
    } else {
      // Searches from the end, because the target's own name may contain the mark.
      mark = name.rfind(kMark);
      if (mark == std::string::npos || mark == 0) continue;
    }
    const pid_t owner = owner_of_suffix(name.substr(mark + sizeof(kMark) - 1));
    if (!process_gone(owner)) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails the regular-file test and stays.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
      ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace

std::string safe_temp_prefix(const std::string& target) { return name_of(target) + kMark; }

void RemoveStaleTemporaries(const std::string& target) {
  remove_stale(folder_of(target), safe_temp_prefix(target));
}

void RemoveStaleTemporariesIn(const std::string& folder) { remove_stale(folder.empty() ? "." : folder, ""); }

CTovSafeFile::~CTovSafeFile() { Abandon(); }

void CTovSafeFile::Fail(int error_number) {
  if (failed_) return;
  failed_ = true;
  error_ = std::strerror(error_number ? error_number : EIO);
}

bool CTovSafeFile::Open(const std::string& path, unsigned mode, Replaced replaced) {
  Abandon();
  failed_ = false;
  error_.clear();
  path_ = path;
  if (path.empty()) {
    Fail(ENOENT);
    return false;
  }
  RemoveStaleTemporaries(path);
  // Shared by all objects of the process, so two saves of the same target at once get different
  // names.
  static std::atomic<unsigned> counter{0};
  const std::string stem = folder_of(path) + "/" + safe_temp_prefix(path) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = stem + std::to_string(counter++);
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
    // Only a name already taken is worth another number; other errors would repeat.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    Fail(errno);
    temp_.clear();
    return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // A replaced file keeps its mode, but a private file never opens up.
    mode_t keep = st.st_mode & 07777;
    // With mode 0600, a target found at 0644 becomes 0600; with mode 0644 it would keep its
    // rights.
    if (replaced == Replaced::PrivateStaysPrivate && (mode & 077) == 0) keep &= ~static_cast<mode_t>(077);
    ::fchmod(fd_, keep);
  }
  return true;
}

bool CTovSafeFile::Write(const void* data, size_t n) {
  if (failed_ || fd_ < 0) {
    if (!failed_) Fail(EBADF);
    return false;
  }
  if (write_fully(fd_, data, n) != n) Fail(errno);
  return !failed_;
}

bool CTovSafeFile::Commit() {
  if (fd_ < 0) {
    if (!failed_) Fail(EBADF);
    return false;
  }
  // The data must be on disk before the rename, or a power loss could leave the new name on
  // incomplete content.
  if (!failed_ && sync_to_disk(fd_) != 0) Fail(errno);
  const int fd = fd_;
  // Cleared before the close, so that Abandon cannot close the same number again after it has been
  // reused.
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (!failed_ && ::rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno);
  if (failed_) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  // The rename itself must reach the disk too, or a power loss could bring
  // back the folder without the new name.
  const int dir = ::open(folder_of(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The target is already replaced at this point, so a folder that cannot be opened or flushed
  // does not turn the result into a failure.
  if (dir >= 0) {
    sync_to_disk(dir);
    ::close(dir);
  }
  return true;
}

void CTovSafeFile::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  // Empty after a successful Commit, so the destructor then removes nothing.
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}
