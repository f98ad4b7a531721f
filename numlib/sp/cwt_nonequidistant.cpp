/*
 * Fits one spline through the samples, then has full_cwt integrate wavelet times spline for each
 * scale and time whose window lies within the data. The indicators are independent of that step:
 * they take any matrix of row pointers and reduce each row or column to one number, three of them
 * by way of for_lines. indicator_density_entropy instead copies each line into a curve and hands
 * it to histogram_entropy, which can also be called alone.
 */
#include "numlib/sp/cwt_nonequidistant.h"

#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/resample.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kIntervals = 100;

struct SplineRecord {
  const double* x;
  const float* y;
  const float* y2;
  int32_t n;
};

// v starts at 0, so that is the result if spline_value writes nothing.
double spline_at(const SplineRecord& s, double position) {
  float v = 0;
  spline_value(s.x, s.y, s.y2, s.n, position, &v);
  return v;
}

// Composite rule over kIntervals equal pieces, summed in long double. The trapezoid takes 101
// samples; Simpson adds the 100 midpoints. For f = 1 on [-5, 5], h = 0.1 and the Simpson weights
// add up to 1 + 400 + 198 + 1 = 600, giving 0.1 / 6 * 600 = 10, the length of the range.
long double integrate(short type, double a, double b, double lower, double upper, bool simpson,
                      const SplineRecord& s) {
  const double h = (upper - lower) / kIntervals;
  auto f = [&](double u) { return mother_wavelet_value(type, u) * spline_at(s, a * u + b); };
  if (!simpson) {
    long double sum = (f(lower) + f(upper)) / 2;
    for (int k = 1; k < kIntervals; ++k) sum += f(lower + k * h);
    return sum * h;
  }
  long double mid = 0, inner = 0;
  for (int k = 0; k < kIntervals; ++k) mid += f(lower + (k + 0.5) * h);
  for (int k = 1; k < kIntervals; ++k) inner += f(lower + k * h);
  return h / 6 * (f(lower) + 4 * mid + 2 * inner + f(upper));
}

// Calls fn(line, index of a value along it, value) for every line of the
// chosen axis (per_row: one line per row).
template <class Fn>
void for_lines(float** rows, int nrows, int ncols, bool per_row, Fn fn) {
  const int lines = per_row ? nrows : ncols, length = per_row ? ncols : nrows;
  for (int l = 0; l < lines; ++l)
    for (int k = 0; k < length; ++k) fn(l, k, per_row ? rows[l][k] : rows[k][l]);
}

}  // namespace

double mother_wavelet_value(short type, double u) {
  if (u < -5 || u > 5) return 0;
  const double u2 = u * u;
  switch (type) {
    // The factor is 2 pi / 10, so exactly one cycle fits [-5, 5] and the value reaches 0 at both
    // ends, where the cut-off begins.
    case 1: return std::sin(0.6283185307179586 * u);
    case 2:
      return (std::cos(2 * kPi * u) - std::exp(-12.5)) * std::pow(kPi, -0.25) *
             std::exp(-0.7895683520871487 * u2);
    case 3: return -std::sin(2 * kPi * u) * std::pow(kPi, -0.25) * std::exp(-0.7895683520871487 * u2);
    case 4: return std::exp(-u2 / 2) * (1 - u2);
    case 5: return (1 - u2) / (2 * kPi * (1 + u2) * (1 + u2));
    case 6: return u / (kPi * (1 + u2) * (1 + u2));
    case 7: return (1 - 4 * u2) / (kPi * (1 + 4 * u2));
    // The step keeps its full height out to the cut-off at 5, and u = 0 counts as the negative
    // half.
    default: return u > 0 ? 1 : -1;
  }
}

int full_cwt(const float* x, const float* y, int32_t n, short type, unsigned short integrator,
             double smin, double smax, int scales, int times, float** rows) {
  if (!x || !y || !rows || n < 2 || scales < 1 || times < 1) {
    msg_error("I/O error");
    return -5;
  }
  // Infinite ends would make the time step infinite: refused with the rest.
  for (int32_t i = 1; i < n; ++i) {
    // The negated comparison refuses NaN as well as equal neighbours, since a comparison with NaN
    // is false.
    if (!(x[i] > x[i - 1]) || !std::isfinite(x[i]) || !std::isfinite(x[0])) {
      msg_error("The x values must increase strictly!\n");
      return -5;
    }
  }
  // smin itself is not a scale: smin = 0, smax = 10 and 5 scales give 2, 4, 6, 8, 10. The grid is
  // linear, so checking its first and last scale covers those between, even when smax < smin.
  const double ds = (smax - smin) / scales;
  if (!(smin + ds > 0) || !(smax > 0)) {
    msg_error("Math argument out of domain of function");
    return -33;
  }
  std::vector<double> xd;
  std::vector<float> y2;
  try {
    xd.assign(x, x + n);
    y2.assign(static_cast<size_t>(n), 0.0f);
  } catch (const std::bad_alloc&) {
    msg_error("Out of memory");
    return -12;
  }
  if (spline_coefficients(xd.data(), y, n, 1e30f, 1e30f, y2.data()) != 0) {
    msg_error("Out of memory");
    return -12;
  }
  const SplineRecord spline{xd.data(), y, y2.data(), n};
  const double c = (type >= 1 && type <= 7) ? 1.0 : 1.3862943611198906;
  const double x0 = xd[0], x1 = xd[n - 1];
  const double dt = (x1 - x0) / times;
  for (int i = 0; i < scales; ++i) {
    const double s = smin + (i + 1) * ds;
    // Substituting v = s u + t, with dv = s du, turns sqrt(s) times the integral over u into the
    // usual 1 / sqrt(s) times the integral over v.
    const double gain = std::sqrt(s / c);
    for (int j = 0; j < times; ++j) {
      const double t = x0 + j * dt;
      // Keeps the spline from being evaluated beyond the data. With x from 0 to 100 and s = 5,
      // only times from 25 to 75 are computed; a scale above 10 leaves its whole row at 0.
      if (t - 5 * s >= x0 && t + 5 * s <= x1)
        rows[i][j] = static_cast<float>(gain * integrate(type, s, t, -5, 5, integrator != 0, spline));
      else
        rows[i][j] = 0;
    }
  }
  return 0;
}

