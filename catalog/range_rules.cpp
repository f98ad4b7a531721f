/*
 * Turns numeric rule codes and the attributes of a module's inputs into bounds and default texts,
 * and forces parameter texts into those bounds. ClampParameterTexts drives the range half: it
 * presets the bounds from the record, lets ApplyRangeRule overwrite them, reads the text through
 * ReadParamDouble and rewrites it when the value has to move. ApplyDefaultRule stands apart and
 * numbers its rules independently: 104 is an upper bound in one function and an integer text in
 * the other. Nothing is remembered between calls.
 */
#include "catalog/range_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "numlib/bridge.h"

namespace {

// Starts at 2, so 1, 0 and negative lengths give 2, while 1000 gives 1024. The second loop test
// stops the doubling before p can overflow.
long SmallestPow2AtLeast(long n) {
  long p = 2;
  while (p < n && p <= LONG_MAX / 2) p *= 2;
  return p;
}

// "%g" keeps six significant digits: 1234567 becomes 1.23457e+06. Counts that must stay exact go
// through Integer instead.
wxString Real(double v) { return wxString::Format("%g", v); }
wxString Integer(long v) { return wxString::Format("%ld", v); }

// w truncated toward zero, kept inside the range of long.
long TruncatedLong(double w) {
  if (std::isnan(w)) return 0;
  const double t = std::trunc(w);
  // The limits are tested on the double, because casting a value outside the range of long is
  // undefined. Infinities end here too.
  if (t >= 9.2233720368547748e18) return LONG_MAX;
  if (t <= -9.2233720368547758e18) return LONG_MIN;
  return static_cast<long>(t);
}

}  // namespace

double ReadParamDouble(const wxString& text) {
  // A text that does not start with a number leaves this 0, and whatever follows a number is
  // ignored: "12 Hz" reads as 12.
  double v = 0.0;
  std::sscanf(text.utf8_str(), "%lg", &v);
  return v;
}

void ApplyRangeRule(long rule, const RuleInputs& in, double* lo, double* hi) {
  // Must come before the division below, since a default RuleInputs has scale 0.
  if (!in.hasInput) return;
  const double size = static_cast<double>(in.size0);
  const double nyquist = 0.5 / in.scale;
  switch (rule) {
    case 100:
      if (in.type & 1) {
        *lo = in.freshMinY;
        *hi = in.freshMaxY;
      } else {
        *lo = in.minY;
        *hi = in.maxY;
      }
      break;
    case 101:
      *lo = in.scale / 10000;
      *hi = in.scale * 10000;
      break;
    case 102:
      *lo = -size * 0.5;
      *hi = size * 0.5;
      break;
    // Sets the upper bound alone, so the caller's lower bound stays. Without a second input size1
    // is 0, and so is the bound.
    case 103: *hi = static_cast<double>(std::min(in.size1, in.size0)) * 0.5; break;
    case 104: *hi = size * 0.5; break;
    case 105: *hi = size / 10; break;
    case 106: *hi = nyquist * 1.00001; break;
    // The small margin admits a limit that was rounded as text. With scale 0.003 nyquist is
    // 166.6666..., which "%g" writes as 166.667; the bound of about 166.668 still accepts it.
    case 107: *hi = nyquist * 2.00001; break;
    case 108: *hi = nyquist * 10.00001; break;
    case 109:
      // The hook is asked about the padded length: 1000 samples are passed as 1024.
      if (in.waveletOctaves) *hi = in.waveletOctaves(SmallestPow2AtLeast(in.size0));
      break;
    case 110: break;
    case 111:
      *lo = 0;
      *hi = size - 1;
      break;
    // The upper end lies one step past the last sample: shift 2, scale 0.5 and 10 samples give 2
    // to 7, with the last sample at 6.5.
    case 112:
      *lo = in.shift;
      *hi = in.shift + size * in.scale;
      break;
    default: break;
  }
}

