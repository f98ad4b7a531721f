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

// Flushes fd's file (or folder) to the disk: 0, or -1 with errno. Tests put
// in a call that fails as a failing device does (nullptr restores ::fsync).
int sync_to_disk(int fd);
using CTovSyncCall = int (*)(int fd);
CTovSyncCall set_sync_call(CTovSyncCall call);
