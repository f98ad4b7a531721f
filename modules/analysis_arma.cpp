// The ARMA family: order selection, ARMA and ARIMA fits with their spectral
// density, ARMAX and ARIMAX, NAR and NARMA, and the AR, ARMA and ARMAX
// simulations. The library routines write the coefficient tables themselves.
#include <algorithm>
#include <vector>

#include "modules/analysis_module.h"
#include "numlib/models/arma.h"
#include "numlib/models/arma_order.h"
#include "numlib/models/arma_sim.h"
#include "numlib/models/armax.h"
#include "numlib/models/nar.h"

namespace {

constexpr int kMaxOrder = 30;  // the library lowers every order above it

// The coefficients joined by "," without blanks, each printed with "%f".
wxString CoefficientText(const double* c, int count) {
  wxString text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ",";
    text += wxString::Format("%f", c[i]);
  }
  return text;
}

}  // namespace

short CTovCModulAnalyse::ARMAorder(short method, long maxP, long maxQ) {
  const CTovModInput& in = Inputs[0];
  const int pmax = static_cast<int>(std::clamp(maxP, 1L, static_cast<long>(kMaxOrder)));
  const int qmax = static_cast<int>(std::clamp(maxQ, 0L, static_cast<long>(kMaxOrder)));
  float* crit = NewBuffer(pmax);
  int p = 0, q = 0;
  if (!crit || model_order_selection(in.Data, static_cast<int>(in.Size), pmax, qmax, method, 1.0001, &p, &q,
                                     crit) < 0)
    return kRunFailed;
  OutputOne(crit, pmax, "ARMAorder");
  SetShift(1);
  SetScale(1);
  SetUnitX("p");
  SetUnitY(wxString::Format("I(q=%ld)", static_cast<long>(q)));
  return 1;
}

// The spectral density is evaluated at the F frequencies k 0.5 / F (k = 0 ..
// F-1, cycles per sample), the points the output's x axis names.
short CTovCModulAnalyse::ARMA(int* p, int* q, int d, long points, bool spectrum) {
  const CTovModInput& in = Inputs[0];
  const int n = static_cast<int>(in.Size);
  if (spectrum) {
    const long F = std::max(points, 2L);
    float* spec = NewBuffer(F);
    if (!spec || arma(in.Data, n, p, q, 0, nullptr, spec, 0.0, 0.5 * static_cast<double>(F - 1) / F,
                      static_cast<int>(F), nullptr) < 0)
      return kRunFailed;
    OutputOne(spec, F, "ARMAspect");
    SetShift(0);
    SetScale(static_cast<float>(0.5 / static_cast<double>(F) / in.Scale));
    SetUnitX(ReciprocalUnitX(0));
    SetUnitY("");
    return 1;
  }
  std::vector<double> coef(static_cast<size_t>(std::clamp(*p, 0, kMaxOrder) + std::clamp(*q, 0, kMaxOrder) + 1));
  float* res = NewBuffer(n);
  if (!res || arma(in.Data, n, p, q, d, res, nullptr, 0.0, 0.5, 0, coef.data()) < 0) return kRunFailed;
  OutputOne(res, n, d != 0 ? "ARIMAmodel" : "ARMAmodel");
  AddReturn(CoefficientText(coef.data(), *p));
  AddReturn(CoefficientText(coef.data() + *p, *q));
  return 1;
}

// Input 0 is the response, input 1 the stimulus (lags 0 .. q), input 2 the
// extra process (lags 0 .. r) on the grid of the first two.
short CTovCModulAnalyse::ARMAX(int p, int r, int q, int d) {
  Aligned al;
  if (InputCount < 3 || !AlignTwo(1, &al)) return kRunFailed;
  const CTovModInput& z = Inputs[2];
  if (RelativeDifference(z.Scale, al.step) > 1e-5 || RelativeDifference(z.Shift, al.start) > 1e-5) {
    Error("Unification of different scales and / or shifts failed!\n");
    return kRunFailed;
  }
  float* out = NewBuffer(al.n);
  if (!out || armax(al.a, static_cast<int>(al.n), al.b, static_cast<int>(al.n), z.Data, static_cast<int>(z.Size), p,
                    q, r, d, out) < 0)
    return kRunFailed;
  OutputOne(out, al.n, d != 0 ? "ARIMAXmodel" : "ARMAXmodel");
  SetScale(al.step);
  SetShift(al.start);
  return 1;
}

short CTovCModulAnalyse::NARMA(int p, int pb, int r) {
  if (r == 0) {
    const CTovModInput& in = Inputs[0];
    float* out = NewBuffer(in.Size);
    const int n = static_cast<int>(in.Size);
    if (!out || narma(in.Data, n, nullptr, 0, 1, p, pb, 0, out, n) < 0) return kRunFailed;
    OutputOne(out, n, "NARmodel");
    return 1;
  }
  Aligned al;
  if (!AlignTwo(1, &al)) return kRunFailed;
  const int N = static_cast<int>(al.n);
  float* out = NewBuffer(N);
  if (!out || narma(al.a, N, al.b, N, 2, p, pb, r, out, N) < 0) return kRunFailed;
  OutputOne(out, N, "NARMAmodel");
  SetScale(al.step);
  SetShift(al.start);
  return 1;
}

short CTovCModulAnalyse::ARsimulation(short kind, int p, const wxString& ar, int q, const wxString& ma, int r,
                                      const wxString& xc, const wxString& constant) {
  const float* drive = Inputs[0].Data;
  const float* exo = nullptr;
  long L = Inputs[0].Size, exoLen = 0;
  Aligned al;
  if (kind == 3) {
    if (!AlignTwo(1, &al)) return kRunFailed;
    // An input resampled onto more samples than it has ends in zeros: those
    // take no part.
    long counts[2] = {al.n, al.n};
    const float* arrays[2] = {al.a, al.b};
    for (int k = 0; k < 2; ++k)
      if (al.n > Inputs[static_cast<size_t>(k)].Size)
        while (counts[k] > 0 && arrays[k][counts[k] - 1] == 0) --counts[k];
    L = std::min(counts[0], counts[1]);
    drive = al.a;
    exo = al.b;
    exoLen = L;
  }
  float* out = NewBuffer(std::max(L, 1L));
  if (!out || L < 1) return kRunFailed;
  const wxScopedCharBuffer a = ar.utf8_str(), b = ma.utf8_str(), c = xc.utf8_str(), g = constant.utf8_str();
  if (armasim(drive, static_cast<int>(L), exo, static_cast<int>(exoLen), kind, p, a.data(), q, b.data(), r, c.data(),
              g.data(), out, static_cast<int>(L)) < 0)
    return kRunFailed;
  if (kind == 3) {
    for (long i = 0; i < L; ++i) out[i] *= al.step;
    SetData(out, L);
    SetScale(al.step);
    SetShift(al.start);
    TitleOfTwo("ARMAXsim");
    return 1;
  }
  OutputOne(out, L, kind == 1 ? "ARsim" : "ARMAsim");
  return 1;
}
