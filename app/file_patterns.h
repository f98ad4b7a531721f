// The file patterns of the main frame's load and save commands, by file
// type code, and the files of a directory that match one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTovSignal;

// "*.hva", "*.hvb", "*.mw", "*.wav", "*.*", "*.hvi", "*.ibi", "*.tov",
// "*.tbf" for the types 0 to 8; "*.*" for every other type (the TAFF header
// and the signal set have no pattern of their own).
const char* file_type_pattern(int type);
// The default pattern when one signal is saved: its file's type when that is
// 0 to 3, else type 0; without a file name the last saved type's.
const char* save_pattern_of(const CTovSignal& signal, int16_t last_saved_type);
// The regular files of dir whose names match the pattern, as dir + "/" +
// name, sorted by name.
std::vector<std::string> matching_files(const std::string& dir, const std::string& pattern);
// The directory part of a path ("." when there is none).
std::string directory_of(const std::string& path);
