#include "numlib/sp/wavelet_boundary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/matrix_helpers.h"
#include "numlib/sp/dwt.h"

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
  bool factored = false;  // false: singular

  EdgeSystem() = default;
  EdgeSystem(const EdgeSystem&) = delete;
  EdgeSystem& operator=(const EdgeSystem&) = delete;
  ~EdgeSystem() {
    std::free(a0);
    std::free(lu);
    std::free(index);
  }
};

// Builds rows and matrix of the edge system and factors it; false when
// memory is short.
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
  if (m == 0) {
    sys.factored = true;
    return true;
  }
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
  sys.factored = lu_factor_copy(sys.a0, m, &sys.lu, &sys.index);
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

const char* mode_name(short mode) { return mode == kBoundaryMirror ? "mirror" : "zero"; }

// The treatment chosen for one transform: its length, its octaves and the
// octaves that are periodized (bit l: octave l + 1, whose steps have n >> l
// samples).
struct TransformPlan {
  int n = 0;
  int octaves = 0;
  uint32_t periodized = 0;
  double error = 0;
};

struct BoundaryState {
  short mode = -1;
  bool installed = false;
  uint64_t serial = 0;
  // Factored systems by length and the plans of the transforms met so far,
  // both for the installed wavelet and mode.
  std::vector<std::shared_ptr<EdgeSystem>> systems;
  std::vector<TransformPlan> plans;

  void clear_cache() {
    systems.clear();
    plans.clear();
  }
};

BoundaryState& state() {
  static BoundaryState s;
  return s;
}

// The factored edge system for length n (cached); null when memory is short.
std::shared_ptr<EdgeSystem> edge_system(const wavelet_record& w, short mode, int n) {
  BoundaryState& st = state();
  for (const auto& s : st.systems)
    if (s->n == n) return s;
  std::shared_ptr<EdgeSystem> sys(new (std::nothrow) EdgeSystem);
  if (!sys || !build_edge_system(w, mode, n, *sys)) {
    std::fputs("\nCould allocate memory for auxiliar pointers\n", stdout);
    return nullptr;
  }
  if (st.systems.size() >= 64) st.systems.clear();
  st.systems.push_back(sys);
  return sys;
}

// The transform each thread runs (dwt, idwt, packets); n 0 outside one.
// While a plan is measured, `forced` gives the treatment of each level of
// the measured shape (true: periodic) instead of a plan.
struct ThreadTransform {
  int n = 0;
  int octaves = 0;
  int forced_n = 0;
  int forced_octaves = 0;
  const std::vector<bool>* forced = nullptr;
};
ThreadTransform& thread_transform() {
  thread_local ThreadTransform t;
  return t;
}

// One test signal of n samples (kinds 0 .. kTestSignals - 1), so that
// between them they reach what an edge system amplifies: a trend with a tone
// and white noise, a constant (the largest jump a zero extension makes), a
// ramp (the largest slope a mirror extension folds) and offset noise of
// another seed. White noise reaches every direction in which a system
// amplifies errors, but how far one draw gets varies: the largest of several
// signals is the estimate.
constexpr int kTestSignals = 4;

std::vector<float> test_signal(int kind, int n) {
  std::vector<float> x(n);
  uint32_t seed = kind == 3 ? 777u : 12345u;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    double v = 1;
    if (kind == 0) v = 1 + 0.01 * i + std::sin(1.3 * i) + noise;
    if (kind == 2) v = static_cast<double>(i + 1) / n;
    if (kind == 3) v = 1 + noise;
    x[i] = static_cast<float>(v);
  }
  return x;
}

// The largest error of a float round trip of test signal `kind` of n
// samples through the transform of `periodic.size()` octaves and back (the
// transform code itself, its kernels included), relative to the signal's
// largest sample: what float data really get, whatever the systems'
// condition numbers say. Level l (n >> l samples) uses the mode, or the
// periodic treatment where periodic[l] is set. Errors of the deeper levels
// reach the edge systems of the upper ones, so a system that amplifies them
// shows here. Infinite when a level's system is singular or memory short.
double round_trip_error(const wavelet_record& w, short mode, int n, const std::vector<bool>& periodic, int kind) {
  const int levels = static_cast<int>(periodic.size());
  for (int l = 0; l < levels; ++l) {
    if (periodic[static_cast<size_t>(l)]) continue;
    const std::shared_ptr<EdgeSystem> sys = edge_system(w, mode, n >> l);
    if (!sys || !sys->factored) return INFINITY;
  }
  const std::vector<float> x = test_signal(kind, n);
  double peak = 0;
  for (float v : x) peak = std::max(peak, std::fabs(static_cast<double>(v)));
  std::vector<float> y = x;
  ThreadTransform& t = thread_transform();
  const ThreadTransform saved = t;
  t.forced_n = n;
  t.forced_octaves = levels;
  t.forced = &periodic;
  dwt(y.data(), static_cast<uint32_t>(n), static_cast<short>(levels));
  idwt(y.data(), n, static_cast<short>(levels));
  t = saved;
  double worst = 0;
  for (int i = 0; i < n; ++i) worst = std::max(worst, std::fabs(static_cast<double>(y[i]) - x[i]));
  return std::isfinite(worst) ? worst / peak : INFINITY;
}

