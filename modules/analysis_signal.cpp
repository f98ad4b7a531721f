// Derivative and integral, auto and partial autocorrelation, convolution and
// cross correlation, cross spectrum and cross phase, and the Hilbert family.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "modules/analysis_module.h"
#include "numlib/bridge.h"
#include "numlib/sp/correlation.h"
#include "numlib/sp/fir.h"
#include "numlib/sp/spectra.h"

namespace {

constexpr short kHannWindow = 4;
constexpr const char* kNoMemory = "Memory allocation failed.";

constexpr const char* kTooLong = "Signals too long for the transform.";

// The smallest power of two not below n, at least 2; 0 when it exceeds the
// lengths the transforms take.
long PowerOfTwoAbove(long n) {
  long p = 2;
  while (p < n) p *= 2;
  return p <= std::numeric_limits<int>::max() / 2 ? p : 0;
}

// Progress of a long loop under a function's bar; work below kLongWork
// operations opens no bar. Update answers false once the user asked to abort.
class Progress {
 public:
  static constexpr double kLongWork = 1e7;
  Progress(long id, double work) : open_(work >= kLongWork), bar_(open_ ? gauge_begin(static_cast<int16_t>(id)) : 0) {}
  ~Progress() {
    if (open_) gauge_end(bar_);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  bool Update(double fraction) { return !open_ || gauge_update(bar_, fraction) >= 0; }

 private:
  bool open_;
  int16_t bar_;
};

}  // namespace

// ---------------------------------------------------------------- derivative and integral

double CTovCModulAnalyse::DeriveStep(const float* x, long i, const float* h, long L) {
  double sum = 0;
  for (long m = 1; m < L; ++m) sum += static_cast<double>(h[m]) * (static_cast<double>(x[i + m]) - x[i - m]);
  return sum;
}

short CTovCModulAnalyse::Derive(long step) {
  const long n = Inputs[0].Size;
  const float* x = Inputs[0].Data;
  if (n < 4 || !x) return kRunFailed;
  long k = std::min(step, n / 2 - 1);
  if (k < 1 || k >= n) k = 1;
  const long L = k + 1;
  float* h = NewBuffer(L);
  float* out = NewBuffer(n);
  if (!h || !out) {
    Error(kNoMemory);
    return kRunFailed;
  }
  if (fir_differentiator(static_cast<int>(L), kHannWindow, 0.0, h) < 0) return kRunFailed;

  // The full filter over the interior, in blocks with progress between them
  // (a long differentiator costs n k); each block carries k samples of
  // context on both sides, so its truncated ends are dropped.
  Progress progress(3000, static_cast<double>(n) * static_cast<double>(k));
  const long block = std::max(8 * k, 65536L);
  float* part = NewBuffer(block + 2 * k);
  if (!part) return kRunFailed;
  for (long from = k; from < n - k; from += block) {
    const long count = std::min(block, n - k - from);
    if (fir_filter(x + from - k, static_cast<int>(count + 2 * k), h, static_cast<int>(L), fir_mode::kCentred, 1,
                   part) < 0)
      return kRunFailed;
    std::copy(part + k, part + k + count, out + from);
    if (!progress.Update(static_cast<double>(from + count) / static_cast<double>(n))) return kRunFailed;
  }
  // The edges with the longest differentiator that fits.
  for (long j = 1; j < k; ++j) {
    if (fir_differentiator(static_cast<int>(j + 1), kHannWindow, 0.0, h) < 0) return kRunFailed;
    out[j] = static_cast<float>(DeriveStep(x, j, h, j + 1));
    out[n - 1 - j] = static_cast<float>(DeriveStep(x, n - 1 - j, h, j + 1));
  }
  out[0] = 2 * out[1] - out[2];
  out[n - 1] = 2 * out[n - 2] - out[n - 3];
  const double dt = Inputs[0].Scale;
  for (long i = 0; i < n; ++i) out[i] = static_cast<float>(out[i] / dt);
  OutputOne(out, n, "Derive");
  if (!Inputs[0].IsUnitXEmpty()) SetUnitY(Inputs[0].GetUnitY() + "/" + Inputs[0].GetUnitX());
  return 1;
}

short CTovCModulAnalyse::Integrate() {
  const long n = Inputs[0].Size;
  const float* x = Inputs[0].Data;
  if (n < 1 || !x) return kRunFailed;
  float* out = NewBuffer(n);
  if (!out) {
    Error(kNoMemory);
    return kRunFailed;
  }
  const double dt = Inputs[0].Scale;
  double sum = 0;  // accumulated in double: no drift over long signals
  out[0] = 0;
  for (long i = 1; i < n; ++i) {
    sum += static_cast<double>(x[i]) * dt;
    out[i] = static_cast<float>(sum);
  }
  OutputOne(out, n, "Integ");
  SetUnitY(ProductUnit());
  return 1;
}

// ---------------------------------------------------------------- autocorrelations

short CTovCModulAnalyse::AutoCorr() {
  const long n = Inputs[0].Size;
  float* r = NewBuffer(n);
  if (!r || !Inputs[0].Data || autocorr(Inputs[0].Data, static_cast<int>(n), r) < 0) return kRunFailed;
  OutputOne(r, n / 2, "AutoCorr");
  SetShift(0);
  SetUnitY("");
  return 1;
}

short CTovCModulAnalyse::PartialAutoCorr() {
  const long n = Inputs[0].Size;
  if (n <= 3) {
    Error("Signal size too small");
    return kRunFailed;
  }
  const long K = n / 2;
  float* r = NewBuffer(n);
  float* pacf = NewBuffer(K);
  std::vector<double> phi;
  if (!r || !pacf) {
    Error(kNoMemory);
    return kRunFailed;
  }
  if (autocorr(Inputs[0].Data, static_cast<int>(n), r) < 0) return kRunFailed;
  std::vector<double> rho(r, r + K);
  phi.assign(static_cast<size_t>(K) + 1, 0.0);

  // Durbin-Levinson in double precision: O(K^2), with progress.
  Progress progress(3002, static_cast<double>(K) * static_cast<double>(K));
  pacf[0] = 1;
  pacf[1] = r[1];
  phi[1] = rho[1];
  double e = 1 - rho[1] * rho[1];
  for (long j = 2; j < K; ++j) {
    if (e == 0) {  // a perfect prediction: no later lag is defined
      std::fill(pacf + j, pacf + K, kUndefined);
      break;
    }
    // a = rho[j] - sum_{i=1}^{j-1} rho[j-i] phi[i], in four independent sums.
    double part[4] = {0, 0, 0, 0};
    long i = 1;
    for (; i + 3 < j; i += 4)
      for (long u = 0; u < 4; ++u) part[u] += rho[static_cast<size_t>(j - i - u)] * phi[static_cast<size_t>(i + u)];
    for (; i < j; ++i) part[0] += rho[static_cast<size_t>(j - i)] * phi[static_cast<size_t>(i)];
    const double pj = (rho[static_cast<size_t>(j)] - ((part[0] + part[1]) + (part[2] + part[3]))) / e;
    pacf[j] = static_cast<float>(pj);
    // phi[i] := phi[i] - pj phi[j-i], the pairs (i, j-i) updated together in place.
    for (long lo = 1, hi = j - 1; lo <= hi; ++lo, --hi) {
      const double a = phi[static_cast<size_t>(lo)], b = phi[static_cast<size_t>(hi)];
      phi[static_cast<size_t>(lo)] = a - pj * b;
      if (lo != hi) phi[static_cast<size_t>(hi)] = b - pj * a;
    }
    phi[static_cast<size_t>(j)] = pj;
    e *= 1 - pj * pj;
    if ((j & 255) == 0 && !progress.Update(static_cast<double>(j) * j / (static_cast<double>(K) * K)))
      return kRunFailed;
  }
  OutputOne(pacf, K, "PartialACorr");
  SetShift(0);
  SetUnitY("");
  return 1;
}

// ---------------------------------------------------------------- convolution and cross correlation

short CTovCModulAnalyse::Convol() {
  Aligned al;
  if (!AlignTwo(3, &al)) return kRunFailed;
  const long N = al.n, P = PowerOfTwoAbove(N);
  if (P == 0) {
    Error(kTooLong);
    return kRunFailed;
  }
  float *a = nullptr, *b = nullptr;
  float* c = NewBuffer(P);
  if (!c || CopyToBuffer(al.a, N, &a, P) < 0 || CopyToBuffer(al.b, N, &b, P) < 0 ||
      crosscorr(a, b, static_cast<int>(P), 0, c) < 0)
    return kRunFailed;
  for (long i = 0; i < N; ++i) c[i] *= al.step;
  SetData(c, N);
  SetScale(al.step);
  SetShift(Inputs[1].Shift + Inputs[0].Shift);
  TitleOfTwo("Conv");
  SetUnitY(CrossProductUnit());
  return 1;
}

// Every lag at which the two inputs overlap, -(n-1) .. m-1 for aligned
// lengths n and m (N = n + m - 1 values): lag k compares input 0 at time t
// with input 1 at time t + k.
short CTovCModulAnalyse::CrossCorr() {
  Aligned al;
  if (!AlignTwo(3, &al)) return kRunFailed;
  const long N = al.n, P = PowerOfTwoAbove(N);
  if (P == 0) {
    Error(kTooLong);
    return kRunFailed;
  }
  // The aligned length of input 0: input 1 keeps its own unless it was resampled.
  const long n0 = al.resampled == 0 ? N + 1 - AlignWork[1].Size : AlignWork[0].Size;
  float *a = nullptr, *b = nullptr;
  float* c = NewBuffer(P);
  float* out = NewBuffer(N);
  if (!c || !out || CopyToBuffer(al.a, N, &a, P) < 0 || CopyToBuffer(al.b, N, &b, P) < 0 ||
      crosscorr(a, b, static_cast<int>(P), 1, c) < 0)
    return kRunFailed;
  for (long i = 0; i < N; ++i) out[i] = c[((i - (n0 - 1)) % P + P) % P];
  SetData(out, N);
  SetScale(al.step);
  SetShift(static_cast<float>((static_cast<double>(Inputs[1].Shift) - Inputs[0].Shift) -
                              static_cast<double>(n0 - 1) * al.step));
  TitleOfTwo("CrossCorr");
  SetUnitY("");
  return 1;
}

// ---------------------------------------------------------------- cross spectrum and phase

short CTovCModulAnalyse::CrossSpect(long window, long overlap) {
  Aligned al;
  if (!AlignTwo(0, &al)) return kRunFailed;
  // The segment length the routine uses: at least 2, at most the aligned length.
  const long w = std::max(2L, std::min(window, al.n));
  float* S = NewBuffer(std::max(al.n, 2L));
  if (!S || cross_spectrum(al.a, al.b, static_cast<int>(al.n), static_cast<int>(w), static_cast<int>(overlap),
                           FuncOptions.WindowType, FuncOptions.FftType, S) < 0)
    return kRunFailed;
  const long half = w / 2;
  for (long k = 0; k < half; ++k) S[k] = static_cast<float>(2.0 * S[k] * al.step / static_cast<double>(w));
  SetData(S, half);
  SetScale(static_cast<float>(1.0 / (static_cast<double>(al.step) * static_cast<double>(w))));
  SetShift(0);
  SetUnitY(CrossProductUnit());
  SetUnitX(ReciprocalUnitX(0));
  TitleOfTwo("CrossSpect");
  return 1;
}

// The phase difference on transforms of the power-of-two length P >= L: bin k
// lies at k / (s P), and the shift between the inputs is corrected on that
// axis. The P/2 bins up to the Nyquist frequency are shown.
short CTovCModulAnalyse::CrossPhase() {
  Aligned al;
  if (!AlignTwo(0, &al)) return kRunFailed;
  const long P = PowerOfTwoAbove(al.n);
  if (P == 0) {
    Error(kTooLong);
    return kRunFailed;
  }
  float *a = nullptr, *b = nullptr;
  float* ph = NewBuffer(P);
  if (!ph || CopyToBuffer(al.a, al.n, &a, P) < 0 || CopyToBuffer(al.b, al.n, &b, P) < 0 ||
      cross_phase(a, b, static_cast<int>(P), FuncOptions.FftType, ph) < 0)
    return kRunFailed;
  const double s = al.step;
  const double dshift = static_cast<double>(Inputs[1].Shift) - Inputs[0].Shift;
  const long half = P / 2;
  for (long k = 0; k < half; ++k)
    ph[k] = static_cast<float>(ph[k] + static_cast<double>(k) * 2 * std::numbers::pi * dshift /
                                           (s * static_cast<double>(P)));
  SetData(ph, half);
  SetScale(static_cast<float>(1.0 / (s * static_cast<double>(P))));
  SetShift(0);
  TitleOfTwo("CrossPhase");
  SetUnitY("rad");
  return 1;
}

// ---------------------------------------------------------------- Hilbert family

short CTovCModulAnalyse::Hilbert(short mode) {
  static const char* const kTitles[] = {"HilbertPhase", "HilbertAmpl", "HilbertTrafo"};
  if (mode < 0 || mode > 2) return kRunFailed;
  const long n = Inputs[0].Size;
  float* out = NewBuffer(n);
  if (!out || !Inputs[0].Data ||
      hilbert(Inputs[0].Data, static_cast<int>(n), mode, FuncOptions.FftType, out) < 0)
    return kRunFailed;
  OutputOne(out, n, kTitles[mode]);
  if (mode == 0) SetUnitY("rad");
  return 1;
}
