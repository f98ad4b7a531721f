// Momentary ARMA measures: band power, time-frequency spectrum, coherence of
// two signals and their degree of dependence. An adaptation time T becomes
// the coefficient step / T; frequencies reach the library in cycles per
// sample. On failure the library's own text stands.
#include <algorithm>
#include <cmath>

#include "modules/analysis_module.h"
#include "numlib/models/arma_spectra.h"
#include "numlib/models/bivariate_arma.h"

namespace {

constexpr const char* kStepTooLarge = "Time step too large.";
constexpr const char* kStepTooSmall = "Time step must be at least 1.";
constexpr long kMaxFrequencies = 512;  // the most grid frequencies the library evaluates

// Each column c of the F x K grid divided by its sum (norm 0) or its largest
// value (norm 1) where that is not 0.
void NormaliseColumns(float** rows, long F, long K, short norm) {
  // Rows are frequencies and columns are time points, so each time point is scaled on its own. Any
  // norm other than 1 takes the sum.
  for (long c = 0; c < K; ++c) {
    double d = 0;
    for (long f = 0; f < F; ++f) d = norm == 1 ? std::max(d, static_cast<double>(rows[f][c])) : d + rows[f][c];
    // With norm 1 the maximum starts from 0, so a column without a positive value keeps its
    // numbers, as does a column whose sum is 0.
    if (d != 0)
      for (long f = 0; f < F; ++f) rows[f][c] = static_cast<float>(rows[f][c] / d);
  }
}

}  // namespace

short CTovCModulAnalyse::MomARMApower(double fl, double fh, int p, int q, double time, double lambda, long step) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  // This test must come before K is computed, which divides by step.
  if (step < 1) {
    Error(kStepTooSmall);
    return kRunFailed;
  }
  // The limit is an integer division: n = 1000 gives 333, so 332 is the largest step accepted and
  // leaves 4 output values. Fewer than 6 samples fail at every step.
  if (step >= n / 3) {
    Error(kStepTooLarge);
    return kRunFailed;
  }
  // One value at sample 0 and one at each further step that still fits: n = 1000 with step 10
  // gives 999 / 10 + 1 = 100 values, the last at sample 990.
  const long K = (n - 1) / step + 1;
  const double dt = in.Scale, c = dt / time;
  float* out = NewBuffer(K);
  if (!out || mom_arma_bandpower(in.Data, static_cast<int>(n), p, q, fl * dt, fh * dt, c, c, lambda,
                                 static_cast<int>(step), out) < 0)
    return kRunFailed;
  OutputOne(out, K, "MomARMABandPow");
  // The output has one value per step input samples, so its sampling interval must grow by the
  // same factor.
  SetScale(static_cast<float>(static_cast<double>(step) * dt));
  SetUnitY(SquaredUnitY(0));
  return 1;
}

short CTovCModulAnalyse::MomARMAspect(double fl, double fh, int p, int q, double time, double lambda, long timeRes,
                                      long freqRes, short type, short norm) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  // The requested time resolution sets a step of whole samples, so the count is approximate: n =
  // 1000 and timeRes = 300 give step 3 and 334 columns. A timeRes of 3 or less always ends in the
  // error below.
  const long step = std::max(1L, n / std::max(timeRes, 1L));
  if (step >= n / 3) {
    Error(kStepTooLarge);
    return kRunFailed;
  }
  // The lower bound of 2 frequencies keeps the divisor F - 1 of the frequency spacing from
  // becoming 0.
  const long K = (n - 1) / step + 1, F = std::clamp(freqRes, 2L, kMaxFrequencies);
  const double dt = in.Scale, c = dt / time;
  float** rows = NewMatrix(K, F);
  if (!rows) return kRunFailed;
  if (armaspec(in.Data, static_cast<int>(n), p, q, fl * dt, fh * dt, c, c, lambda, static_cast<int>(step),
               static_cast<int>(F), rows) < 0) {
    DeleteMatrix(rows, F);
    return kRunFailed;
  }
  // The root is taken before the normalisation, so that sum or maximum refers to the rooted
  // values. Negative estimates count as 0.
  if (type == 1)
    for (long f = 0; f < F; ++f)
      for (long k = 0; k < K; ++k) rows[f][k] = std::sqrt(std::max(rows[f][k], 0.0f));
  NormaliseColumns(rows, F, K, norm);
  // The axis takes fl and fh in the caller's unit, not the per-sample values given to the library:
  // 0 to 50 with F = 101 has a spacing of 0.5. The matrix is deleted here only if this call fails.
  if (NewGridOutput(rows, K, F, in.Shift, static_cast<float>(fl), static_cast<float>(static_cast<double>(step) * dt),
                    static_cast<float>((fh - fl) / static_cast<double>(F - 1)), in.GetTitle().utf8_str()) < 0) {
    DeleteMatrix(rows, F);
    return kRunFailed;
  }
  SetTitle("MomARMAspect", 2);
  SetUnitX(in.GetUnitX());
  SetUnitY(ReciprocalUnitX(0));
  return 1;
}