// The largest round trip error over the test signals.
double round_trip_error(const wavelet_record& w, short mode, int n, const std::vector<bool>& periodic) {
  double worst = 0;
  for (int kind = 0; kind < kTestSignals && std::isfinite(worst); ++kind)
    worst = std::max(worst, round_trip_error(w, mode, n, periodic, kind));
  return worst;
}

// Whether a round trip error is acceptable: within the tolerance, or not
// above twice what the periodic treatment gets on the same test (the
// rounding gain of a biorthogonal pair is no matter of the boundaries).
// *periodic_error caches the latter (negative: not measured yet).
bool acceptable(const wavelet_record& w, int n, int levels, double error, double* periodic_error) {
  if (error <= kBoundaryTolerance) return true;
  if (!std::isfinite(error)) return false;
  if (*periodic_error < 0)
    *periodic_error =
        round_trip_error(w, kBoundaryPeriodic, n, std::vector<bool>(static_cast<size_t>(levels), true));
  return error <= 2 * *periodic_error;
}

// "2", "1, 3" or "4 to 6": the octaves of the set bits.
std::string octave_list(uint32_t bits, int octaves) {
  std::string text;
  for (int l = 0; l < octaves; ++l) {
    if (!(bits >> l & 1u)) continue;
    int last = l;
    while (last + 1 < octaves && (bits >> (last + 1) & 1u)) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(l + 1);
    if (last > l) text += (last == l + 1 ? ", " : " to ") + std::to_string(last + 1);
    l = last;
  }
  return text;
}

// The plan of a transform of n samples over `octaves` octaves (cached): the
// mode at every octave whose round trip float inverts, the periodic
// treatment at an octave whose own step does not reconstruct, and then, if
// the whole transform still misses the tolerance, at the fewest deepest
// octaves that make it reconstruct (their short steps couple both edges,
// and their errors are amplified by every octave above). A plan that
// periodizes says which octaves, once.
const TransformPlan& transform_plan(const wavelet_record& w, short mode, int n, int octaves) {
  BoundaryState& st = state();
  for (const TransformPlan& p : st.plans)
    if (p.n == n && p.octaves == octaves) return p;
  TransformPlan plan;
  plan.n = n;
  plan.octaves = octaves;
  std::vector<bool> own(static_cast<size_t>(octaves), false);
  for (int l = 0; l < octaves; ++l) {
    const int len = n >> l;
    double periodic_error = -1;
    if (!acceptable(w, len, 1, round_trip_error(w, mode, len, {false}), &periodic_error))
      own[static_cast<size_t>(l)] = true;
  }
  // own plus the `deepest` deepest octaves periodized.
  auto with_deepest = [&](int deepest) {
    std::vector<bool> p = own;
    for (int l = octaves - deepest; l < octaves; ++l) p[static_cast<size_t>(l)] = true;
    return p;
  };
  double periodic_error = -1;
  std::vector<bool> periodic = own;
  plan.error = round_trip_error(w, mode, n, periodic);
  if (!acceptable(w, n, octaves, plan.error, &periodic_error)) {
    // The smallest count of deepest octaves that reconstructs; all octaves
    // periodic always do.
    int lo = 1, hi = octaves;
    double hi_error = round_trip_error(w, mode, n, with_deepest(hi));
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      const double e = round_trip_error(w, mode, n, with_deepest(mid));
      if (acceptable(w, n, octaves, e, &periodic_error)) {
        hi = mid;
        hi_error = e;
      } else {
        lo = mid + 1;
      }
    }
    periodic = with_deepest(hi);
    plan.error = hi_error;
  }
  for (int l = 0; l < octaves; ++l)
    if (periodic[static_cast<size_t>(l)]) plan.periodized |= 1u << l;
  if (plan.periodized) {
    const double with_mode = round_trip_error(w, mode, n, std::vector<bool>(static_cast<size_t>(octaves), false));
    const bool several = (plan.periodized & (plan.periodized - 1)) != 0;
    msg_errorf("\nThe %s boundary treatment of %s reconstructs a %d-octave transform of %d samples only to %.3g "
               "of the signal in float: octave%s %s %s periodized\n",
               mode_name(mode), w.name, octaves, n, with_mode, several ? "s" : "",
               octave_list(plan.periodized, octaves).c_str(), several ? "are" : "is");
  }
  if (st.plans.size() >= 64) st.plans.clear();
  st.plans.push_back(plan);
  return st.plans.back();
}

