// Deconvolution in the frequency and in the time domain.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/cepstrum.h"
#include "numlib/status.h"

namespace {

constexpr int kMaxLag = 2500;
constexpr short kDeconvolutionProgress = 4308;
constexpr const char* kMemoryText = "Memory allocation failed in routine deconvolution()!";

template <class T>
std::vector<T> zeroed(size_t count) {
  try {
    return std::vector<T>(count, T(0));
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// sum a[i] b[i] over len terms in double, four partial sums so that the
// additions do not wait on each other.
template <class T>
double dot(const T* a, const T* b, size_t len) {
  double p0 = 0, p1 = 0, p2 = 0, p3 = 0;
  size_t i = 0;
  for (; i + 4 <= len; i += 4) {
    p0 += static_cast<double>(a[i]) * b[i];
    p1 += static_cast<double>(a[i + 1]) * b[i + 1];
    p2 += static_cast<double>(a[i + 2]) * b[i + 2];
    p3 += static_cast<double>(a[i + 3]) * b[i + 3];
  }
  for (; i < len; ++i) p0 += static_cast<double>(a[i]) * b[i];
  return (p0 + p1) + (p2 + p3);
}

// Progress of one deconvolution; aborts close the bar.
class Progress {
 public:
  Progress() : bar_(gauge_begin(kDeconvolutionProgress)) {}
  ~Progress() { gauge_end(bar_); }
  bool aborted(double fraction) { return gauge_update(bar_, fraction) < 0; }

 private:
  int16_t bar_;
};

}  // namespace

int deconvolution(const float* a, int na, const float* b, int nb, float* out, int N) {
  if (N < 1 || (N & (N - 1)) != 0) {
    msg_error("Transform length of deconvolution() must be a power of two!");
    return status::kInvalid;
  }
  const size_t n = N;
  // 1-based arrays: A and B (magnitudes after the transforms), their phases,
  // and the quotient spectrum.
  std::vector<float> w = zeroed<float>(6 * n + 6);
  if (w.empty()) {
    msg_error(kMemoryText);
    return status::kOutOfMemory;
  }
  float* A = w.data();
  float* pa = A + n + 1;
  float* B = pa + n + 1;
  float* pb = B + n + 1;
  float* qr = pb + n + 1;
  float* qi = qr + n + 1;
  Progress progress;
  std::copy(a, a + std::clamp(na, 0, N), A + 1);
  std::copy(b, b + std::clamp(nb, 0, N), B + 1);
  if (progress.aborted(0.1)) return status::kAborted;
  if (amplitude_phase(A, pa, N) != 0) {
    msg_error(kMemoryText);
    return status::kOutOfMemory;
  }
  if (progress.aborted(0.4)) return status::kAborted;
  if (amplitude_phase(B, pb, N) != 0) {
    msg_error(kMemoryText);
    return status::kOutOfMemory;
  }
  for (int k = 1; k <= N; ++k) {
    const double g = A[k] != 0.0f ? static_cast<double>(B[k]) / A[k] / N : 0.0;
    const double d = static_cast<double>(pb[k]) - pa[k];
    qr[k] = static_cast<float>(g * std::cos(d));
    qi[k] = static_cast<float>(g * std::sin(d));
  }
  if (progress.aborted(0.75)) return status::kAborted;
  if (fft(qr, qi, 1, N) != 0) {
    msg_error(kMemoryText);
    return status::kOutOfMemory;
  }
  // The forward transform read backwards is the inverse.
  out[0] = qr[1];
  for (int j = 1; j < N; ++j) out[j] = qr[N + 1 - j];
  return 0;
}

int invertMatrix(double* G, double* Ginv, int m) {
  const size_t M = m;
  std::fill(Ginv, Ginv + M * M, 0.0);
  for (size_t i = 0; i < M; ++i) Ginv[i * M + i] = 1.0;
  for (size_t p = 0; p < M; ++p) {
    const double pivot = G[p * M + p];
    if (pivot == 0.0) {
      msg_error("Division by zero in routine invertMatrix()!");
      return status::kInvalid;
    }
    for (size_t j = 0; j < M; ++j) {
      G[p * M + j] /= pivot;
      Ginv[p * M + j] /= pivot;
    }
    for (size_t i = 0; i < M; ++i) {
      if (i == p) continue;
      const double f = G[i * M + p];
      if (f == 0.0) continue;
      for (size_t j = 0; j < M; ++j) {
        G[i * M + j] -= f * G[p * M + j];
        Ginv[i * M + j] -= f * Ginv[p * M + j];
      }
    }
  }
  return 0;
}

int time_deconvolution(const float* a, int n, const float* b, int nb, int L, float* out) {
  if (L < 0 || L > kMaxLag) {
    msg_error("Maximal lag is out of range in routine deconvolution()!");
    return status::kInvalid;
  }
  if (n < 1) {
    msg_error("Division by zero in routine invertMatrix()!");
    msg_error("Matrix inversion was not succesful in routine deconvolution()!");
    return status::kInvalid;
  }
  const size_t m = static_cast<size_t>(L) + 1;
  std::vector<double> G = zeroed<double>(m * m);
  std::vector<double> r = zeroed<double>(m), c = zeroed<double>(m);
  if (G.empty() || r.empty() || c.empty()) {
    msg_error(kMemoryText);
    return status::kOutOfMemory;
  }
  // With column j of A being a delayed by j samples,
  //   G(j, k) = sum_{t=0}^{n-1-j} a[t] a[t + j - k]   (j >= k),
  // the correlation of a at lag j - k cut at the end, and
  //   c(j) = sum_{i=j}^{n-1} b[i] a[i - j].
  const int nyb = std::clamp(nb, 0, n);
  const size_t ns = n, nbs = nyb;
  for (size_t d = 0; d < m && d < ns; ++d) {
    r[d] = dot(a, a + d, ns - d);
    c[d] = d < nbs ? dot(b + d, a, nbs - d) : 0.0;
  }
  for (size_t d = 0; d < m; ++d) {
    double g = r[d];
    for (size_t k = 0; k + d < m; ++k) {
      const size_t j = k + d;
      if (k > 0) {
        // Drop the term t = n - j of the previous diagonal element.
        const long long t = static_cast<long long>(n) - static_cast<long long>(j);
        if (t >= 0 && t + static_cast<long long>(d) < n) g -= static_cast<double>(a[t]) * a[t + d];
      }
      G[j * m + k] = G[k * m + j] = j < static_cast<size_t>(n) ? g : 0.0;
    }
  }
  // Cholesky factorisation G = C C^T in place (lower triangle).
  for (size_t j = 0; j < m; ++j) {
    const double* row_j = &G[j * m];
    const double diag = G[j * m + j] - dot(row_j, row_j, j);
    if (!(diag > 0.0)) {
      msg_error("Division by zero in routine invertMatrix()!");
      msg_error("Matrix inversion was not succesful in routine deconvolution()!");
      return status::kInvalid;
    }
    const double cjj = std::sqrt(diag);
    G[j * m + j] = cjj;
    for (size_t i = j + 1; i < m; ++i) G[i * m + j] = (G[i * m + j] - dot(&G[i * m], row_j, j)) / cjj;
  }
  // Solve C z = c, then C^T k = z.
  for (size_t i = 0; i < m; ++i) {
    double s = c[i];
    for (size_t k = 0; k < i; ++k) s -= G[i * m + k] * c[k];
    c[i] = s / G[i * m + i];
  }
  for (size_t i = m; i-- > 0;) {
    double s = c[i];
    for (size_t k = i + 1; k < m; ++k) s -= G[k * m + i] * c[k];
    c[i] = s / G[i * m + i];
  }
  for (size_t j = 0; j < m; ++j) out[j] = static_cast<float>(c[j]);
  return 0;
}
