#include "numlib/sp/wavelet_boundary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/matrix_helpers.h"

namespace {

// One filter branch of a wavelet: analysis filter h, synthesis filter g.
struct Branch {
  const double* h;
  int lh, oh;
  const double* g;
  int lg, og;
};

void branches(const wavelet_record& w, Branch out[2]) {
  out[0] = {w.lo_ana.data(), w.len_lo_ana, w.off_lo_ana, w.lo_syn.data(), w.len_lo_syn, w.off_lo_syn};
  out[1] = {w.hi_ana.data(), w.len_hi_ana, w.off_hi_ana, w.hi_syn.data(), w.len_hi_syn, w.off_hi_syn};
}

int floor_div2(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// Index of the extended signal's sample s in 0..n-1, or -1 for a zero.
int extend(int s, int n, short mode) {
  if (s >= 0 && s < n) return s;
  if (mode == kBoundaryMirror) return reflect_index(s, n);
  if (mode == kBoundaryPeriodic) return ((s % n) + n) % n;
  return -1;
}

// The linear relation of one edge sample p: x[p] equals the sum of the
// available upsampled coefficients (branch, index, weight) plus the sum of
// weighted samples (index, weight) that the missing coefficients beyond the
// ends contribute through the extension.
struct EdgeRow {
  std::vector<std::pair<int, int>> avail_at;  // (branch, index into u)
  std::vector<double> avail_weight;
  std::vector<std::pair<int, double>> samples;  // merged by index
};

EdgeRow edge_row(const wavelet_record& w, short mode, int n, int p) {
  Branch br[2];
  branches(w, br);
  EdgeRow row;
  for (int b = 0; b < 2; ++b) {
    for (int j = 0; j < br[b].lg; ++j) {
      const int idx = p - j + br[b].og;
      if (idx % 2) continue;  // an upsampled zero
      if (idx >= 0 && idx < n) {
        row.avail_at.push_back({b, idx});
        row.avail_weight.push_back(br[b].g[j]);
        continue;
      }
      const int k = floor_div2(idx);
      for (int t = 0; t < br[b].lh; ++t) {
        const int q = extend(2 * k + t - br[b].oh, n, mode);
        if (q >= 0) row.samples.push_back({q, br[b].g[j] * br[b].h[t]});
      }
    }
  }
  std::sort(row.samples.begin(), row.samples.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<int, double>> merged;
  for (const auto& s : row.samples) {
    if (!merged.empty() && merged.back().first == s.first) merged.back().second += s.second;
    else merged.push_back(s);
  }
  row.samples = std::move(merged);
  return row;
}

// The edge system of one signal length: unknowns are the samples below
// syn_start and from n - syn_end on; a0 is the 0-based matrix, lu and index
// its factorisation.
struct EdgeSystem {
  int n = 0;
  std::vector<int> unknowns;
  std::vector<int> position;  // position[q] in unknowns, or -1 (size n)
  std::vector<EdgeRow> rows;
  double** a0 = nullptr;
  double** lu = nullptr;
  int32_t* index = nullptr;
  // The measured float round trip (relative error; infinite when singular)
  // and whether it stays within kBoundaryTolerance.
  double error = INFINITY;
  bool usable = false;

  EdgeSystem() = default;
  EdgeSystem(const EdgeSystem&) = delete;
  EdgeSystem& operator=(const EdgeSystem&) = delete;
  ~EdgeSystem() {
    std::free(a0);
    std::free(lu);
    std::free(index);
  }
};

// Builds rows and matrix of the edge system; false when memory is short.
bool build_edge_system(const wavelet_record& w, short mode, int n, EdgeSystem& sys) {
  sys.n = n;
  sys.position.assign(n, -1);
  for (int p = 0; p < n; ++p) {
    if (p < w.syn_start || p >= n - w.syn_end) {
      sys.position[p] = static_cast<int>(sys.unknowns.size());
      sys.unknowns.push_back(p);
    }
  }
  const int m = static_cast<int>(sys.unknowns.size());
  if (m == 0) return true;
  if (m > 32767) return false;
  sys.a0 = malloc2d(static_cast<int16_t>(m), static_cast<int16_t>(m));
  if (!sys.a0) return false;
  for (int r = 0; r < m; ++r) {
    std::fill(sys.a0[r], sys.a0[r] + m, 0.0);
    sys.a0[r][r] = 1;
    sys.rows.push_back(edge_row(w, mode, n, sys.unknowns[r]));
    for (const auto& [q, wt] : sys.rows.back().samples)
      if (sys.position[q] >= 0) sys.a0[r][sys.position[q]] -= wt;
  }
  return true;
}

// The edge samples of out from the factored system and the inner samples.
void solve_edges(const EdgeSystem& sys, float* out, const float* ud, const float* ua) {
  const int m = static_cast<int>(sys.unknowns.size());
  if (m == 0) return;
  const float* u[2] = {ua, ud};
  std::vector<double> rhs(m + 1, 0.0), x(m + 1, 0.0);
  for (int r = 0; r < m; ++r) {
    const EdgeRow& row = sys.rows[r];
    double s = 0;
    for (size_t i = 0; i < row.avail_at.size(); ++i)
      s += row.avail_weight[i] * u[row.avail_at[i].first][row.avail_at[i].second];
    for (const auto& [q, wt] : row.samples)
      if (sys.position[q] < 0) s += wt * out[q];
    rhs[r + 1] = s;
  }
  lu_solve_refined(sys.a0, sys.lu, m, sys.index, rhs.data(), x.data());
  for (int r = 0; r < m; ++r) out[sys.unknowns[r]] = static_cast<float>(x[r + 1]);
}

// Circular synthesis of the edge samples of out.
void synthesis_periodic(float* out, const float* ud, const float* ua, int n, const wavelet_record& w) {
  Branch br[2];
  branches(w, br);
  const float* u[2] = {ua, ud};
  auto one = [&](int p) {
    double s = 0;
    for (int b = 0; b < 2; ++b)
      for (int j = 0; j < br[b].lg; ++j) s += br[b].g[j] * u[b][(((p - j + br[b].og) % n) + n) % n];
    out[p] = static_cast<float>(s);
  };
  const int left_end = std::min<int>(w.syn_start, n);
  for (int p = 0; p < left_end; ++p) one(p);
  for (int p = std::max(n - w.syn_end, left_end); p < n; ++p) one(p);
}

// One analysis step of x (n samples) under the extension of mode into the
// upsampled coefficients u[0] (approximation) and u[1] (details), float as
// the transform stores them.
void analysis_step(const wavelet_record& w, short mode, const std::vector<float>& x, std::vector<float> u[2]) {
  const int n = static_cast<int>(x.size());
  Branch br[2];
  branches(w, br);
  for (int b = 0; b < 2; ++b) {
    u[b].assign(n, 0.0f);
    for (int k = 0; k < n / 2; ++k) {
      double s = 0;
      for (int t = 0; t < br[b].lh; ++t) {
        const int q = extend(2 * k + t - br[b].oh, n, mode);
        if (q >= 0) s += br[b].h[t] * x[q];
      }
      u[b][2 * k] = static_cast<float>(s);
    }
  }
}

// The synthesis step back: inner samples by the plain sums, the edges by
// the factored system, or circularly for the periodic mode.
std::vector<float> synthesis_step(const wavelet_record& w, short mode, const EdgeSystem* sys,
                                  const std::vector<float> u[2]) {
  const int n = static_cast<int>(u[0].size());
  Branch br[2];
  branches(w, br);
  std::vector<float> y(n, 0.0f);
  for (int p = w.syn_start; p < n - w.syn_end; ++p) {
    double s = 0;
    for (int b = 0; b < 2; ++b)
      for (int j = 0; j < br[b].lg; ++j) {
        const int idx = p - j + br[b].og;
        if (idx >= 0 && idx < n) s += br[b].g[j] * u[b][idx];
      }
    y[p] = static_cast<float>(s);
  }
  if (mode == kBoundaryPeriodic || !sys)
    synthesis_periodic(y.data(), u[1].data(), u[0].data(), n, w);
  else
    solve_edges(*sys, y.data(), u[1].data(), u[0].data());
  return y;
}

void factor_and_measure(const wavelet_record& w, short mode, EdgeSystem& sys);

// The largest error of a float round trip of a test signal of n samples
// through `levels` analysis steps and back, relative to its largest sample:
// what float data really get, whatever the systems' condition numbers say.
// Errors of the deeper levels reach the edge systems of the upper ones, so
// a system that amplifies them shows here. One level uses *given; deeper
// ones build their own systems, and a length whose own step misses the
// tolerance is periodized as the transform does.
double round_trip_error(const wavelet_record& w, short mode, int n, int levels, const EdgeSystem* given) {
  std::vector<float> x(n);
  double peak = 0;
  uint32_t seed = 12345;
  for (int i = 0; i < n; ++i) {
    // A trend, a tone and white noise: the noise reaches every direction in
    // which an edge system amplifies errors, smooth signals only a few.
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    x[i] = static_cast<float>(1 + 0.01 * i + std::sin(1.3 * i) + noise);
    peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
  }
  struct Level {
    std::unique_ptr<EdgeSystem> own;
    const EdgeSystem* sys = nullptr;
    short mode = 0;
    std::vector<float> u[2];
  };
  std::vector<Level> level(static_cast<size_t>(levels));
  std::vector<float> current = x;
  for (int l = 0; l < levels; ++l) {
    Level& v = level[static_cast<size_t>(l)];
    const int len = n >> l;
    v.sys = given;
    v.mode = mode;
    if (levels > 1 && mode != kBoundaryPeriodic) {
      v.own = std::make_unique<EdgeSystem>();
      if (!build_edge_system(w, mode, len, *v.own)) return INFINITY;
      factor_and_measure(w, mode, *v.own);
      v.sys = v.own.get();
      if (!v.own->usable) v.mode = kBoundaryPeriodic;
    }
    analysis_step(w, v.mode, current, v.u);
    current.assign(len / 2, 0.0f);
    for (int k = 0; k < len / 2; ++k) current[k] = v.u[0][2 * k];
  }
  for (int l = levels - 1; l >= 0; --l) {
    Level& v = level[static_cast<size_t>(l)];
    for (size_t k = 0; k < current.size(); ++k) v.u[0][2 * k] = current[k];
    current = synthesis_step(w, v.mode, v.sys, v.u);
  }
  double worst = 0;
  for (int i = 0; i < n; ++i) worst = std::max(worst, std::fabs(static_cast<double>(current[i]) - x[i]));
  return std::isfinite(worst) ? worst / peak : INFINITY;
}

// Whether a round trip error is acceptable: within the tolerance, or not
// above twice what the periodic treatment gets on the same test (the
// rounding gain of a biorthogonal pair is no matter of the boundaries).
bool acceptable(const wavelet_record& w, int n, int levels, double error) {
  if (error <= kBoundaryTolerance) return true;
  return std::isfinite(error) && error <= 2 * round_trip_error(w, kBoundaryPeriodic, n, levels, nullptr);
}

// Factors the built system and measures its one-step round trip.
void factor_and_measure(const wavelet_record& w, short mode, EdgeSystem& sys) {
  const int m = static_cast<int>(sys.unknowns.size());
  if (m == 0)
    sys.error = 0;
  else if (lu_factor_copy(sys.a0, m, &sys.lu, &sys.index))
    sys.error = round_trip_error(w, mode, sys.n, 1, &sys);
  sys.usable = acceptable(w, sys.n, 1, sys.error);
}

const char* mode_name(short mode) { return mode == kBoundaryMirror ? "mirror" : "zero"; }

struct BoundaryState {
  short mode = -1;
  bool installed = false;
  uint64_t serial = 0;
  std::vector<std::unique_ptr<EdgeSystem>> cache;  // factored systems by length (mirror and zero modes)

  void clear_cache() {
    cache.clear();
  }
};

BoundaryState& state() {
  static BoundaryState s;
  return s;
}

// A signal length for which both edge systems are far apart.
int reference_length(const wavelet_record& w) {
  return 4 * (w.syn_start + w.syn_end + w.len_max) + 2;
}

// The factored and measured edge system for length n (cached); null when
// memory is short. A system that misses the tolerance at this length (short
// signals, whose two edges couple, are the usual case) says so once.
const EdgeSystem* edge_system(const wavelet_record& w, short mode, int n) {
  BoundaryState& st = state();
  for (const auto& s : st.cache)
    if (s->n == n) return s.get();
  std::unique_ptr<EdgeSystem> sys(new (std::nothrow) EdgeSystem);
  if (!sys || !build_edge_system(w, mode, n, *sys)) {
    std::fputs("\nCould allocate memory for auxiliar pointers\n", stdout);
    return nullptr;
  }
  factor_and_measure(w, mode, *sys);
  // Errors of the levels below a step reach its edge system: the step must
  // also carry a few levels of a transform that starts at its length.
  int levels = 0;
  while (levels < kBoundaryTestLevels && (n >> levels) % 2 == 0 && (n >> levels) >= 4) ++levels;
  if (sys->usable && levels > 1) {
    sys->error = round_trip_error(w, mode, n, levels, nullptr);
    sys->usable = acceptable(w, n, levels, sys->error);
  }
  if (!sys->usable)
    msg_errorf("\nThe %s boundary system of %s for %d samples reconstructs only to %.3g of the signal: "
               "steps of %d samples are periodized\n",
               mode_name(mode), w.name, n, sys->error, n);
  if (st.cache.size() >= 48) st.clear_cache();
  st.cache.push_back(std::move(sys));
  return st.cache.back().get();
}

// The treatment a step of n samples gets: the mode, or periodic where the
// mode's edge system of that length would not reconstruct. Analysis and
// synthesis of one length always agree, so every step stays invertible.
short length_mode(const wavelet_record& w, short mode, int n) {
  if (mode != kBoundaryMirror && mode != kBoundaryZero) return mode;
  const EdgeSystem* sys = edge_system(w, mode, n);
  return sys && sys->usable ? mode : static_cast<short>(kBoundaryPeriodic);
}

void analysis_edges(const float* x, float* detail, float* approx, int n, const wavelet_record& w,
                    short mode) {
  Branch br[2];
  branches(w, br);
  float* out[2] = {approx, detail};
  const int half = n / 2;
  const int margin = w.ana_margin;
  auto one = [&](int k) {
    for (int b = 0; b < 2; ++b) {
      double s = 0;
      for (int t = 0; t < br[b].lh; ++t) {
        const int q = extend(2 * k + t - br[b].oh, n, mode);
        if (q >= 0) s += br[b].h[t] * x[q];
      }
      out[b][k] = static_cast<float>(s);
    }
  };
  const int left_end = std::min(margin, half - 1);
  for (int k = 0; k <= left_end; ++k) one(k);
  for (int k = std::max(half - margin, left_end + 1); k < half; ++k) one(k);
}

int synthesis_system(float* out, const float* ud, const float* ua, int n, const wavelet_record& w,
                     short mode) {
  const EdgeSystem* sys = edge_system(w, mode, n);
  if (!sys) return 0;
  solve_edges(*sys, out, ud, ua);
  return n;
}



void boundary_failed() {
  msg_error("\nCould not compute matrices for boundary ");
  msg_error("treatment of wavelet transforms");
  msg_error("\nBoudaries will be handled by periodizing signals\n");
}

}  // namespace

int reflect_index(int k, int n) {
  if (n < 2) return 0;
  const int64_t period = 2 * int64_t{n} - 2;
  int64_t r = (k < 0 ? -int64_t{k} : int64_t{k}) % period;
  return static_cast<int>(r < n ? r : period - r);
}

void free_boundary_matrices() {
  WaveletLock lock;
  state().clear_cache();
}

int compute_boundary_matrices(const wavelet_record* w, short mode) {
  WaveletLock lock;
  free_boundary_matrices();
  if (!w || (mode != kBoundaryMirror && mode != kBoundaryZero)) {
    boundary_failed();
    return 0;
  }
  // Levels far longer than the edges, each of which must stay usable.
  const int step = 1 << kBoundaryTestLevels;
  const int n = (8 * reference_length(*w) + step - 1) / step * step;
  const double error = round_trip_error(*w, mode, n, kBoundaryTestLevels, nullptr);
  if (!acceptable(*w, n, kBoundaryTestLevels, error)) {
    if (std::isfinite(error))
      msg_errorf("\nThe %s boundary system of %s reconstructs a %d-level transform only to %.3g of the signal "
                 "(at most %.0g usable)\n",
                 mode_name(mode), w->name, kBoundaryTestLevels, error, kBoundaryTolerance);
    boundary_failed();
    return 0;
  }
  return 1;
}

int set_boundary_treatment(unsigned short mode) {
  WaveletLock lock;
  BoundaryState& st = state();
  short next = st.mode;
  if (mode == kBoundaryMirror || mode == kBoundaryZero || mode == kBoundaryPeriodic) {
    next = static_cast<short>(mode);
  } else if (mode == kBoundaryKeep) {
    if (next != kBoundaryMirror && next != kBoundaryZero && next != kBoundaryPeriodic)
      next = kBoundaryPeriodic;
  } else {
    msg_error("\nUnknown boundary treatment for wavelet transform!\n");
    msg_error("Boundary treatment was not changed!\n");
    return 0;
  }
  st.mode = next;
  const wavelet_record* w = get_wavelet();
  if (!w) {
    msg_error("\nCould change boundary treatment for wavelet transform!\n");
    return 0;
  }
  if ((st.mode == kBoundaryMirror || st.mode == kBoundaryZero) &&
      !compute_boundary_matrices(w, st.mode))
    st.mode = kBoundaryPeriodic;
  st.clear_cache();
  st.installed = true;
  st.serial = w->serial;
  return 1;
}

short get_boundary_treatment() {
  WaveletLock lock;
  return state().mode;
}

int boundary_handler(unsigned short code, float* a, float* b, float* c, int n,
                     const wavelet_record* w) {
  WaveletLock lock;
  BoundaryState& st = state();
  if (code != kAnalysisCode && code != kSynthesisCode) return n;
  if (!st.installed || !w) {
    msg_error("Function for handling the boundaries is undefined!\n");
    return 0;
  }
  if (st.serial != w->serial) {
    // The wavelet was replaced without a new set-up: install the handlers
    // for it in the kept mode before use.
    if (!set_boundary_treatment(kBoundaryKeep)) return 0;
  }
  if (n < 2) return n;
  const short mode = length_mode(*w, st.mode, n);
  if (code == kAnalysisCode) {
    analysis_edges(a, b, c, n, *w, mode);
    return n;
  }
  if (mode == kBoundaryPeriodic) {
    synthesis_periodic(a, b, c, n, *w);
    return n;
  }
  return synthesis_system(a, b, c, n, *w, mode);
}
