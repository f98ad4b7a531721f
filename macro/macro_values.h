// Macro values are texts. These read and write them: numbers with a decimal
// point whatever the locale, TRUE and FALSE read as 1 and 0, floats written
// in the shortest form that reads back to the same double (so a loop counter
// passes 10^6 and values handed to catalogue functions keep their digits).
#pragma once

#include <string>

// The leading number of a text as "%lg" reads it; "TRUE" 1, "FALSE" 0; 0 when
// the text starts with no number.
double MacroNumber(const std::string& text);
// The leading integer of a text as "%ld" reads it ("2.5" gives 2); TRUE/FALSE 1/0.
long MacroLong(const std::string& text);
// An int value: truncated toward zero, held within the range of long.
std::string MacroFormatInt(double v);
// A float value: the shortest text that reads back exactly.
std::string MacroFormatFloat(double v);
// "%g", for texts that are only shown (traces).
std::string MacroFormatShown(double v);
