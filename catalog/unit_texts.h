// Unit texts of derived signals: reciprocal (time <-> frequency), squared and
// product units. Units are free text; these are plain text rules, not a unit
// algebra. The module object offers them over its input slots
// (CTovCModul::ReciprocalUnitX and the like).
#pragma once

#include <wx/string.h>

// Reciprocal of a unit: "1/" added or taken away, and time and frequency units
// exchanged ("s" -> "Hz", "ms" -> "kHz", "us" -> "MHz", "ns" -> "GHz" and back).
// A unit with a word beginning with s gives "Hz", one beginning with ms "kHz".
// The empty unit stays empty.
wxString ReciprocalUnit(const wxString& unit);

// The unit followed by the superscript two (U+00B2); the empty unit stays empty.
wxString SquaredUnit(const wxString& unit);

// unitY directly followed by unitX (unitY alone when unitX is empty).
wxString ProductUnit(const wxString& unitY, const wxString& unitX);

// "y0 y1 x0": the three parts separated by blanks, empty parts included.
wxString CrossProductUnit(const wxString& unitY0, const wxString& unitY1, const wxString& unitX0);
