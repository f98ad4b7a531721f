// Spectra, the complex FFT and its inverse, and the cepstra of the Fourier module.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "modules/fourier_module.h"
#include "numlib/sp/carray.h"
#include "numlib/sp/cepstrum.h"
#include "numlib/sp/complex.h"
#include "numlib/sp/fft.h"
#include "numlib/sp/spectra.h"

namespace {

constexpr const char* kNoMemory = "Memory allocation failed.";
constexpr double kTwoPi = 2 * std::numbers::pi;
// The longest inverse transform: a spectrum whose origin lies far from 0
// compared with its step would otherwise ask for billions of points.
constexpr long kMaxInverseLength = 1L << 28;

// The signal of input 0 as complex values: channel 2 is the imaginary part of
// a two-channel (complex) signal; any other signal gives its channel 1.
void ComplexSamples(const CTovModInput& in, float_complex* z, long n) {
  const float* im = in.Dim == 2 ? in.ChannelData[1] : nullptr;
  const long nIm = im ? std::min(n, in.ChannelSize[1]) : 0;
  for (long i = 0; i < n; ++i) z[i] = float_complex(in.Data[i], i < nIm ? im[i] : 0.0f);
}

}  // namespace

short CTovCModulFourier::Spectrum(long window, long overlap, bool amplitude) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  const double dt = in.Scale;
  // A window longer than the signal is the signal.
  const long L = std::min(window, n);
  float* P = NewBuffer(std::max(L, 2L));
  if (!P) return kRunFailed;
  if (L >= 2 &&
      power_spectrum(in.Data, static_cast<int>(n), static_cast<int>(L), static_cast<int>(overlap),
                     FuncOptions.WindowType, FuncOptions.FftType, P) < 0)
    return kRunFailed;
  const long half = std::max(L, 0L) / 2;
  float* out = NewBuffer(half);
  if (!out) return kRunFailed;
  for (long k = 0; k < half; ++k)
    out[k] = amplitude ? static_cast<float>(2 * std::sqrt(static_cast<double>(P[k])) * dt)
                       : static_cast<float>(2 * static_cast<double>(P[k]) * dt / static_cast<double>(L));
  SetData(out, half);
  SetShift(0);
  SetScale(static_cast<float>(1 / (dt * static_cast<double>(L))));
  SetTitle(amplitude ? "AmplSpect" : "PowerSpect", 2);
  SetUnitY(amplitude ? ProductUnit() : SquaredUnitY(0) + in.GetUnitX());
  SetUnitX(ReciprocalUnitX(0));
  return 1;
}

short CTovCModulFourier::PhaseSpect() {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  float* copy = nullptr;
  if (CopyInputData(0, &copy) < 1) return kRunFailed;
  float* ph = NewBuffer(n);
  if (!ph) return kRunFailed;
  WindowData(copy, n, 0, FuncOptions.WindowType);
  if (phase_spectrum(copy, static_cast<int>(n), FuncOptions.FftType, ph) < 0) return kRunFailed;
  const long half = n / 2;
  // The phase of a signal that starts at t0 instead of 0.
  const double d = in.Shift * 360.0 / in.Scale / static_cast<double>(n);
  for (long k = 0; k < half; ++k) ph[k] = static_cast<float>(ph[k] - static_cast<double>(k) * d);
  wrap_phase(ph, static_cast<int>(half), -180.0, 180.0);
  float* out = NewBuffer(half);
  if (!out) return kRunFailed;
  std::copy(ph, ph + half, out);
  SetData(out, half);
  SetShift(0);
  SetScale(static_cast<float>(1 / (in.Scale * static_cast<double>(n))));
  SetTitle("PhaseSpect", 2);
  SetUnitY("deg");
  SetUnitX(ReciprocalUnitX(0));
  return 1;
}

short CTovCModulFourier::FFT() {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  const double dt = in.Scale;
  float** channels = NewBufferArray(n, 2);
  Carray<float_complex> z(static_cast<int>(n)), Z(static_cast<int>(n));
  if (!channels || !z.data || !Z.data) {
    if (channels) Error(kNoMemory);
    return kRunFailed;
  }
  ComplexSamples(in, z.data, n);
  if (complex_fft(z, Z, -1, FuncOptions.FftType) < 0) {
    Error("Complex FFT failed\n");
    return kRunFailed;
  }
  // The phase factor of a signal starting at t0, then the order from the most
  // negative to the most positive frequency.
  const long h = n / 2;
  const double w = in.Shift * kTwoPi / dt / static_cast<double>(n);
  for (long i = 0; i < n; ++i) {
    float_complex v = Z.data[i];
    if (w != 0) {
      const double k = static_cast<double>((i + h) % n - h);
      v = float_complex(double_complex(v) * double_complex(std::cos(k * w), -std::sin(k * w)));
    }
    const long to = (i + h) % n;
    channels[0][to] = v.real();
    channels[1][to] = v.imag();
  }
  SetDataChannelsEqual(channels, n, 2);
  SetType(kSigComplex);
  SetScale(static_cast<float>(1 / (dt * static_cast<double>(n))));
  SetShift(static_cast<float>(-static_cast<double>(h) / (dt * static_cast<double>(n))));
  SetUnitX(ReciprocalUnitX(0));
  SetTitle("ComplexFFT", 2);
  return 1;
}

