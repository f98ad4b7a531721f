// Kaiser-windowed sinc resampling.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "numlib/sp/data_window.h"
#include "numlib/sp/resample.h"

namespace {

constexpr int kMaxHalfWidth = 20;
constexpr double kPi = 3.141592653589793;
// Outputs from which tabulating the window per half-width pays off.
constexpr int kTableFromOutputs = 2048;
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
  bool tabulated() const { return !table_.empty(); }

  // Window weight of tap j at the fractional position frac (0 <= frac < 1).
  double weight(double frac, int j) const {
    if (table_.empty()) return (*this)(frac - j);
    const double pos = frac * kTableRows;
    const int row = std::min(static_cast<int>(pos), kTableRows - 1);
    const double a = pos - row;
    const int taps = 2 * hw_ + 1;
    const double* r = &table_[row * taps + j + hw_];
    return r[0] + a * (r[taps] - r[0]);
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
  const bool tabulate = m >= kTableFromOutputs;
  for (int i = 0; i < m; ++i) {
    const double t = i * ratio;
    const int k = std::min(static_cast<int>(t), n - 1);
    const double frac = t - k;
    const int hw = std::min({kMaxHalfWidth, k, n - 1 - k});
    if (!windows[hw]) {
      windows[hw] = std::make_unique<CentredWindow>(hw);
      if (tabulate) windows[hw]->tabulate();  // falls back to direct weights
    }
    const CentredWindow& w = *windows[hw];
    if (frac == 0.0) {
      out[i] = in[k];
      continue;
    }
    // sin(pi (frac - j)) = (-1)^j sin(pi frac)
    const double s = std::sin(kPi * frac) / kPi;
    double sum = 0.0, weights = 0.0;
    for (int j = -hw; j <= hw; ++j) {
      const double sign = (j & 1) ? -1.0 : 1.0;
      const double h = w.weight(frac, j) * sign * s / (frac - j);
      sum += in[k + j] * h;
      weights += h;
    }
    // Full kernels sum to one within rounding; shortened ones at the ends are
    // normalised so that the ends do not droop.
    const bool shortened = hw < kMaxHalfWidth && weights != 0.0;
    out[i] = static_cast<float>(shortened ? sum / weights : sum);
  }
  return 0;
}
