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

double norm1(double** a, int m) {
  double best = 0;
  for (int c = 0; c < m; ++c) {
    double s = 0;
    for (int r = 0; r < m; ++r) s += std::fabs(a[r][c]);
    best = std::max(best, s);
  }
  return best;
}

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

// The factored edge system for length n (cached); null after a message.
const EdgeSystem* edge_system(const wavelet_record& w, short mode, int n) {
  BoundaryState& st = state();
  for (const auto& s : st.cache)
    if (s->n == n) return s.get();
  std::unique_ptr<EdgeSystem> sys(new (std::nothrow) EdgeSystem);
  if (!sys || !build_edge_system(w, mode, n, *sys)) {
    std::fputs("\nCould allocate memory for auxiliar pointers\n", stdout);
    return nullptr;
  }
  const int m = static_cast<int>(sys->unknowns.size());
  if (m > 0 && !lu_factor_copy(sys->a0, m, &sys->lu, &sys->index)) {
    msg_error("\nThe boundary system of the wavelet synthesis is singular!\n");
    return nullptr;
  }
  if (st.cache.size() >= 48) st.clear_cache();
  st.cache.push_back(std::move(sys));
  return st.cache.back().get();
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

int synthesis_system(float* out, const float* ud, const float* ua, int n, const wavelet_record& w,
                     short mode) {
  const EdgeSystem* sys = edge_system(w, mode, n);
  if (!sys) return 0;
  const int m = static_cast<int>(sys->unknowns.size());
  if (m == 0) return n;
  const float* u[2] = {ua, ud};
  std::vector<double> rhs(m + 1, 0.0), x(m + 1, 0.0);
  for (int r = 0; r < m; ++r) {
    const EdgeRow& row = sys->rows[r];
    double s = 0;
    for (size_t i = 0; i < row.avail_at.size(); ++i)
      s += row.avail_weight[i] * u[row.avail_at[i].first][row.avail_at[i].second];
    for (const auto& [q, wt] : row.samples)
      if (sys->position[q] < 0) s += wt * out[q];
    rhs[r + 1] = s;
  }
  lu_solve_refined(sys->a0, sys->lu, m, sys->index, rhs.data(), x.data());
  for (int r = 0; r < m; ++r) out[sys->unknowns[r]] = static_cast<float>(x[r + 1]);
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
  EdgeSystem sys;
  const int n = reference_length(*w);
  double cond = INFINITY;
  if (build_edge_system(*w, mode, n, sys)) {
    const int m = static_cast<int>(sys.unknowns.size());
    if (m == 0) return 1;
    double** inv = inverse_matrix(sys.a0, static_cast<int16_t>(m));
    if (inv) {
      cond = norm1(sys.a0, m) * norm1(inv, m);
      std::free(inv);
    }
  }
  if (!(cond <= kMaxBoundaryCondition)) {
    if (std::isfinite(cond))
      msg_errorf("\nThe %s boundary system of %s has condition %.3g (at most %.0g usable)\n",
                 mode == kBoundaryMirror ? "mirror" : "zero", w->name, cond, kMaxBoundaryCondition);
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
  if (code == kAnalysisCode) {
    analysis_edges(a, b, c, n, *w, st.mode);
    return n;
  }
  if (st.mode == kBoundaryPeriodic) {
    synthesis_periodic(a, b, c, n, *w);
    return n;
  }
  return synthesis_system(a, b, c, n, *w, st.mode);
}
