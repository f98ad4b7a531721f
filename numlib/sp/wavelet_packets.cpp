/*
 * Splits a signal into wavelet packet boxes, rates the boxes by a cost and rebuilds a signal from
 * a chosen subset. The output of wavelet_packets is the input of make_packet_tree, which puts it
 * below an empty root row and computes the costs. A selection then sets the kept flags, by
 * best_basis, by select_transients or from a mark list, and reconstruct_packets works from those
 * flags back up to row 0. The flags are the only link between selection and rebuilding, so they
 * must be set first.
 */
#include "numlib/sp/wavelet_packets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "numlib/bridge.h"
#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"

namespace {

constexpr int16_t kPacketProgressId = 5009;

// The level limit is tested before the shift, keeping 1 << levels within int. Divisibility leaves
// whole boxes on the last level: N = 1024 with 3 levels gives boxes of 128.
bool shape_fits(int N, int levels) {
  return levels >= 1 && levels <= 30 && N > 0 && (N % (1 << levels)) == 0;
}

// Entropy of the energy shares of B sub-boxes: energy split evenly over two gives ln 2, about
// 0.693, and energy in a single one gives 0 up to rounding. A nearly silent box returns -0.1,
// below that range, so select_transients can tell it from a concentrated one.
double entropy_of_subboxes(const float* v, int m, int B) {
  double E = 0;
  for (int k = 0; k < m; ++k) E += double{v[k]} * v[k];
  if (E <= 1e-10) return -0.1;
  if (B < 1) B = 1;
  const float width = static_cast<float>(m) / static_cast<float>(B);
  float border = 0;
  int k = 0;
  double cost = 0;
  for (int j = 1; j <= B; ++j) {
    // For m = 10 and B = 4 the borders 2.5, 5, 7.5 and 10 give sub-boxes of 3, 2, 3 and 2 values.
    border += width;  // the borders accumulate in float
    double s = 0;
    for (; k < m && k < border; ++k) s += double{v[k]} * v[k] / E;
    if (s != 0) cost -= s * std::log(s);
  }
  return cost;
}

// Keeps the two sub-boxes of highest level (root energy over length) and
// zeroes the others.
void drop_subboxes(float* v, int m, int B) {
  if (m < 3 || B < 2) return;
  std::vector<int> t(B + 1);
  t[0] = 0;
  // Rounding up puts a value in the sub-box whose fractional border lies above its index: m = 10,
  // B = 4 gives edges 0, 3, 5, 8, 10.
  for (int j = 1; j < B; ++j)
    t[j] = std::min(m, static_cast<int>(std::ceil(static_cast<double>(j) * m / B)));
  t[B] = m;
  std::vector<double> level(B, 0.0);
  for (int j = 0; j < B; ++j) {
    double s = 0;
    for (int k = t[j]; k < t[j + 1]; ++k) s += double{v[k]} * v[k];
    const int len = t[j + 1] - t[j];
    // Dividing by the length favours short sub-boxes: energy 16 gives level 2 over two values but
    // 1 over four. With B > m some sub-boxes are empty and get 0.
    level[j] = len > 0 ? std::sqrt(s) / len : 0;
  }
  int first = 0;
  for (int j = 1; j < B; ++j)
    if (level[j] > level[first]) first = j;
  // The start index must differ from first, or the search could never replace it; B >= 2
  // guarantees that index 1 exists.
  int second = first == 0 ? 1 : 0;
  for (int j = 0; j < B; ++j)
    if (j != first && level[j] > level[second]) second = j;
  for (int j = 0; j < B; ++j)
    if (j != first && j != second) std::fill(v + t[j], v + t[j + 1], 0.0f);
}

// Works depth first: both children are finished before their parent is synthesised over its old
// values. A kept node ends the descent, so flags below it have no effect. ua and ud can be shared
// by all levels because they are filled only after both recursive calls have returned.
bool reconstruct_node(packet_tree& t, const wavelet_record* w, int l, int b, int stop,
                      std::vector<float>& ua, std::vector<float>& ud) {
  if (t.kept[packet_tree::node(l, b)]) return true;
  float* values = t.box(l, b);
  const int len = t.box_length(l);
  if (l >= stop || l >= t.levels) {
    std::fill(values, values + len, 0.0f);
    return true;
  }
  if (!reconstruct_node(t, w, l + 1, 2 * b, stop, ua, ud) ||
      !reconstruct_node(t, w, l + 1, 2 * b + 1, stop, ua, ud))
    return false;
  upsample(ua.data(), t.box(l + 1, 2 * b), len / 2);
  upsample(ud.data(), t.box(l + 1, 2 * b + 1), len / 2);
  return up(values, len, ua.data(), ud.data(), w) == len;
}

// Tests the children of (l, b), so the root itself is never kept. A kept child is not descended
// into, hence selected nodes never overlap; a leaf that fails stays unkept and is zeroed in the
// reconstruction.
void select_transients(packet_tree& t, int l, int b, double threshold, bool drop, int B) {
  if (l >= t.levels) return;
  for (int c = 2 * b; c <= 2 * b + 1; ++c) {
    const float cost = t.costs[packet_tree::node(l + 1, c)];
    if (cost >= 0 && cost <= threshold) {
      t.kept[packet_tree::node(l + 1, c)] = 1;
      if (drop) drop_subboxes(t.box(l + 1, c), t.box_length(l + 1), B);
    } else {
      select_transients(t, l + 1, c, threshold, drop, B);
    }
  }
}

float* copy_root(packet_tree& t) {
  auto* out = static_cast<float*>(std::malloc(sizeof(float) * static_cast<size_t>(t.N)));
  if (out) std::copy(t.rows.begin(), t.rows.begin() + t.N, out);
  return out;
}

}  // namespace

