// The dispatch of the nonlinear module and the helpers its methods share.
#include "modules/nonlinear_module.h"

#include <algorithm>
#include <limits>

#include "modules/module_dispatch.h"
#include "modules/module_factory.h"
#include "modules/nonlinear_texts.h"

// Joins the class to the factory for the 6000s and runs its functions. Execute finds the ID in the
// table, whose entry reads the parameters and calls one method. The methods start with the checks
// below; a failing check writes its own error text, so the caller just returns kRunFailed and must
// not add another. After the checks a method takes a scratch buffer, has a library routine fill it
// and hands it over with SetData or Output, and only then sets title, scale and units.
HALVARIND_MODULE_CLASS(6, CTovCModulNonLinear)

namespace {

using M = CTovCModulNonLinear;

// The search is linear and takes the first match, so entries need no order but each ID must appear
// once. Parameters are read by index, so the unspecified evaluation order of the arguments does no
// harm. The indices follow the catalogue, and a new method parameter needs its place there too.
const CTovDispatchEntry<M> kDispatch[] = {
    {6000, [](M& m) { return m.RecurrPlot(m.GetParamShort(0), m.GetParamShort(1), m.GetParamShort(2),
                                          static_cast<float>(m.GetParamDouble(3))); }},
    {6001, [](M& m) { return m.PeakToPeakIntervals(static_cast<float>(m.GetParamDouble(0)), m.GetParamShort(1),
                                                   m.GetParamShort(2), m.GetParamDouble(3), m.GetParamShort(4)); }},
    {6002, [](M& m) { return m.CorrIntegral(m.GetParamLong(0), m.GetParamLong(1), m.GetParamDouble(2),
                                            m.GetParamDouble(3), m.GetParamLong(4)); }},
    {6013, [](M& m) { return m.PointCorrIntegral(m.GetParamLong(0), m.GetParamLong(1), m.GetParamDouble(2)); }},
    {6007, [](M& m) { return m.CorrDimension(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2),
                                             m.GetParamDouble(3), m.GetParamDouble(4)); }},
    {6018, [](M& m) { return m.PD2(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2), m.GetParamLong(3)); }},
    {6017, [](M& m) { return m.LyapunovSpect(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2)); }},
    {6003, [](M& m) { return m.LLE(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2)); }},
    {6004, [](M& m) { return m.MomLLE(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2), m.GetParamLong(3),
                                      m.GetParamLong(4)); }},
    {6005, [](M& m) { return m.Transinfo(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2),
                                         m.GetParamDouble(3), m.GetParamDouble(4), m.GetParamLong(5)); }},
    {6006, [](M& m) { return m.PointTransinfo(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2),
                                              m.GetParamDouble(3)); }},
    {6014, [](M& m) { return m.PCCD(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2), m.GetParamLong(3),
                                    m.GetParamDouble(4), m.GetParamLong(5), m.GetParamLong(6)); }},
    {6010, [](M& m) { return m.MutualInfo(m.GetParamLong(0), m.GetParamLong(1), m.GetParamDouble(2),
                                          m.GetParamLong(3), m.GetParamLong(4)); }},
    {6012, [](M& m) { return m.MutualCrossInfo(m.GetParamLong(0), m.GetParamLong(1), m.GetParamDouble(2),
                                               m.GetParamLong(3), m.GetParamLong(4)); }},
    {6011, [](M& m) { return m.FNN(m.GetParamLong(0), m.GetParamLong(1), m.GetParamDouble(2),
                                   m.GetParamDouble(3)); }},
    {6016, [](M& m) { return m.MedianFilt(m.GetParamLong(0)); }},
    {6008, [](M& m) { return m.SchreiberNR(m.GetParamLong(0), m.GetParamLong(1), m.GetParamDouble(2)); }},
    {6009, [](M& m) { return m.SVDNR(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2), m.GetParamLong(3),
                                     m.GetParamDouble(4), m.GetParamShort(5)); }},
    {6015, [](M& m) { return m.DeltaTest(m.GetParamLong(0)); }},
};

}  // namespace

// An ID of the 6000s without an entry, such as 6019, gives kRunFailed and no text.
short CTovCModulNonLinear::Execute(long id) { return RunDispatchEntry(kDispatch, id, *this); }