// The treatment a step of n samples gets: the mode, or periodic where the
// plan of the transform it belongs to periodizes its octave. A step outside
// a transform is a transform of one octave. Analysis and synthesis of one
// transform follow one plan, so every step stays invertible.
short step_mode(const wavelet_record& w, short mode, int n) {
  if (mode != kBoundaryMirror && mode != kBoundaryZero) return mode;
  const ThreadTransform& t = thread_transform();
  if (t.forced && t.n == t.forced_n && t.octaves == t.forced_octaves) {
    for (int l = 0; l < t.octaves && l < 31; ++l)
      if ((t.n >> l) == n) return (*t.forced)[static_cast<size_t>(l)] ? static_cast<short>(kBoundaryPeriodic) : mode;
    return mode;
  }
  int total = n, octaves = 1, level = 0;
  for (int l = 0; t.n > 0 && l < t.octaves && l < 31; ++l)
    if ((t.n >> l) == n) {
      total = t.n;
      octaves = t.octaves;
      level = l;
      break;
    }
  const TransformPlan& plan = transform_plan(w, mode, total, octaves);
  return (plan.periodized >> level & 1u) ? static_cast<short>(kBoundaryPeriodic) : mode;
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
  const std::shared_ptr<EdgeSystem> sys = edge_system(w, mode, n);
  if (!sys || !sys->factored) return 0;
  solve_edges(*sys, out, ud, ua);
  return n;
}

// A signal length for which both edge systems are far apart.
int reference_length(const wavelet_record& w) {
  return 4 * (w.syn_start + w.syn_end + w.len_max) + 2;
}

void boundary_failed() {
  msg_error("\nCould not compute matrices for boundary ");
  msg_error("treatment of wavelet transforms");
  msg_error("\nBoudaries will be handled by periodizing signals\n");
}

}  // namespace

BoundaryTransformScope::BoundaryTransformScope(int n, int octaves) {
  // Only the shape changes: a measurement's forced treatment stays.
  ThreadTransform& t = thread_transform();
  saved_n_ = t.n;
  saved_octaves_ = t.octaves;
  t.n = n;
  t.octaves = octaves;
}

BoundaryTransformScope::~BoundaryTransformScope() {
  ThreadTransform& t = thread_transform();
  t.n = saved_n_;
  t.octaves = saved_octaves_;
}

boundary_plan plan_boundary_transform(int n, short octaves) {
  WaveletLock lock;
  if (thread_transform().forced) return {};  // a plan being measured plans nothing more
  const BoundaryState& st = state();
  const wavelet_record* w = get_wavelet();
  boundary_plan out;
  if (!w || n < 2 || octaves < 1 || octaves > 31 || n % (1 << octaves) != 0 ||
      (st.mode != kBoundaryMirror && st.mode != kBoundaryZero))
    return out;
  if (st.serial != w->serial && !set_boundary_treatment(kBoundaryKeep)) return out;
  if (st.mode != kBoundaryMirror && st.mode != kBoundaryZero) return out;
  const TransformPlan& plan = transform_plan(*w, st.mode, n, octaves);
  out.error = plan.error;
  out.periodized = plan.periodized;
  return out;
}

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
  // Whether float inverts a transform is decided for each transform asked
  // for; here only a system that cannot be solved at all is refused.
  const int n = 2 * reference_length(*w);
  const std::shared_ptr<EdgeSystem> sys = edge_system(*w, mode, n);
  const bool regular = sys && sys->factored;
  free_boundary_matrices();
  if (!regular) {
    msg_errorf("\nThe %s boundary system of %s is singular\n", mode_name(mode), w->name);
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
  const short mode = step_mode(*w, st.mode, n);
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
