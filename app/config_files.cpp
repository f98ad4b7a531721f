/*
 * Turns frame geometry, settings, remembered directories and text window geometry into lines of
 * text and parses them back. The builders only return strings, which write_file_safely can put on
 * disk; the parsers work on a stream the caller has opened. Values are recognised by line position
 * alone, so a builder and its parser must keep the same order. A number that fails its range test
 * is not stored, and reading goes on with the next line.
 */
#include "app/config_files.h"
#include "numlib/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "signal/text_services.h"

namespace {

constexpr size_t kLineLimit = 200;
constexpr const char* kBanner = "Halvarind\n";

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

std::string user_home_prefix() {
  const char* home = std::getenv("HOME");
  return home ? std::string(home) + "/" : std::string("./");
}

std::string user_dir_path() { return user_home_prefix() + ".Halvarind"; }

bool is_directory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ensure_user_dir(const std::string& dir) {
  if (is_directory(dir)) return true;
  ::mkdir(dir.c_str(), 0700);
  // The result of mkdir is not used: asking again also accepts a directory another process created
  // in between, and gives false when the parent is missing, since mkdir makes one level only.
  return is_directory(dir);
}

bool write_file_safely(const std::string& path, const std::string& content) {
  CTovSafeFile file;
  if (!file.Open(path, 0600)) return false;
  file.Write(content.data(), content.size());
  return file.Commit();
}

std::string ini_file_text(const CTovFrameGeometry& geometry, const CTovSettings& settings) {
  std::ostringstream out;
  out << kBanner << geometry.width << "," << geometry.height << ",0\n" << geometry.split << "\n";
  settings.WriteConfig(out);
  settings.WriteServerConfig(out);
  return out.str();
}

bool read_ini_text(std::istream& in, CTovSettings* settings, CTovIniRead* read) {
  std::string line;
  if (!read_config_line(in, &line, kLineLimit)) return false;  // banner
  if (!read_config_line(in, &line, kLineLimit)) return false;
  int v[3];
  // v has no initial values, so the count from scan_ints is tested before the ranges. The third
  // number is not used. "750,460,0" yields 750 by 460; a width of 600 fails, yet the split line is
  // still read.
  if (check_comma_format(line.c_str(), "%d,%d,%d") && scan_ints(line, v, 3) >= 2 && in_range(v[0], 601, 1799) &&
      in_range(v[1], 401, 1599)) {
    read->size_valid = true;
    read->width = v[0];
    read->height = v[1];
  }
  if (!read_config_line(in, &line, kLineLimit)) return false;
  if (scan_ints(line, v, 1) == 1 && in_range(v[0], 11, 1499)) {
    read->split_valid = true;
    read->split = v[0];
  }
  return settings->ReadConfig(in);
}

std::string dir_file_text(const CTovLastDirs& dirs) {
  std::string s = kBanner;
  for (const std::string& d : dirs) s += d + "\n";
  return s;
}

void read_dir_text(std::istream& in, CTovLastDirs* dirs) {
  std::string line;
  if (!read_config_line(in, &line, kLineLimit)) return;
  for (std::string& d : *dirs) {
    // When the file ends early, the remaining entries keep what the caller put there.
    if (!read_config_line(in, &line, kLineLimit)) return;
    d = line;
  }
}

std::string text_ini_text(const CTovTextWindows& windows) {
  std::string s = kBanner;
  for (const CTovTextWindowGeometry& w : windows) {
    // A hidden window still takes up a line, because read_text_ini expects window k on the k-th
    // line after the banner.
    if (w.number == 0)
      s += "0,0,0,0,0\n";
    else
      s += std::to_string(w.number) + "," + std::to_string(w.width) + "," + std::to_string(w.height) + "," +
           std::to_string(w.x) + "," + std::to_string(w.y) + "\n";
  }
  return s;
}

CTovTextWindows read_text_ini(std::istream& in) {
  CTovTextWindows out{};
  std::string line;
  if (!read_config_line(in, &line, kLineLimit)) return out;
  for (int i = 0; i < 3; ++i) {
    if (!read_config_line(in, &line, kLineLimit)) break;
    if (!check_comma_format(line.c_str(), "%d,%d,%d,%d,%d")) continue;
    int v[5] = {0, 0, 0, 0, 0};
    scan_ints(line, v, 5);
    // "2,400,300,10,20" is accepted only as the second line and lands at index 1.
    if (v[0] != i + 1 || !in_range(v[1], 51, 1799) || !in_range(v[2], 31, 1499) || !in_range(v[3], 0, 1499) ||
        !in_range(v[4], 0, 1499))
      continue;
    out[static_cast<size_t>(i)] = CTovTextWindowGeometry{v[0], v[1], v[2], v[3], v[4]};
  }
  return out;
}

void read_server_preference(const std::string& ini_path, CTovSettings* settings) {
  std::ifstream in(ini_path);
  if (in.good()) settings->ReadServerConfig(in);
}
