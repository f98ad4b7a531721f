// Small text helpers of the help book: HTML escaping and menu labels
// without their mnemonic marks.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

namespace manual {

// The text with &, <, > and " written as HTML entities.
std::string Escape(std::string_view text);
// A menu label as the user reads it: "&Basics" -> "Basics", "&&" -> "&".
std::string PlainLabel(const wxString& label);
// A catalogue text (UTF-8 inside the program) trimmed of surrounding blanks.
std::string Trimmed(const wxString& text);

}  // namespace manual
