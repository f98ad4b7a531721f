/*
 * Counts the undefined samples of a signal, reading a grid row by row and other signals along
 * their channel chain, and builds two message texts.
 */
#include "catalog/gap_policy.h"

#include <algorithm>

long CountUndefinedSamples(const CTovSignal& s) {
  auto undefined = [](float v) { return !is_defined_sample(v); };
  long n = 0;
  if (s.Type == kSigGrid) {
    if (!s.Grid.rows) return 0;
    for (int32_t r = 0; r < s.Grid.ysize; ++r)
      if (s.Grid.rows[r]) n += std::count_if(s.Grid.rows[r], s.Grid.rows[r] + s.Grid.xsize, undefined);
    return n;
  }
  // The walk ends at Dim channels or the chain's end, whichever comes first.
  int16_t k = 0;
  for (const CTovChannel* c = &s; c && k < s.Dim; c = c->next, ++k)
    if (c->Data && c->Size > 0) n += std::count_if(c->Data, c->Data + c->Size, undefined);
  return n;
}

wxString UndefinedSamplesText(const wxString& name) { return name + ": the signal has undefined samples."; }

wxString LeftOutText(const wxString& name, long n) {
  return wxString::Format("%s: %ld undefined sample%s left out.\n", name, n, n == 1 ? "" : "s");
}
