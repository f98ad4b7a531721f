/*
 * Finds the installation directory, preferring a path stored by set_home_dir to the environment,
 * with one mutex around the writes to both fixed buffers.
 */
#include "signal/home_dir.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

char set_path[260];
char answer[261];
std::mutex home_lock;

}  // namespace

int set_home_dir(const char* path) {
  struct stat st;
  if (!path || ::stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fputs("Invalid directory for installation path.\n\n", stderr);
    return 0;
  }
  // 259 characters and the closing NUL fill the 260 bytes of set_path.
  if (std::strlen(path) > 259) {
    std::fputs("Installation path too long.\n\n", stderr);
    return 0;
  }
  std::lock_guard<std::mutex> g(home_lock);
  std::strcpy(set_path, path);
  return 1;
}

const char* get_home_dir() {
  std::lock_guard<std::mutex> g(home_lock);
  // An empty buffer means that nothing was stored, since stat fails on an empty path in
  // set_home_dir.
  if (set_path[0]) return set_path;
  const char* value = std::getenv("ZEVERIZAVUZIR");
  if (!value) {
    std::fputs("Installation path undefined.\nPlease define environment variable ZEVERIZAVUZIR.\n\n", stderr);
    value = std::getenv("PWD");
    if (!value) return nullptr;
  }
  if (std::strlen(value) > 260) {
    std::fputs("Error while getting installation path.\nEnvironment string ZEVERIZAVUZIR too long.\n\n", stderr);
    return nullptr;
  }
  std::strcpy(answer, value);
  return answer;
}