int indicator_energy(float** rows, int nrows, int ncols, unsigned short axis, double norm,
                     float* out) {
  const bool per_row = axis != 0;
  std::vector<double> acc(per_row ? nrows : ncols, 0.0);
  for_lines(rows, nrows, ncols, per_row, [&](int l, int, float v) { acc[l] += double{v} * v; });
  for (size_t l = 0; l < acc.size(); ++l) out[l] = static_cast<float>(norm * acc[l]);
  return 0;
}

int indicator_entropy(float** rows, int nrows, int ncols, unsigned short axis, double norm,
                      float* out) {
  const bool per_row = axis != 0;
  const size_t lines = per_row ? nrows : ncols;
  std::vector<double> total(lines, 0.0), sum(lines, 0.0);
  // The totals need a pass of their own, because p in the second pass divides by the finished
  // total. Four equal magnitudes give p = 0.25 each, a sum of ln 0.25 = -1.386 and an output of
  // 1.386 * norm.
  for_lines(rows, nrows, ncols, per_row, [&](int l, int, float v) { total[l] += std::fabs(v); });
  for_lines(rows, nrows, ncols, per_row, [&](int l, int, float v) {
    const double p = total[l] > 0 ? std::fabs(v) / total[l] : 0;
    if (p > 0) sum[l] += p * std::log(p);
  });
  for (size_t l = 0; l < lines; ++l) out[l] = static_cast<float>(total[l] > 0 ? -norm * sum[l] : 0);
  return 0;
}

int indicator_maximum(float** rows, int nrows, int ncols, unsigned short axis, float* out) {
  const bool per_row = axis == 1;
  std::vector<float> best(per_row ? nrows : ncols, 0.0f);
  // fmax ignores a NaN operand, so NaN entries are skipped, and a line holding nothing else yields
  // 0.
  for_lines(rows, nrows, ncols, per_row,
            [&](int l, int, float v) { best[l] = std::fmax(best[l], std::fabs(v)); });
  for (size_t l = 0; l < best.size(); ++l) out[l] = best[l];
  return 0;
}

int indicator_density_entropy(float** rows, int nrows, int ncols, unsigned short axis,
                              double step, float* out) {
  const bool per_row = axis != 0;
  const int lines = per_row ? nrows : ncols, length = per_row ? ncols : nrows;
  std::vector<float> px(length), py(length);
  for (int l = 0; l < lines; ++l) {
    for (int k = 0; k < length; ++k) {
      px[k] = static_cast<float>(k * step);
      py[k] = std::fabs(per_row ? rows[l][k] : rows[k][l]);
    }
    // The length is the same for every line, so with fewer than 100 values per line the first call
    // already fails and out stays untouched.
    const int r = histogram_entropy(px.data(), py.data(), length, out + l);
    if (r) return r;
  }
  return 0;
}

int histogram_entropy(const float* x, const float* y, int m, float* out) {
  if (!x || !y || m < 100) {
    msg_error("I/O error");
    return -5;
  }
  constexpr int kBins = 98;
  const double x0 = x[0];
  const double D = (double{x[m - 1]} - x0) / kBins;
  std::vector<double> area(kBins + 1, 0.0);
  int next = 0;  // first point not yet in a bin
  for (int i = 1; i <= kBins; ++i) {
    const double lo = x0 + (i - 1) * D, hi = x0 + i * D;
    std::vector<double> lx{lo}, ly{0.0};
    // next only moves forward, so the points are shared out in one sweep. A point exactly on hi
    // goes to the following bin, and the last point of the curve enters no bin: it only sets the
    // range.
    while (next < m - 1 && x[next] < hi) {
      lx.push_back(x[next]);
      ly.push_back(y[next]);
      ++next;
    }
    lx.push_back(hi);
    ly.push_back(0.0);
    const int L = static_cast<int>(lx.size());
    if (L < 3) continue;
    std::vector<double> w(L, 0.0);
    for (int k = 1; k < L; ++k) w[k] = lx[k] - lx[k - 1];
    // The curve is closed with zeros at the bin edges; doubling the outer widths makes the end
    // pieces count at full height instead of as ramps. One point of height 2 at 0.3 in a bin of
    // width 1 gives 2 * (0.6 + 1.4) / 2 = 2, height times bin width.
    w[1] *= 2;
    w[L - 1] *= 2;
    for (int k = 1; k <= L - 2; ++k) area[i] += ly[k] * (w[k] + w[k + 1]) / 2;
  }
  double A = 0;
  for (int i = 1; i <= kBins; ++i) A += area[i];
  double entropy = 0;
  if (A > 0 && D > 0) {
    for (int i = 1; i <= kBins; ++i) {
      // With p = area[i] / A, the term equals D * p * -ln p, so the result is the entropy of the
      // bin shares scaled by the bin width. Equal areas in all 98 bins give D * ln 98, about 4.585
      // D.
      const double h = area[i] * D / A;
      if (h != 0) entropy += h * (std::log(D) - std::log(h));
    }
  }
  *out = static_cast<float>(entropy);
  return 0;
}
