// Axis and value labels: a number printed with a user's printf format.
#pragma once

#include <string>

// The value printed with the format, of any length; an empty text when the
// format is empty or is not one that CTovSigStyle::CheckFormat accepts.
std::string format_number(const std::string& format, double value);
// The text without its leading blanks.
std::string strip_leading_blanks(const std::string& text);
// The number of characters of a UTF-8 text.
int text_chars(const std::string& text);
