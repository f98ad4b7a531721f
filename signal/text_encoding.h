// Text fields of signal files (titles, unit texts, comments) are ISO 8859-1
// on disk; in memory the program holds them as UTF-8. These convert between
// the two when a reader takes a field from a file and when a writer puts one
// into a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The UTF-8 text of a field as read from a file. A field that is valid UTF-8
// and holds bytes above 127 was written by a tool that writes UTF-8 and is
// kept; any other field is Latin-1, each byte above 127 one character.
std::string TextFromFileField(std::string_view raw);

// The Latin-1 bytes of a text held in memory, for a file: each character up
// to U+00FF is its byte, any other character is '?'. A byte that does not
// start a valid UTF-8 sequence is already a file byte and is kept.
std::string TextForFileField(std::string_view text);

// True when the text is valid UTF-8 (plain ASCII included).
bool IsValidUtf8(std::string_view text);

// The longest prefix of a UTF-8 text of at most max_bytes bytes that does not
// cut a character.
std::string Utf8Prefix(std::string_view text, size_t max_bytes);
