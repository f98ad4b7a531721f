// How the parameter dialogs compute a range or a default from the first
// input signal, in words for the function pages. A computed bound replaces
// the registered one only on the side the rule sets.
#pragma once

#include <string>

namespace manual {

// The range of a parameter as text: "2 to 32768", "0 to half the signal
// length", "none"; rule and bounds as registered.
std::string RangeText(int rule, double min, double max);
// The default of a parameter as text: the registered text, or what a
// computed default takes ("the Nyquist frequency").
std::string DefaultText(int rule, const std::string& registered);
// The number in the shortest form that reads back the same ("%.15g" trimmed).
std::string NumberText(double value);

}  // namespace manual
