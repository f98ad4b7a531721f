// Writing a whole buffer to a file descriptor.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Writes n bytes from data to fd, continuing after short writes; stops at the
// first failed write (errno tells why). Returns the number of bytes written
// (n on success).
size_t write_fully(int fd, const void* data, size_t n);

// The system call write_fully makes; tests put one in that fails as a full
// disk does. Returns the one it replaces (nullptr restores ::write).
using CTovWriteCall = ssize_t (*)(int fd, const void* data, size_t n);
CTovWriteCall set_write_call(CTovWriteCall call);
