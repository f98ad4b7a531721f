// The files of the user directory (.Halvarind under HOME) that keep the
// user's state between runs: Halvarind.ini (frame size, split position, the
// "[Config 2.04]" block and the command-server section), dir.ini (the five
// remembered directories) and HVtext.ini (geometry of the Error, Message and
// Report windows).
//
// Every file is text, one item per line, beginning with the banner
// "Halvarind" that readers skip. Writers build the whole text first and
// replace the file through a temporary file beside it, so a failed write
// keeps the old file; files are created 0600 and the user directory 0700.
// Readers range-check every value and ignore what is out of range.
#pragma once

#include <array>
#include <iosfwd>
#include <string>

#include "app/settings.h"

// $HOME + "/", or "./" when HOME is unset.
std::string user_home_prefix();
// The user directory: user_home_prefix() + ".Halvarind".
std::string user_dir_path();
// Creates the directory (mode 0700) when it is missing; true when it exists
// as a directory afterwards.
bool ensure_user_dir(const std::string& dir);
bool is_directory(const std::string& path);
bool file_exists(const std::string& path);

// Replaces path by content through a temporary file (mode 0600) renamed over
// it; true on success, the old file untouched otherwise.
bool write_file_safely(const std::string& path, const std::string& content);

// What Halvarind.ini holds besides the settings.
struct CTovFrameGeometry {
  int width = 750, height = 460;
  int split = 0;  // sash position of the drawing area, 0 when unsplit
};
// What a read found usable: the size when width 601..1799 and height
// 401..1599, the split position when 11..1499.
struct CTovIniRead {
  bool size_valid = false;
  int width = 0, height = 0;
  bool split_valid = false;
  int split = 0;
};

std::string ini_file_text(const CTovFrameGeometry& geometry, const CTovSettings& settings);
// Reads the size line, the split line and the block; false when the block
// was missing or cut short (what was read stays read).
bool read_ini_text(std::istream& in, CTovSettings* settings, CTovIniRead* read);

// The five remembered directories, kinds 1..5 at indices 0..4.
using CTovLastDirs = std::array<std::string, 5>;
std::string dir_file_text(const CTovLastDirs& dirs);
void read_dir_text(std::istream& in, CTovLastDirs* dirs);

// One line of HVtext.ini: window number k (1 Error, 2 Message, 3 Report),
// size and position; number 0 for a hidden window.
struct CTovTextWindowGeometry {
  int number = 0, width = 0, height = 0, x = 0, y = 0;
  bool operator==(const CTovTextWindowGeometry&) const = default;
};
using CTovTextWindows = std::array<CTovTextWindowGeometry, 3>;
std::string text_ini_text(const CTovTextWindows& windows);
// Entry i is kept only when its line names window i + 1 with width 51..1799,
// height 31..1499 and x, y 0..1499; other entries stay number 0.
CTovTextWindows read_text_ini(std::istream& in);

// Reads only the command-server section of the ini file at path into the
// settings (every run mode does this before the server starts).
void read_server_preference(const std::string& ini_path, CTovSettings* settings);
