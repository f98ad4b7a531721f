// The value rules of the canvas style dialog that need no window: the unit
// text of an axis, log bases, the selector ranges by window kind, the marker
// position lists and a position marker's value.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CTovCanvStyle;
class CTovSigRecord;

// The byte between the x unit and the y unit of a unit text.
inline constexpr char kUnitSeparator = static_cast<char>(0xC8);

// X and y unit of a unit text, split at the first separator; both empty
// when it has none.
std::pair<std::string, std::string> split_units(const std::string& text);
std::string join_units(const std::string& x, const std::string& y);

// A log base typed by the user: true and *base when the text reads as a
// finite number above 1; otherwise *base is unchanged.
bool read_log_base(const std::string& text, double* base);

// A finite number read from a text field ("%lf" rules: leading number, rest ignored).
bool read_number(const std::string& text, double* value);

// The count of the selector of a page: per signal pages run over every
// signal; per canvas pages over every signal except in the plain signal
// window (window kind 0), which lays out all its signals with the settings
// of signal 1 and so offers only that one.
int selector_count(const CTovCanvStyle& canvas, bool perCanvas);

// x moved onto the sample grid shift + k * scale (k truncated toward zero);
// unchanged when scale is not above 0.
double snap_to_samples(double x, double shift, double scale);

// The marker list buttons. Change replaces the selected entry, Add appends
// below the limit; both then sort ascending (unordered values compare
// equal). Delete removes the selected entry and keeps the order. A selection
// outside the list changes nothing. true when the list changed.
enum class CTovMarkerEdit { kChange, kAdd, kDelete };
bool edit_marker_list(std::vector<double>& list, CTovMarkerEdit edit, int selected, double x, size_t limit);

// The value of a position marker at absolute x: the y sample nearest to it
// (index (pos - Shift) / Scale + 0.5 truncated toward zero), 0 outside the
// samples or when Scale is not above 0.
double marker_value(const CTovSigRecord& signal, double pos);
