/*
 * Carries a buffer to a descriptor in as many writes as it takes, and flushes it, through two call
 * pointers swapped atomically, where null selects the system call.
 */
#include "numlib/fd_write.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {
std::atomic<CTovWriteCall> write_call{nullptr};
std::atomic<CTovSyncCall> sync_call{nullptr};
}  // namespace

CTovWriteCall set_write_call(CTovWriteCall call) { return write_call.exchange(call); }
CTovSyncCall set_sync_call(CTovSyncCall call) { return sync_call.exchange(call); }

int sync_to_disk(int fd) {
  const CTovSyncCall call = sync_call.load();
  return call ? call(fd) : ::fsync(fd);
}

size_t write_fully(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  const CTovWriteCall call = write_call.load();
  size_t done = 0;
  while (done < n) {
    ssize_t k = call ? call(fd, p + done, n - done) : ::write(fd, p + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      // A write of zero bytes need not set errno, and the caller would read a stale reason.
      if (k == 0) errno = ENOSPC;
      break;
    }
    done += static_cast<size_t>(k);
  }
  return done;
}
