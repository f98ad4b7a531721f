// The hand-written part of each function's page: what the function computes,
// in a few sentences. The notes file holds one block per function:
//
//   ## Name
//   Text of one or more lines, up to the next "## " line.
//
// Lines starting with '#' but not "## " are comments.
#pragma once

#include <map>
#include <string>

namespace manual {

// The notes by function name; a malformed file (text before the first
// heading, a name given twice, an empty note) gives an empty map and *error.
std::map<std::string, std::string> ReadFunctionNotes(const std::string& text, std::string* error);

}  // namespace manual
