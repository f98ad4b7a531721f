/*
 * Puts the computed ranges and defaults of parameters into words by looking the rule number up in
 * two tables. A number without an entry falls back to the registered value. The two tables are
 * numbered independently: 100 is the signal's value range in one and its x origin in the other.
 */
#include "manual/rule_texts.h"

#include <cstdio>

namespace manual {

namespace {

// A side whose flag is false shows the registered bound, and its text stays empty.
struct RangeRuleText {
  int rule;
  bool setsLow, setsHigh;
  const char* low;
  const char* high;
};

// What each computed range rule sets, from the first input ("n" its length
// in samples, "dt" its step).
constexpr RangeRuleText kRangeRules[] = {
    {100, true, true, "the signal's smallest value", "its largest value"},
    {101, true, true, "dt/10000", "dt*10000"},
    {102, true, true, "-n/2", "n/2"},
    {103, false, true, "", "half the shorter input's length"},
    {104, false, true, "", "n/2"},
    {105, false, true, "", "n/10"},
    {106, false, true, "", "the Nyquist frequency 1/(2 dt)"},
    {107, false, true, "", "twice the Nyquist frequency"},
    {108, false, true, "", "ten times the Nyquist frequency"},
    {109, false, true, "", "the octaves the current wavelet allows"},
    {111, true, true, "0", "n-1"},
    {112, true, true, "the signal's first x", "its last x"},
};

struct DefaultRuleText {
  int rule;
  const char* text;
};

constexpr DefaultRuleText kDefaultRules[] = {
    {100, "the signal's x origin"},
    {101, "the signal's step dt"},
    {102, "n/20"},
    {103, "a twentieth of the shorter input's length"},
    {104, "n/10, within 2 to 100"},
    {105, "the Nyquist frequency 1/(2 dt)"},
    {106, "half the Nyquist frequency"},
    {107, "a fifth of the Nyquist frequency"},
    {108, "the middle of the signal's value range"},
    {109, "just above the signal's smallest value"},
    {110, "just below the signal's largest value"},
    {111, "n/40"},
    {112, "half the signal's duration"},
    {120, "the signal's title"},
    {121, "the signal's x unit"},
    {122, "the signal's y unit"},
    {123, "the signal's length n"},
    {124, "the signal's z unit"},
    {125, "the grid's y origin"},
    {126, "the grid's y step"},
    {127, "a tenth of the smallest non-zero magnitude"},
    {128, "ten times dt"},
    {129, "dt/5"},
    {130, "a twentieth of the signal's duration"},
};

}  // namespace

std::string NumberText(double value) {
  char buf[64];
  // Fifteen digits hide binary rounding: 0.1 prints as "0.1", where seventeen would give
  // 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

std::string RangeText(int rule, double min, double max) {
  if (rule < 0) return "any";
  // Rule 110 has no table entry and shows the registered bounds, like rule 0.
  if (rule == 0 || rule == 110) return NumberText(min) + " to " + NumberText(max);
  for (const RangeRuleText& r : kRangeRules) {
    if (r.rule != rule) continue;
    // Each side is chosen separately: rule 104 with a registered minimum of 0 gives "0 to n/2",
    // whatever the registered maximum is.
    return std::string(r.setsLow ? r.low : NumberText(min).c_str()) + " to " +
           (r.setsHigh ? r.high : NumberText(max));
  }
  return NumberText(min) + " to " + NumberText(max);
}

std::string DefaultText(int rule, const std::string& registered) {
  // Rule 0 and others not in the table end in the registered text.
  for (const DefaultRuleText& r : kDefaultRules)
    if (r.rule == rule) return r.text;
  return registered;
}

}  // namespace manual
