// A fresh name for a picture file of a test: a unique temporary name with
// the extension, no file made (empty when no temporary name could be had).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string temp_picture_name(const char* extension) {
  char name[] = "/tmp/hv_picture_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  std::remove(name);
  return std::string(name) + extension;
}