int wavelet_packets(const float* in, int N, short L, float* out) {
  WaveletLock lock;
  const wavelet_record* w = get_wavelet();
  if (!w || !in || !out || !shape_fits(N, L)) return 0;
  const BoundaryTransformScope scope(N, L);
  plan_boundary_transform(N, L);
  down(in, N, out, out + N / 2, w);
  const int16_t bar = gauge_begin(kPacketProgressId);
  // Level 1 boxes, with N / 2 values, are the longest ones split in the loop, so one buffer serves
  // all levels.
  std::vector<float> copy(N / 2);
  for (int l = 1; l < L; ++l) {
    if (gauge_update(bar, static_cast<double>(l) / L) < 0) {
      gauge_end(bar);
      return -10;
    }
    const int len = N >> l;
    const float* row = out + static_cast<size_t>(l - 1) * N;
    float* next = out + static_cast<size_t>(l) * N;
    for (int b = 0; b < (1 << l); ++b) {
      std::copy(row + b * len, row + (b + 1) * len, copy.begin());
      // With N = 8, l = 1 and b = 1 the box has 4 values and its halves land at offsets 4 and 6 of
      // the next row.
      down(copy.data(), len, next + 2 * b * (len / 2), next + (2 * b + 1) * (len / 2), w);
    }
  }
  gauge_end(bar);
  return L * N;
}

double packet_cost_value(const packet_cost& cost, const float* v, int m) {
  if (!v || m < 1) return 0;
  double sum2 = 0, sum1 = 0;
  for (int k = 0; k < m; ++k) {
    sum2 += double{v[k]} * v[k];
    sum1 += std::fabs(v[k]);
  }
  double c = 0;
  switch (cost.type) {
    case 0:
      if (sum2 > 0)
        for (int k = 0; k < m; ++k) {
          const double q = double{v[k]} * v[k] / sum2;
          if (q > 0) c -= q * std::log(q);
        }
      return c;
    case 1:
      for (int k = 0; k < m; ++k)
        if (std::fabs(v[k]) > 1e-10) c += std::log(double{v[k]} * v[k]);
      return c;
    case 2: return std::sqrt(sum2) / m;
    case 3: return sum1;
    case 4:
      for (int k = 0; k < m; ++k) c += std::pow(std::fabs(double{v[k]}), double{cost.p});
      return std::pow(c, 1.0 / cost.p);
    case 5:
      for (int k = 0; k < m; ++k)
        if (v[k] < cost.threshold) c += 1;
      return c;
    case 6:
    case 7: {
      const double total = cost.type == 6 ? sum1 : sum2;
      if (total <= 0) return 0;
      double m1 = 0, m2 = 0;
      for (int k = 0; k < m; ++k) {
        const double wk = (cost.type == 6 ? std::fabs(double{v[k]}) : double{v[k]} * v[k]) / total;
        m1 += k * wk;
        m2 += static_cast<double>(k) * k * wk;
      }
      // Equal weights at positions 1 and 3 give m1 = 2 and m2 = 5, so type 6 yields 1 and type 7
      // yields 3. The max keeps a rounding error below zero out of the square root.
      return cost.type == 6 ? std::sqrt(std::max(0.0, m2 - m1 * m1)) : m2 - m1;
    }
    case 8: return entropy_of_subboxes(v, m, cost.subboxes);
    default: return 0;
  }
}

