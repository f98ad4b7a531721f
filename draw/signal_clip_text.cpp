/*
 * Turns part of a signal into text for the clipboard. clip_span maps a world x range to sample
 * indexes, clip_value_count sizes the result so that a caller can compare it with the limit before
 * building anything, and signal_clip_text writes the lines with the separator clip_separator
 * settles on.
 */
#include "draw/signal_clip_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "signal/sig_record.h"

namespace {

int32_t index_toward_zero(double v) {
  // The negated test also catches NaN, which ends up at INT32_MAX / 2. The halved limits leave
  // room for the + 1 in clip_span.
  if (!(std::fabs(v) < 2.0e9)) return v < 0 ? INT32_MIN / 2 : INT32_MAX / 2;
  return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

CTovClipSpan clip_span(const CTovSigRecord& signal, double from, double to) {
  CTovClipSpan span;
  const double scale = signal.Scale;
  if (!(scale != 0.0) || !std::isfinite(scale)) return span;
  const int32_t a = index_toward_zero(from / scale);
  // The + 1 makes the end exclusive: with a scale of 0.5, the range 1.0 to 2.2 gives a = 2 and b =
  // 5, so samples 2, 3 and 4.
  const int32_t b = index_toward_zero(to / scale) + 1;
  span.first = std::max(std::min(a, b), 0);
  span.end = std::min(std::max(a, b), signal.GetSize());
  // A range wholly past the data, such as first 150 with 100 samples, becomes empty instead of
  // giving a negative count.
  if (span.end < span.first) span.end = span.first;
  return span;
}

int64_t clip_value_count(const CTovSigRecord& signal, const CTovClipSpan& span) {
  return static_cast<int64_t>(span.end - span.first) * std::max<int16_t>(signal.Dim, 0);
}

std::string clip_separator(const CTovAsciiExport& format, std::string* note) {
  // A negative separator number uses entry 0; one past the list gives an empty separator.
  const size_t i = static_cast<size_t>(std::max<int16_t>(format.separator, 0));
  std::string sep = i < format.separators.size() ? format.separators[i] : std::string();
  if (!format.decimal_point && sep.find(',') != std::string::npos) {
    sep = ";";
    if (note) *note = "The decimal character is a comma: the values are separated by ';'.";
  }
  return sep;
}

bool signal_clip_text(const CTovSigRecord& signal, const CTovClipSpan& span, const CTovAsciiExport& format,
                      std::string* text, std::string* note, std::string* error) {
  text->clear();
  if (signal.Type == kSigGrid) {
    if (error) *error = "A grid signal can't be copied as text.";
    return false;
  }
  const std::string sep = clip_separator(format, note);
  const char decimal = format.decimal_point ? '.' : ',';
  text->reserve(static_cast<size_t>(clip_value_count(signal, span)) * 12);
  char cell[64];
  for (int32_t i = span.first; i < span.end; ++i) {
    for (int16_t c = 1; c <= signal.Dim; ++c) {
      const CTovChannel* ch = signal.GetChannel(c);
      if (c > 1) *text += sep;
      if (!ch || !ch->Data || i >= ch->Size) continue;
      // The largest float needs 39 digits, a sign, the decimal character and six decimals, which
      // fits the 64 bytes.
      const int n = std::snprintf(cell, sizeof cell, "%f", static_cast<double>(ch->Data[i]));
      for (int k = 0; k < n; ++k) cell[k] = cell[k] == '.' ? decimal : cell[k];
      text->append(cell, static_cast<size_t>(std::max(n, 0)));
    }
    *text += '\n';
  }
  return true;
}
