/*
 * Wraps the steps around a method's numerical work: fetching input samples, checking their length
 * and gaps, and handing over a titled result. The length and gap checks write their own error
 * text, while a missing input shows only in the return value. Nothing is kept between calls.
 */
#include "modules/generic_common.h"

#include <wx/string.h>

namespace generic {

float ParamFloat(CTovCModul& m, short i) { return static_cast<float>(m.GetParamDouble(i)); }

bool SizeFitsLibrary(CTovCModul& m, long n) {
  if (n <= kLibraryLimit) return true;
  m.Error(wxString::Format("Signal too long for this function (%ld samples).", n));
  return false;
}

bool AllDefined(CTovCModul& m, const float* x, long n, const char* name) {
  if (std::none_of(x, x + n, IsUndefined)) return true;
  // The function the user called, when known (a method may run for another).
  m.Error(wxString::Format("%s: the signal has undefined samples.", m.FunctionName.empty() ? wxString(name) : m.FunctionName));
  return false;
}

bool InputSamples(const CTovCModul& m, short i, const float** data, long* n) {
  if (i < 0 || i >= m.InputCount) return false;
  const CTovModInput& in = m.Inputs[static_cast<size_t>(i)];
  // On failure neither output argument is written.
  if (!in.Data || in.Size < 1) return false;
  *data = in.Data;
  *n = in.Size;
  return true;
}

short TitledOutput(CTovCModul& m, float* data, long n, const char* title) {
  m.SetData(data, n);
  m.SetTitle(title, 2);
  return 1;
}

}  // namespace generic
