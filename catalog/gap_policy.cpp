#include "catalog/gap_policy.h"

#include <algorithm>
#include <iterator>

namespace {

struct Range {
  long from;
  long to;  // inclusive
  GapPolicy policy;
};

// Ranges and single IDs; the first match holds, IDs matched by none refuse.
const Range kPolicies[] = {
    // Editing and sampling that move samples without computing with them.
    {1000, 1000, GapPolicy::Keep},    // CutOut
    {1002, 1003, GapPolicy::Keep},    // RemoveDC, RemoveTrend: mean and line of the defined samples
    {1005, 1005, GapPolicy::Ignore},  // Properties
    {1006, 1006, GapPolicy::Keep},    // SubSample (its averaging refuses gaps itself)
    {1008, 1010, GapPolicy::Keep},    // Clip, Mirror, Append
    {1013, 1015, GapPolicy::Keep},    // Wrap, Unwrap, ApplyWindow
    {1016, 1016, GapPolicy::Ignore},  // BasicOptions
    {1017, 1019, GapPolicy::Keep},    // Split, Merge, Extract
    {1020, 1021, GapPolicy::Ignore},  // GenOptions, EditComment
    {1022, 1022, GapPolicy::Keep},    // CutPeak
    {1100, 1103, GapPolicy::Keep},    // delay and XY(Z) plots
    {1113, 1114, GapPolicy::Keep},    // complex <-> two channels
    {1200, 1201, GapPolicy::Keep},    // CutByIndex, CutByValue
    {1504, 1504, GapPolicy::Keep},    // BoxCoxTrafo
    // Statistics, tests, histograms.
    {1001, 1001, GapPolicy::LeaveOut},  // Info
    {1004, 1004, GapPolicy::LeaveOut},  // Histogram
    {1007, 1007, GapPolicy::LeaveOut},  // CentralMoment
    {1600, 1609, GapPolicy::LeaveOut},  // the tests on samples, BDSTest
    {1300, 1305, GapPolicy::Ignore},    // generators
    // Arithmetic.
    {2000, 2007, GapPolicy::Keep},
    {2500, 2599, GapPolicy::Keep},
    {4200, 4200, GapPolicy::Ignore},  // SpectralOptions
    // Wavelet settings and the extraction of one row of a transform.
    {5006, 5008, GapPolicy::Ignore},
    {5010, 5010, GapPolicy::Ignore},
    {5015, 5016, GapPolicy::Keep},
    // Macro input/output: only the value functions read samples.
    {120018, 120021, GapPolicy::LeaveOut},
    {120000, 0x1FFFF, GapPolicy::Ignore},
    // Macros and anything above.
    {0x20000, 0x7FFFFFFF, GapPolicy::Ignore},
};

}  // namespace

GapPolicy GapPolicyOf(long id) {
  const auto it =
      std::find_if(std::begin(kPolicies), std::end(kPolicies), [id](const Range& r) { return id >= r.from && id <= r.to; });
  return it == std::end(kPolicies) ? GapPolicy::Refuse : it->policy;
}

long CountUndefinedSamples(const CTovSignal& s) {
  auto undefined = [](float v) { return !is_defined_sample(v); };
  long n = 0;
  if (s.Type == kSigGrid) {
    if (!s.Grid.rows) return 0;
    for (int32_t r = 0; r < s.Grid.ysize; ++r)
      if (s.Grid.rows[r]) n += std::count_if(s.Grid.rows[r], s.Grid.rows[r] + s.Grid.xsize, undefined);
    return n;
  }
  int16_t k = 0;
  for (const CTovChannel* c = &s; c && k < s.Dim; c = c->next, ++k)
    if (c->Data && c->Size > 0) n += std::count_if(c->Data, c->Data + c->Size, undefined);
  return n;
}

wxString UndefinedSamplesText(const wxString& name) { return name + ": the signal has undefined samples."; }

wxString LeftOutText(const wxString& name, long n) {
  return wxString::Format("%s: %ld undefined sample%s left out.\n", name, n, n == 1 ? "" : "s");
}
