// A write call for the safe writer's test hook (set_write_call of
// numlib/fd_write.h) that behaves like a disk with `room` bytes left: it
// takes that many more bytes, then reports the disk full.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace filling_disk {

inline size_t room = 0;

inline ssize_t write(int fd, const void* data, size_t n) {
  if (room == 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t k = n < room ? n : room;
  room -= k;
  return ::write(fd, data, k);
}

}  // namespace filling_disk