short CTovCModulFourier::InvFFT() {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  const float df = in.Scale, f0 = in.Shift;
  if (!(df > 0) || !std::isfinite(f0) || n < 1) return kRunFailed;
  // Frequencies in steps of df: the first a, the last b. The float origin and
  // step hold them only to float precision (an FFT's -n/2 steps may read as
  // -n/2 + 0.01 at n = 10^6), so the tests and lengths below allow that much:
  // a fraction of a step that small is rounding, not a frequency.
  const double a = static_cast<double>(f0) / df, b = a + static_cast<double>(n - 1);
  const double tol = 8 * std::numeric_limits<float>::epsilon() * (std::fabs(a) + std::fabs(b));
  // Length and placement: a spectrum centred on 0 is taken as it is; a
  // one-sided one is completed by zeros to the symmetric frequency range.
  double N = static_cast<double>(n);
  long lead = 0;     // zeros in front of the input
  double first = a;  // the first frequency of the completed spectrum, in steps
  if (std::fabs(a + b) > 1 + tol) {
    N = std::max(std::trunc(2 * std::max(std::fabs(a), std::fabs(b)) + tol), 1.0);
    if (N > static_cast<double>(kMaxInverseLength)) {
      Error(kNoMemory);
      return kRunFailed;
    }
    if (std::fabs(b) > std::fabs(a)) {
      N = std::max(N, static_cast<double>(n));
      lead = static_cast<long>(N) - n;
      first = a - static_cast<double>(lead);
    }
  }
  const long len = static_cast<long>(N);
  const long filled = std::min(n, len - lead);
  // The centre frequency in steps: the shift back after the transform.
  double centre = first + static_cast<double>(len / 2);
  if (std::fabs(centre - std::round(centre)) <= tol) centre = std::round(centre);

  float** channels = NewBufferArray(len, 2);
  Carray<float_complex> S(static_cast<int>(len)), A(static_cast<int>(len)), B(static_cast<int>(len));
  if (!channels || !S.data || !A.data || !B.data) {
    if (channels) Error(kNoMemory);
    return kRunFailed;
  }
  ComplexSamples(in, S.data + lead, filled);
  for (long i = 0; i < len; ++i) A.data[i] = S.data[(i + len / 2) % len];
  if (complex_fft(A, B, +1, FuncOptions.FftType) < 0) {
    Error("Inverse complex FFT failed\n");
    return kRunFailed;
  }
  const double w = centre * kTwoPi / static_cast<double>(len);
  for (long i = 0; i < len; ++i) {
    const double angle = static_cast<double>(i) * w;
    const double_complex v = w == 0 ? double_complex(B.data[i])
                                    : double_complex(B.data[i]) * double_complex(std::cos(angle), std::sin(angle));
    channels[0][i] = static_cast<float>(v.real() / static_cast<double>(len));
    channels[1][i] = static_cast<float>(v.imag() / static_cast<double>(len));
  }
  SetDataChannelsEqual(channels, len, 2);
  SetType(kSigComplex);
  SetScale(static_cast<float>(1 / (static_cast<double>(df) * static_cast<double>(len))));
  SetShift(0);
  SetUnitX(ReciprocalUnitX(0));
  SetTitle("InverseComplexFFT", 2);
  return 1;
}

short CTovCModulFourier::Cepstrum(bool real) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  float* c = NewBuffer(n);
  if (!c) return kRunFailed;
  const int status = real ? rceps(in.Data, static_cast<int>(n), c) : cceps(in.Data, static_cast<int>(n), c);
  if (static_cast<short>(status) < 0) return kRunFailed;
  // The library leaves n times the cepstrum: scaled here, so that the values
  // do not grow with the signal length (an echo of gain a at delay D shows a
  // at D in the complex cepstrum, a/2 at +-D in the real one).
  const double scale = 1.0 / static_cast<double>(n);
  for (long i = 0; i < n; ++i)
    if (c[i] != kUndefined) c[i] = static_cast<float>(c[i] * scale);
  SetData(c, n);
  SetShift(static_cast<float>(-static_cast<double>(n / 2) * in.Scale));
  SetUnitY("");
  SetTitle(real ? "RCepstrum" : "CCepstrum", 2);
  return 1;
}
