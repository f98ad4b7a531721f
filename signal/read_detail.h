// Why a signal file could not be read, in words a user can act on: the
// readers note the detail they know (per thread), and the loader turns the
// handler status and that detail into one sentence.
#pragma once

#include <cstdint>
#include <string>

// Notes the detail of the failure being returned, such as the header line
// that is wrong; cleared by failure_reason.
void set_read_detail(const std::string& detail);
void clear_read_detail();
// "there is no such file", "it is not a signal file of this format (line 4
// of the header has no ':')", ... for a negative handler status of path.
std::string failure_reason(const std::string& path, int status);

// A reader that found fewer samples than its header promises keeps what is
// there and notes both counts (per thread); the loader takes the note and
// says "<file> holds only <held> of <promised> samples.". Empty when no
// note was made since the last take.
void note_short_read(int64_t held, int64_t promised);
std::string take_short_read_note();
