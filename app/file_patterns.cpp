/*
 * Turns file type codes into wildcard patterns and lists the files of a directory that match one,
 * without telling an unreadable directory from an empty one.
 */
#include "app/file_patterns.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

#include "signal/file_handler.h"
#include "signal/listed_signal.h"

namespace {
constexpr const char* kPatterns[] = {"*.hva", "*.hvb", "*.mw", "*.wav", "*.*", "*.hvi", "*.ibi", "*.tov", "*.tbf"};
constexpr int kPatternCount = static_cast<int>(sizeof kPatterns / sizeof kPatterns[0]);
}  // namespace

const char* file_type_pattern(int type) { return type >= 0 && type < kPatternCount ? kPatterns[type] : "*.*"; }

// The signal's own file name decides when there is one; last_saved_type matters only for a signal
// without a name.
const char* save_pattern_of(const CTovSignal& signal, int16_t last_saved_type) {
  if (signal.GetFileName().empty()) return file_type_pattern(last_saved_type);
  const int16_t type = FileTypeFromName(signal.GetFileName());
  return file_type_pattern(type >= kFileHva && type <= kFileWav ? type : int16_t{kFileHva});
}

std::vector<std::string> matching_files(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  // FNM_PERIOD keeps names with a leading dot out, even for "*.*". stat follows symbolic links, so
  // a link to a regular file is listed.
  while (dirent* e = ::readdir(d)) {
    const std::string path = dir + "/" + e->d_name;
    struct stat st {};
    if (::fnmatch(pattern.c_str(), e->d_name, FNM_PERIOD) == 0 && ::stat(path.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
      out.push_back(path);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// "a/b.hva" gives "a" and "/b.hva" gives "/".
std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}
