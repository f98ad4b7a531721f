/*
 * Fits a two-channel ARMA model to a pair of signals with one normalised gradient step per sample,
 * and at every step-th sample turns the current coefficients into a coherence spectrum or a share
 * of cross-channel weight. Both public functions go through run, which checks the step, clamps the
 * orders and copies the signals. adaptive_bivariate_arma then walks the samples in time order and
 * keeps the model in one State, which coherence reads without changing it.
 */
#include "numlib/models/bivariate_arma.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/arma.h"

namespace {

using Mat2 = std::array<double, 4>;  // m11, m12, m21, m22
using Vec2 = std::array<double, 2>;
using cplx = std::complex<double>;
using CMat2 = std::array<cplx, 4>;

CMat2 cmul(const CMat2& a, const CMat2& b) {
  return {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
          a[2] * b[1] + a[3] * b[3]};
}

// Inverse; a determinant of exactly zero modulus gives 3.4028234663852886e38 I.
CMat2 cinverse(const CMat2& m) {
  const cplx det = m[0] * m[3] - m[1] * m[2];
  if (std::norm(det) == 0) return {cplx(3.4028234663852886e38), 0.0, 0.0, cplx(3.4028234663852886e38)};
  return {m[3] / det, -m[1] / det, -m[2] / det, m[0] / det};
}

struct State {
  // Slot 0 of A and B stays zero because the sums start at lag 1; E[k] and Z[k] hold the error and
  // the sample k steps back.
  std::vector<Mat2> A, B;  // A[1..p], B[1..q]
  std::vector<Vec2> E, Z;  // E[0..q], Z[0..p]
  Mat2 R{};
};

float coherence(const State& s, int p, int q, double f0, double f1, int M, float** out, int row) {
  // Whole-number division: p = 1 gives 17 points and p = 30 gives 512. With p = 0 there are none,
  // so the result is 0 and out stays untouched.
  if (M < 2) M = 512 * p / 30;
  M = std::min(M, 512);
  if (M <= 0) return 0.0f;
  const double step = M > 1 ? (f1 - f0) / (M - 1) : 0;
  std::vector<float> coh(M);
  double sum = 0;
  const CMat2 R{s.R[0], s.R[1], s.R[2], s.R[3]};
  for (int k = 0; k < M; ++k) {
    const double w = 6.2831853071795862 * (f0 + k * step);
    CMat2 Aw{1.0, 0.0, 0.0, 1.0}, Bw{1.0, 0.0, 0.0, 1.0};
    for (int j = 1; j <= p; ++j) {
      const cplx ph(std::cos(j * w), -std::sin(j * w));
      for (int e = 0; e < 4; ++e) Aw[e] += s.A[j][e] * ph;
    }
    for (int j = 1; j <= q; ++j) {
      const cplx ph(std::cos(j * w), -std::sin(j * w));
      // Moving the past errors to the other side of the model equation turns their sign, hence
      // minus here and plus for A.
      for (int e = 0; e < 4; ++e) Bw[e] -= s.B[j][e] * ph;
    }
    const CMat2 T = cmul(cinverse(Aw), Bw);
    const CMat2 TH{std::conj(T[0]), std::conj(T[2]), std::conj(T[1]), std::conj(T[3])};
    const CMat2 S = cmul(cmul(T, R), TH);
    const double den = S[0].real() * S[3].real() + S[0].imag() * S[3].imag();
    // At t = 0 the model is still the identity and R a multiple of e e^T, so two nonzero errors
    // give 1; a channel without power gives den = 0 and the result 0.
    coh[k] = static_cast<float>(den > 0 ? std::norm(S[1]) / den : 0.0);
    sum += coh[k];
  }
  if (out)
    for (int k = 0; k < M; ++k) out[k][row] = coh[k];
  return static_cast<float>(sum / M);
}

int adaptive_bivariate_arma(std::vector<float>& x, std::vector<float>& y, int n, int p, int q,
                            double mu, double lambda, double lambda2, double f0, double f1,
                            int step, float* band, int M, float** out, bool dependence) {
  meancorrect(x.data(), n, 0);
  meancorrect(y.data(), n, 0);
  State s;
  try {
    s.A.assign(p + 1, Mat2{});
    s.B.assign(q + 1, Mat2{});
    s.E.assign(q + 1, Vec2{});
    s.Z.assign(p + 1, Vec2{});
  } catch (const std::bad_alloc&) {
    msg_error("Not enough memory for bivariate ARMA.\n");
    return -1;
  }
  double Px = 0, Py = 0;
  for (int t = 0; t < n; ++t) {
    Px -= lambda * (Px - double{x[t]} * x[t]);
    Py -= lambda * (Py - double{y[t]} * y[t]);
    // The step shrinks with the smoothed power of both channels, current sample included; the
    // added 1 keeps the divisor from zero during silence.
    const double g = mu / (Px + 1 + Py);
    // E[0] still holds the previous sample's error, so this shift must come before the new e is
    // stored, and it runs downwards so that no value is overwritten before it has moved.
    for (int k = q; k >= 1; --k) s.E[k] = s.E[k - 1];
    for (int k = 0; k <= std::min(p, t); ++k) s.Z[k] = {x[t - k], y[t - k]};
    Vec2 e{x[t], y[t]};
    for (int k = 1; k <= std::min(p, t); ++k) {
      e[0] += s.A[k][0] * s.Z[k][0] + s.A[k][1] * s.Z[k][1];
      e[1] += s.A[k][2] * s.Z[k][0] + s.A[k][3] * s.Z[k][1];
    }
    for (int k = 1; k <= std::min(q, t); ++k) {
      e[0] += s.B[k][0] * s.E[k][0] + s.B[k][1] * s.E[k][1];
      e[1] += s.B[k][2] * s.E[k][0] + s.B[k][3] * s.E[k][1];
    }
    if (q >= 0) s.E[0] = e;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) s.R[2 * i + j] += lambda2 * (e[i] * e[j] - s.R[2 * i + j]);
    // The gradient of half the squared error for element (i, j) is e[i] Z[k][j]. The bound by t
    // leaves out lags before the first sample. The B update below has the same form and treats the
    // past errors as constants.
    for (int k = 1; k <= std::min(t, p); ++k)
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) s.A[k][2 * i + j] -= g * e[i] * s.Z[k][j];
    for (int k = 1; k <= std::min(t, q); ++k)
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) s.B[k][2 * i + j] -= g * e[i] * s.E[k][j];
    if (t % step) continue;
    const int row = t / step;
    if (dependence) {
      double T = 0, O = 0;
      auto add = [&](const Mat2& m) {
        for (int e2 = 0; e2 < 4; ++e2) T += m[e2] * m[e2];
        O += m[1] * m[1] + m[2] * m[2];
      };
      for (int k = 1; k <= p; ++k) add(s.A[k]);
      for (int k = 1; k <= q; ++k) add(s.B[k]);
      // A matrix of four equal ones adds 4 to T and 2 to O, which gives 1; purely diagonal
      // matrices give 0, purely cross-channel ones 2.
      band[row] = T == 0 ? 0.0f : static_cast<float>(2 * O / T);
    } else {
      const float mean = coherence(s, p, q, f0, f1, M, out, row);
      if (band) band[row] = mean;
    }
  }
  return 0;
}