// Both outputs lie on the common grid of the two aligned inputs.
short CTovCModulAnalyse::MomARMAcoherence(double fl, double fh, int p, int q, double time, double lambda,
                                          long timeRes, long freqRes) {
  Aligned al;
  if (!AlignTwo(1, &al)) return kRunFailed;
  const long N = al.n;
  // Step, column count and coefficient all follow the aligned length and interval, which can
  // differ from those of input 0.
  const long step = std::max(1L, N / std::max(timeRes, 1L));
  if (step >= N / 3) {
    Error(kStepTooLarge);
    return kRunFailed;
  }
  const long K = (N - 1) / step + 1, F = std::clamp(freqRes, 2L, kMaxFrequencies);
  const double s = al.step, c = s / time;
  float* band = NewBuffer(K);
  // The matrix is requested only once band exists, so the single test below covers both
  // allocations and leaves no matrix behind.
  float** rows = band ? NewMatrix(K, F) : nullptr;
  if (!rows) return kRunFailed;
  if (mom_arma_coherence(al.a, al.b, static_cast<int>(N), p, q, fl * s, fh * s, c, c, lambda, static_cast<int>(step),
                         static_cast<int>(F), rows, band) < 0) {
    DeleteMatrix(rows, F);
    return kRunFailed;
  }
  const float xstep = static_cast<float>(static_cast<double>(step) * s);
  // The setters up to NewGridOutput describe the band coherence, the first output; those after it
  // describe the time-frequency grid. Moving one across that call would change the wrong signal.
  SetData(band, K);
  SetScale(xstep);
  SetShift(al.start);
  SetUnitY("");
  SetTitle(wxString::Format("Coherence[%4.3g-%4.3g/]", fl, fh) + Inputs[0].GetUnitX(), 2);
  if (NewGridOutput(rows, K, F, al.start, static_cast<float>(fl), xstep,
                    static_cast<float>((fh - fl) / static_cast<double>(F - 1)), Inputs[0].GetTitle().utf8_str()) < 0) {
    DeleteMatrix(rows, F);
    return kRunFailed;
  }
  SetTitle("MomARMAcoh", 2);
  SetUnitX(Inputs[0].GetUnitX());
  SetUnitY(ReciprocalUnitX(0));
  return 2;
}

short CTovCModulAnalyse::MomARMAdependence(int p, int q, double time, double lambda, long step) {
  Aligned al;
  if (!AlignTwo(1, &al)) return kRunFailed;
  const long N = al.n;
  if (step < 1) {
    Error(kStepTooSmall);
    return kRunFailed;
  }
  if (step >= N / 3) {
    Error(kStepTooLarge);
    return kRunFailed;
  }
  // The same count as for the band power, but over the aligned length, which is known only after
  // AlignTwo.
  const long K = (N - 1) / step + 1;
  const double c = al.step / time;
  float* out = NewBuffer(K);
  if (!out || mom_arma_dependence(al.a, al.b, static_cast<int>(N), p, q, c, c, lambda, static_cast<int>(step), out) <
                  0)
    return kRunFailed;
  OutputOne(out, K, "MomARMADepend");
  SetScale(static_cast<float>(static_cast<double>(step) * al.step));
  // The origin comes from the alignment and has to replace the one copied from input 0.
  SetShift(al.start);
  SetUnitY("");
  return 1;
}
