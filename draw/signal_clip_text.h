// The samples of a signal as clipboard text: one line per sample index, the
// channels in order, each value "%f", separated by the export separator.
#pragma once

#include "signal/frame_services.h"

#include <cstdint>
#include <string>

class CTovSigRecord;

// More values than this are not copied as text without asking first.
inline constexpr int64_t kClipTextValueLimit = 10000000;

// The sample indices [first, end) of the world x range between the two
// corners (counted from the first sample, in units of the signal's Scale).
struct CTovClipSpan {
  int32_t first = 0;
  int32_t end = 0;
};
CTovClipSpan clip_span(const CTovSigRecord& signal, double from, double to);

// The number of values the text of the span would hold.
int64_t clip_value_count(const CTovSigRecord& signal, const CTovClipSpan& span);

// The separator actually used: with a decimal comma a separator holding a
// comma would make the numbers unreadable, so ";" takes its place and *note
// (when given) says so.
std::string clip_separator(const CTovAsciiExport& format, std::string* note);

// The text of the span; false with *error for a grid signal (which has no
// sample lines). A channel shorter than the span ends its column early.
bool signal_clip_text(const CTovSigRecord& signal, const CTovClipSpan& span, const CTovAsciiExport& format,
                      std::string* text, std::string* note, std::string* error);