bool make_packet_tree(const float* data, int total, short levels, const packet_cost& cost,
                      packet_tree& tree) {
  if (!data || levels < 1 || total < levels || total % levels) return false;
  const int N = total / levels;
  if (!shape_fits(N, levels)) return false;
  tree.N = N;
  tree.levels = levels;
  tree.cost = cost;
  // Three levels give 15 nodes, root included. The shift is done in size_t because 30 levels need
  // 2^31, beyond int.
  const size_t nodes = (size_t{1} << (levels + 1)) - 1;
  try {
    tree.rows.assign(static_cast<size_t>(levels + 1) * N, 0.0f);
    tree.costs.assign(nodes, 0.0f);
    tree.kept.assign(nodes, 0);
  } catch (const std::bad_alloc&) {
    msg_error("Couldn't allocate memory.");
    return false;
  }
  std::copy(data, data + total, tree.rows.begin() + N);
  for (int l = 0; l <= levels; ++l)
    for (int b = 0; b < (1 << l); ++b)
      tree.costs[packet_tree::node(l, b)] =
          static_cast<float>(packet_cost_value(cost, tree.box(l, b), tree.box_length(l)));
  return true;
}

// Children come first because their costs may be replaced by the sums of their own subtrees. With
// own cost 1.2, children of 0.5 and 0.6 win and the node takes 1.1; children of 0.7 and 0.6 lose
// and it is kept. Flags below a kept node are not cleared, since reconstruct_node stops at the
// topmost one.
void best_basis(packet_tree& tree, int l, int b) {
  if (l >= tree.levels) {
    // A leaf belongs to the basis unless an ancestor is kept instead.
    tree.kept[packet_tree::node(l, b)] = 1;
    return;
  }
  best_basis(tree, l + 1, 2 * b);
  best_basis(tree, l + 1, 2 * b + 1);
  const double c = double{tree.costs[packet_tree::node(l + 1, 2 * b)]} +
                   tree.costs[packet_tree::node(l + 1, 2 * b + 1)];
  float& own = tree.costs[packet_tree::node(l, b)];
  // The root row holds no coefficients (it is the signal to be rebuilt),
  // so it always takes its children.
  if (l == 0 || c <= own) own = static_cast<float>(c);
  else tree.kept[packet_tree::node(l, b)] = 1;
}

// Unkept boxes visited on the way are overwritten in tree.rows, so a second run with other flags
// needs a freshly built tree.
bool reconstruct_packets(packet_tree& tree, int stop_level) {
  WaveletLock lock;
  const wavelet_record* w = get_wavelet();
  if (!w) return false;
  std::vector<float> ua(tree.N), ud(tree.N);
  const BoundaryTransformScope scope(tree.N, tree.levels);
  plan_boundary_transform(tree.N, tree.levels);
  return reconstruct_node(tree, w, 0, 0, stop_level, ua, ud);
}

int transient_reconstruction(const float* data, int total, short levels, short subboxes,
                             float factor, unsigned short max_level, unsigned short drop,
                             float** result) {
  WaveletLock lock;
  if (result) *result = nullptr;
  if (!result) return 0;
  packet_tree tree;
  packet_cost cost;
  cost.type = 8;
  cost.subboxes = subboxes;
  if (!make_packet_tree(data, total, levels, cost, tree)) return 0;
  if (!get_wavelet()) return 0;
  // A factor of 1 admits energy shared evenly by two sub-boxes; the small addend absorbs rounding
  // in the float costs.
  const double threshold = 0.6931471805599453 * factor + 1e-5;
  select_transients(tree, 0, 0, threshold, drop != 0, subboxes);
  // Selection ran through all levels, but nodes kept below max_level are not reached: their unkept
  // ancestor on that level is zeroed.
  if (!reconstruct_packets(tree, max_level)) return 0;
  *result = copy_root(tree);
  return *result ? tree.N : 0;
}

int basis_reconstruction(const float* data, int total, short levels, short max_level,
                         const float* marks, int count, float** result) {
  WaveletLock lock;
  if (result) *result = nullptr;
  if (!result || !marks) return 0;
  packet_tree tree;
  packet_cost cost;  // type 0, parameter 1, one sub-box
  if (!make_packet_tree(data, total, levels, cost, tree)) return 0;
  if (!get_wavelet()) return 0;
  const int deepest = max_level < 0 ? levels : max_level;
  const int entries = count < 0 ? (1 << (levels + 1)) - 2 : count;
  // Entry e is node e + 1 of the level-order numbering (the root is node 0).
  for (int e = 0; e < entries && e + 1 < static_cast<int>(tree.kept.size()); ++e) {
    // Entry 4 is node 5, and 3 <= 5 < 7 puts it on level 2.
    const int node = e + 1;
    int level = 0;
    while ((1 << (level + 1)) - 1 <= node) ++level;
    if (marks[e] > 0 && level <= deepest) tree.kept[node] = 1;
  }
  if (!reconstruct_packets(tree, deepest)) return 0;
  *result = copy_root(tree);
  return *result ? tree.N : 0;
}