void ApplyDefaultRule(long rule, const RuleInputs& in, wxString* text) {
  if (!in.hasInput) return;
  const double size = static_cast<double>(in.size0);
  const double nyquist = 0.5 / in.scale;
  switch (rule) {
    case 100: *text = Real(in.shift); break;
    case 101: *text = Real(in.scale); break;
    case 102: *text = Real(size / 20); break;
    case 103: *text = Real(static_cast<double>(std::min(in.size1, in.size0)) / 20); break;
    // Integer division, then the limits: 7 samples give 0 and so "2", 500 give "50", 5000 give 500
    // and so "100".
    case 104: *text = Integer(std::clamp(in.size0 / 10, 2L, 100L)); break;
    case 105: *text = Real(nyquist); break;
    case 106: *text = Real(0.5 * nyquist); break;
    case 107: *text = Real(nyquist / 5); break;
    case 108: *text = Real((in.minY + in.maxY) * 0.5); break;
    // Rules 109 and 110 stay a thousandth of the span inside the extremes: 0 to 10 gives 0.01 and
    // 9.99.
    case 109: *text = Real(in.minY + (in.maxY - in.minY) * 0.001); break;
    case 110: *text = Real(in.maxY - (in.maxY - in.minY) * 0.001); break;
    case 111: *text = Integer(in.size0 / 40); break;
    case 112: *text = Real(size * in.scale * 0.5); break;
    case 120: *text = in.title; break;
    case 121: *text = in.unitX; break;
    case 122: *text = in.unitY; break;
    // An integer text, so that an integer getter reads a large size back whole.
    case 123: *text = Integer(in.size0); break;
    case 124: *text = in.unitZ; break;
    case 125: *text = Real(in.gridYShift); break;
    case 126: *text = Real(in.gridYScale); break;
    // A tenth of the smallest nonzero magnitude: samples 0, -0.5 and 2 give 0.05. While m is 0 no
    // such sample has been found; if none turns up, or data is null, the text falls back to scale.
    case 127: {
      double m = 0;
      if (in.data) {
        for (long i = 0; i < in.size0; ++i) {
          const double a = std::fabs(static_cast<double>(in.data[i]));
          if (a != 0 && (m == 0 || a < m)) m = a;
        }
      }
      const double d = m / 10;
      *text = Real(d > 0 ? d : in.scale);
      break;
    }
    case 128: *text = Real(in.scale * 10); break;
    case 129: *text = Real(in.scale / 5); break;
    case 130: *text = Real(size * in.scale / 20); break;
    default: break;
  }
}

void ClampParameterTexts(const CTovFuncRecord& rec, const RuleInputs& in, wxString* texts) {
  for (int32_t i = 0; i < rec.ParamCount; ++i) {
    const CTovParamRecord& p = rec.Params[static_cast<size_t>(i)];
    if (p.RangeRule < 0) continue;
    double lo = p.Min, hi = p.Max;
    // Rule 0 keeps the record's fixed Min and Max.
    if (p.RangeRule > 0) ApplyRangeRule(p.RangeRule, in, &lo, &hi);
    double v = ReadParamDouble(texts[i]);
    const bool notANumber = std::isnan(v);  // "nan" reads, but is no value: clamp 0 and rewrite
    if (notANumber) v = 0;
    double w = v;
    // The upper bound is applied last, so it wins if the bounds cross: 5 and 3 give 3.
    if (!(lo < w)) w = lo;
    if (!(hi > w)) w = hi;
    if (w == v && !notANumber) continue;
    std::string msg = "In function " + std::string(rec.Name.utf8_str()) + ": The value (" +
                      std::string(p.Label.utf8_str()) + ") is out of range. ";
    msg += std::string(wxString::Format("Adjusted value from %g to %g.\n", v, w).utf8_str());
    msg_error(msg.c_str());
    texts[i] = p.ParamType == TYPE_REAL ? Real(w) : Integer(TruncatedLong(w));
  }
}
