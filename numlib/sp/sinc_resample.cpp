// Kaiser-windowed sinc resampling.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "numlib/sp/data_window.h"
#include "numlib/sp/resample.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace {

constexpr int kMaxHalfWidth = 20;
constexpr double kPi = 3.141592653589793;
// Window rows per unit of fractional position in a table.
constexpr int kTableRows = 1024;

// The Kaiser window of one half-width, centred on the interpolation
// position: w(d) = I0(beta sqrt(1 - (d/R)^2)) / I0(beta), R = hw + 1, for a
// tap at distance d (|d| < R) from the position.
class CentredWindow {
 public:
  explicit CentredWindow(int hw) : hw_(hw), radius_(hw + 1.0) {
    beta_ = kaiser_beta(2 * hw + 1, 0.5);
    inv_i0_beta_ = 1.0 / bessel_i0(beta_);
  }
  int half_width() const { return hw_; }
  double operator()(double d) const {
    if (beta_ <= 0.0) return 1.0;
    const double t = d / radius_;
    return bessel_i0(beta_ * std::sqrt(std::max(0.0, 1.0 - t * t))) * inv_i0_beta_;
  }

  // Tabulates the tap weights for fractional positions row/kTableRows so that
  // weights() can interpolate linearly between rows.
  bool tabulate() {
    const int taps = 2 * hw_ + 1;
    try {
      table_.resize(static_cast<size_t>(kTableRows + 1) * taps);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int row = 0; row <= kTableRows; ++row) {
      const double frac = static_cast<double>(row) / kTableRows;
      for (int j = -hw_; j <= hw_; ++j) table_[row * taps + j + hw_] = (*this)(frac - j);
    }
    return true;
  }

  // The window weights of taps -hw .. hw at the fractional position frac
  // (0 <= frac < 1) into w[0 .. 2 hw].
  void weights(double frac, double* w) const {
    const int taps = 2 * hw_ + 1;
    if (table_.empty()) {
      for (int j = -hw_; j <= hw_; ++j) w[j + hw_] = (*this)(frac - j);
      return;
    }
    const double pos = frac * kTableRows;
    const int row = std::min(static_cast<int>(pos), kTableRows - 1);
    const double a = pos - row;
    const double* r0 = &table_[static_cast<size_t>(row) * taps];
    const double* r1 = r0 + taps;
    for (int t = 0; t < taps; ++t) w[t] = r0[t] + a * (r1[t] - r0[t]);
  }

 private:
  int hw_;
  double radius_;
  double beta_ = 0.0;
  double inv_i0_beta_ = 1.0;
  std::vector<double> table_;
};

}  // namespace

int sinc_resample(const float* in, int n, float* out, int m) {
  if (m <= 0 || n <= 0) return 0;
  const double ratio = static_cast<double>(n) / m;
  std::unique_ptr<CentredWindow> windows[kMaxHalfWidth + 1];
  // A half-width below the largest occurs about 2 m/n times (at both ends),
  // the largest for nearly all outputs; a table pays off beyond kTableRows uses.
  const bool tabulate_ends = 2.0 * m / n > kTableRows;
  const bool tabulate_interior = m > kTableRows;
  for (int i = 0; i < m; ++i) {
    const double t = i * ratio;
    const int k = std::min(static_cast<int>(t), n - 1);
    const double frac = t - k;
    const int hw = std::min({kMaxHalfWidth, k, n - 1 - k});
    if (!windows[hw]) {
      windows[hw] = std::make_unique<CentredWindow>(hw);
      if (hw == kMaxHalfWidth ? tabulate_interior : tabulate_ends)
        windows[hw]->tabulate();  // without a table the weights are computed directly
    }
    const CentredWindow& window = *windows[hw];
    if (frac == 0.0) {
      out[i] = in[k];
      continue;
    }
    // sin(pi (frac - j)) = (-1)^j sin(pi frac)
    const double s = std::sin(kPi * frac) / kPi;
    const int taps = 2 * hw + 1;
    double w[2 * kMaxHalfWidth + 1];
    window.weights(frac, w);
    const float* x = in + k - hw;
    // The kernel first (a loop without dependences), then the sums.
    double h[2 * kMaxHalfWidth + 1];
    for (int t = 0; t < taps; ++t) {
      const int j = t - hw;
      h[t] = w[t] * ((j & 1) ? -s : s) / (frac - j);
    }
    // Four partial sums in double keep the additions independent.
    double part[4] = {0, 0, 0, 0}, wpart[4] = {0, 0, 0, 0};
    int q = 0;
    for (; q + 4 <= taps; q += 4)
      for (int u = 0; u < 4; ++u) {
        part[u] += x[q + u] * h[q + u];
        wpart[u] += h[q + u];
      }
    for (; q < taps; ++q) {
      part[0] += x[q] * h[q];
      wpart[0] += h[q];
    }
    const double sum = (part[0] + part[1]) + (part[2] + part[3]);
    const double weights = (wpart[0] + wpart[1]) + (wpart[2] + wpart[3]);
    // Full kernels sum to one within rounding; shortened ones at the ends are
    // normalised so that the ends do not droop.
    const bool shortened = hw < kMaxHalfWidth && weights != 0.0;
    out[i] = static_cast<float>(shortened ? sum / weights : sum);
  }
  return 0;
}
