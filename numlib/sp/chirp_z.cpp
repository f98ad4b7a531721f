/*
 * Evaluates a z-transform along a spiral by turning the sum into a convolution. It uses nk = (n^2
 * + k^2 - (k-n)^2) / 2: the input is divided by a chirp c, convolved with c through power-of-two
 * FFTs, and divided by c again. The chirp table is computed once in double and serves all three
 * steps, and the FFTs run in float. A progress object that closes itself covers the transforms, so
 * each early return there ends the bar.
 */
#include "numlib/sp/chirp_z.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "numlib/bridge.h"
#include "numlib/sp/fft.h"
#include "numlib/status.h"

namespace {

constexpr short kChirpZProgress = 4302;
constexpr int kProgressFrom = 16000;
constexpr int kZeroChirp = -2;

// c_i = W^(-i^2/2) = R^(-i^2/2) e^(i phi i^2 / 2), the angle reduced in
// extended precision.
double_complex chirp_factor(int64_t i, double R, double phi) {
  const long double half_square = static_cast<long double>(i) * i / 2.0L;
  // R = 1 skips log and exp, so the modulus of the chirp is exactly 1 for every i.
  const long double rho = R == 1.0 ? 1.0L : std::exp(-half_square * std::log(static_cast<long double>(R)));
  // The angle grows with i^2, so whole turns are dropped before cos and sin: i = 3 and phi = pi/2
  // give 4.5 * pi/2 = 2.25 pi, reduced to 0.25 pi.
  const long double angle = std::fmod(half_square * phi, 2.0L * std::numbers::pi_v<long double>);
  return double_complex(static_cast<double>(rho * std::cos(angle)), static_cast<double>(rho * std::sin(angle)));
}

// Opens a progress bar only for long transforms.
class Progress {
 public:
  explicit Progress(bool shown) : shown_(shown), bar_(shown ? gauge_begin(kChirpZProgress) : 0) {}
  ~Progress() {
    if (shown_) gauge_end(bar_);
  }
  // Without a bar the && stops before gauge_update, so the placeholder 0 in bar_ is never used as
  // a handle.
  bool aborted(double fraction) { return shown_ && gauge_update(bar_, fraction) < 0; }

 private:
  bool shown_;
  int16_t bar_;
};

}  // namespace

int chirp_z_length(int N, int M) {
  const int span = std::max(N, M);
  int L = 2;
  while (L < 2 * span) L *= 2;
  return L;
}

int chirp_z(const Carray<float_complex>& in, Carray<float_complex>& out, double R, double r0,
            double phi, double theta0) {
  const int N = in.size, M = out.size;
  if (N < 1 || M < 1 || in.data == nullptr || out.data == nullptr || !std::isfinite(R) ||
      !std::isfinite(r0) || !std::isfinite(phi) || !std::isfinite(theta0) || R <= 0 || r0 <= 0) {
    msg_error("Invalid parameters for the chirp Z transform.");
    return status::kInvalid;
  }
  const int span = std::max(N, M);
  // A span of 2^29 gives L = 2^30; anything larger would need 2^31, which an int cannot hold.
  if (span > (1 << 29)) {
    msg_error("Could not allocate memory for temporary data.");
    return status::kOutOfMemory;
  }
  const int L = chirp_z_length(N, M);
  Carray<float_complex> y(L), v(L), Y(L), V(L), g(M);
  Carray<double_complex> c(span);
  if (!y.data || !v.data || !Y.data || !V.data || !g.data || !c.data) {
    msg_error("Could not allocate memory for temporary data.");
    return status::kOutOfMemory;
  }
  for (int i = 0; i < span; ++i) c.data[i] = chirp_factor(i, R, phi);
  const double_complex log_a = log(double_complex(r0 * std::cos(theta0), r0 * std::sin(theta0)));
  for (int n = 0; n < N; ++n) {
    // abs squares the parts, so it reaches 0 before c does: for R = 2 and n = 33 the modulus
    // 2^-544.5 has a square below the smallest double.
    if (abs(c.data[n]) == 0.0) {
      msg_error("Division by zero!");
      return kZeroChirp;
    }
    // A^-n W^(n^2/2), rounded to float before the product.
    const float_complex factor(exp(-static_cast<double>(n) * log_a) / c.data[n]);
    y.data[n] = in.data[n] * factor;
  }
  for (int n = 0; n < M; ++n) v.data[n] = float_complex(c.data[n]);
  // Negative lags wrap to the end of v. With N = 3, M = 2 and L = 8, c1 and c2 go to v[7] and
  // v[6], clear of v[0] and v[1].
  for (int n = 1; n < N; ++n) v.data[L - n] = float_complex(c.data[n]);

  Progress progress(L > kProgressFrom);
  if (complex_fft(v, V, -1, fft_algorithm::kRadix2) != 0) {
    msg_error("Memory allocation for chirp Z transform failed!");
    return status::kOutOfMemory;
  }
  if (progress.aborted(0.3)) return status::kAborted;
  if (complex_fft(y, Y, -1, fft_algorithm::kRadix2) != 0) {
    msg_error("Memory allocation for chirp Z transform failed!");
    return status::kOutOfMemory;
  }
  if (progress.aborted(0.6)) return status::kAborted;
  for (int k = 0; k < L; ++k) Y.data[k] = Y.data[k] * V.data[k];
  if (complex_fft(Y, g, 1, fft_algorithm::kRadix2) != 0) {
    msg_error("FFT of convolved signals failed!");
    return status::kOutOfMemory;
  }
  if (progress.aborted(0.95)) return status::kAborted;
  for (int k = 0; k < M; ++k) {
    // Repeated because M may exceed N, and the input loop tested only the first N factors.
    if (abs(c.data[k]) == 0.0) {
      msg_error("Division by zero!");
      return kZeroChirp;
    }
    out.data[k] = float_complex(double_complex(g.data[k]) / c.data[k] / static_cast<double>(N));
  }
  return 0;
}
