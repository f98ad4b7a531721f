// Writing a whole buffer to a file descriptor.
#pragma once

#include <cstddef>

// Writes n bytes from data to fd, continuing after short writes; stops at the
// first failed write. Returns the number of bytes written (n on success).
size_t write_fully(int fd, const void* data, size_t n);
