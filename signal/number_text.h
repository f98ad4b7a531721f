// Number tokens of the text formats: which characters make a number, and
// their conversion. A token is a number only when it holds a digit; a value
// of 3.40282e+38 or more in magnitude is the undefined marker.
#pragma once

#include <string>

// True where a number starts or continues: a digit, '-', '+', the decimal
// character, or 'e'/'E' followed by one of these.
bool is_number_start(const char* p, char decimal);
// True when c is one of the first n characters of set.
bool char_in_set(char c, const char* set, int n);
// Converts text[start..end) (1 to 100 characters, ',' read as '.') into
// *value; 0 for anything else. Returns whether a number was converted.
bool parse_number_token(double* value, const char* text, int start, int end);

// The "%g" form of a value (6 significant digits), as the text writers write
// numbers; appended to out.
void append_g(std::string& out, double value);
std::string format_g(double value);
// A sample as the text writers write it: the "%g" form, and a value that is
// not a finite number as the undefined marker, so that it reads back as an
// undefined sample in its own place instead of a token no reader takes.
void append_sample(std::string& out, float value);
std::string format_sample(float value);
