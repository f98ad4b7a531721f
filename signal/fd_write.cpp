/*
 * Repeats the system write from the first unwritten byte until all is out or a call returns 0 or
 * less.
 */
#include "signal/fd_write.h"

#include <unistd.h>

size_t write_fully(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < n) {
    ssize_t k = ::write(fd, p + done, n - done);
    if (k <= 0) break;
    done += static_cast<size_t>(k);
  }
  return done;
}