int run(const float* x, const float* y, int n, int p, int q, double f0, double f1, double lambda,
        double lambda2, double mu, int step, int M, float** out, float* band, bool dependence) {
  if (step < 1) {
    msg_error("The step of the momentary spectrum must be at least 1!\n");
    return -3;
  }
  p = std::clamp(p, 0, 30);
  q = std::clamp(q, 0, 30);
  std::vector<float> xc, yc;
  try {
    // meancorrect gets writable data, so it works on these copies and the caller's signals stay as
    // they are.
    xc.assign(x, x + std::max(n, 0));
    yc.assign(y, y + std::max(n, 0));
  } catch (const std::bad_alloc&) {
    msg_error(dependence ? "Out of memory for ARMA dependence.\n" : "Out of memory for ARMA coherence.\n");
    return -1;
  }
  return adaptive_bivariate_arma(xc, yc, n, p, q, mu, lambda, lambda2, f0, f1, step, band, M, out,
                                 dependence);
}

}  // namespace

int mom_arma_dependence(const float* x, const float* y, int n, int p, int q, double lambda,
                        double lambda2, double mu, int step, float* band) {
  return run(x, y, n, p, q, 0, 0, lambda, lambda2, mu, step, 0, nullptr, band, true);
}

int mom_arma_coherence(const float* x, const float* y, int n, int p, int q, double f0, double f1,
                       double lambda, double lambda2, double mu, int step, int M, float** out,
                       float* band) {
  return run(x, y, n, p, q, f0, f1, lambda, lambda2, mu, step, M, out, band, false);
}
