/*
 * Derives unit texts by plain string matching and joining, without parsing the units.
 */
#include "catalog/unit_texts.h"

wxString ReciprocalUnit(const wxString& unit) {
  wxString r;
  if (!unit.empty()) r = unit.Contains("1/") ? unit.Mid(2) : "1/" + unit;
  // The added blank lets the first word match like later ones.
  const wxString words = " " + unit;
  if (words.Contains(" s")) r = "Hz";
  if (words.Contains(" ms")) r = "kHz";
  static const struct {
    const char* from;
    const char* to;
  } kExact[] = {{"us", "MHz"}, {"ns", "GHz"}, {"Hz", "s"}, {"kHz", "ms"}, {"MHz", "us"}, {"GHz", "ns"}};
  // Runs last, so exact units override the earlier results: "us" is "1/us" until the table makes
  // it "MHz".
  for (const auto& e : kExact)
    if (unit == e.from) r = e.to;
  return r;
}

wxString SquaredUnit(const wxString& unit) {
  if (unit.empty()) return unit;
  return unit + wxUniChar(0x00B2);
}

wxString ProductUnit(const wxString& unitY, const wxString& unitX) {
  return unitX.empty() ? unitY : unitY + unitX;
}

wxString CrossProductUnit(const wxString& unitY0, const wxString& unitY1, const wxString& unitX0) {
  return unitY0 + " " + unitY1 + " " + unitX0;
}