// Matters where long has 64 bits: 3000000000 becomes 2147483647, while a plain cast would turn it
// into a negative number.
int32_t ClampToInt32(long v) {
  return static_cast<int32_t>(std::clamp<long>(v, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

wxString CTovCModulNonLinear::ExponentUnit() const {
  const wxString unit = Inputs[0].GetUnitX();
  return unit.empty() ? wxString("nats") : "nats/" + unit;
}

// Stops at the first undefined sample. An empty input passes, so this is no length check and
// callers test the size separately.
bool CTovCModulNonLinear::GapFree(short count) {
  for (short k = 0; k < count && k < InputCount; ++k) {
    const CTovModInput& in = Inputs[static_cast<size_t>(k)];
    // An input without data counts as gap-free.
    if (!in.Data) continue;
    // The max keeps a negative size from placing the end before the start.
    if (std::any_of(in.Data, in.Data + std::max(in.Size, 0L), [](float v) { return !is_defined_sample(v); })) {
      Error(nonlinear_text::kGaps);
      return false;
    }
  }
  return true;
}

bool CTovCModulNonLinear::Varies() {
  if (Inputs[0].MaxY > Inputs[0].MinY) return true;
  Error(nonlinear_text::kConstant);
  return false;
}

// GapFree runs first, and the short circuit means that only one error text appears. For emb 3 and
// 20 neighbours 25 samples are needed: they give 23 vectors, which are the reference, its 20
// neighbours and two more.
bool CTovCModulNonLinear::FitsLocalMaps(long emb, long neighbours) {
  if (!GapFree(1) || !Varies()) return false;
  // Every reference point needs that many other vectors, and one to follow it.
  if (Inputs[0].Size < emb + neighbours + 2) {
    Error(nonlinear_text::kTooShortForNeighbours);
    return false;
  }
  return true;
}

// SetData comes first because the title belongs to the output it appends. n may be smaller than
// the buffer, as in PD2.
void CTovCModulNonLinear::Output(float* data, long n, const char* title) {
  SetData(data, n);
  SetTitle(title, 2);
}

// Builds the text in three steps, from "t0" to "t0," to "t0,t1" and then to "title(t0,t1)", so the
// order of the calls matters. An output must already exist.
void CTovCModulNonLinear::TitleOfTwo(const char* title) {
  SetTitle(",", 1);
  SetTitle(Inputs[1].GetTitle(), 1);
  SetTitle(title, 2);
}

// Each vector spans (emb - 1) * tau samples beyond its first: n = 1000, emb 3 and tau 5 give 990.
// The product is formed in long long because 50000 * 50000 would overflow a 32-bit long. On
// failure *count stays unchanged.
bool CTovCModulNonLinear::DelayVectors(long n, long tau, long emb, long least, int32_t* count) {
  const long long vectors = static_cast<long long>(n) - static_cast<long long>(emb - 1) * tau;
  if (tau < 1 || emb < 1 || vectors < least) {
    Error(nonlinear_text::kTooShortForEmbedding);
    return false;
  }
  *count = static_cast<int32_t>(vectors);
  return true;
}

// The negated comparisons also refuse NaN, which a plain r1 <= 0 would let through. Callers take
// log(r2 / r1) and divide by steps, so this must run before either.
bool CTovCModulNonLinear::RadiiInOrder(long steps, double r1, double r2) {
  if (steps < 1 || !(r1 > 0)) {
    Error(nonlinear_text::kCheckParameters);
    return false;
  }
  if (!(r2 > r1)) {
    Error(nonlinear_text::kRadiiOrder);
    return false;
  }
  return true;
}

// *n is set even on failure, *count only when DelayVectors succeeds.
float* CTovCModulNonLinear::PointwiseBuffer(long tau, long emb, long* n, int32_t* count) {
  *n = std::min(Inputs[0].Size, Inputs[1].Size);
  if (!DelayVectors(*n, tau, emb, 2, count) || !GapFree(2)) return nullptr;
  return NewBuffer(*count);
}

// With 1001 samples the limit is 500, so a shift of 800 becomes 500 and -800 becomes -500.
int32_t CTovCModulNonLinear::LimitedShift(long shift) const {
  const long half = Inputs[0].Size / 2;
  return ClampToInt32(std::clamp(shift, -half, half));
}
