// Why a signal file could not be read, in words a user can act on: the
// readers note the detail they know (per thread), and the loader turns the
// handler status and that detail into one sentence.
#pragma once

#include <string>

// Notes the detail of the failure being returned, such as the header line
// that is wrong; cleared by failure_reason.
void set_read_detail(const std::string& detail);
void clear_read_detail();
// "there is no such file", "it is not a signal file of this format (line 4
// of the header has no ':')", ... for a negative handler status of path.
std::string failure_reason(const std::string& path, int status);
