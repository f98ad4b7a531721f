// Wavelet packet decomposition with the current wavelet, a packet tree with
// cost functionals, the transient reconstruction, the best-basis search and
// the reconstruction from a list of kept boxes.
//
// Packet layout (L levels, row length N): row l (1..L) holds N values at
// (l - 1) * N and consists of 2^l boxes of N / 2^l values; box b of row l
// splits into box 2b (its approximation) and box 2b + 1 (its details) of
// row l + 1. Every routine takes the wavelet lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decomposes in (N values) into out (L * N values). Progress under 5009 with
// l / L for l = 1..L-1. Returns L * N; 0 without a wavelet or when N is not
// divisible by 2^L; -10 on abort (rows done so far stay in out).
int wavelet_packets(const float* in, int N, short L, float* out);

// Cost functionals of a box of values v_0..v_(m-1):
//   0 entropy of the energy distribution      1 sum of ln v^2 (|v| > 1e-10)
//   2 sqrt(sum v^2) / m                         3 sum |v|
//   4 (sum |v|^p)^(1/p)                         5 count of v below threshold
//   6 spread sqrt(M2 - M1^2), weights |v|       7 M2 - M1, weights v^2
//   8 entropy over `subboxes` equal sub-boxes (-0.1 for energy <= 1e-10)
struct packet_cost {
  int16_t type = 0;
  float p = 1;          // type 4
  float threshold = 0;  // type 5
  int16_t subboxes = 1;  // type 8
};
// The cost; 0 for a type outside 0..8 or m < 1.
double packet_cost_value(const packet_cost& cost, const float* v, int m);

// The packet tree over a decomposition: level 0 is the signal row (zeros
// until reconstructed), level l the l-th row; node (l, b) is box b of row l.
struct packet_tree {
  int N = 0;
  int16_t levels = 0;
  packet_cost cost;
  std::vector<float> rows;    // (levels + 1) * N values
  std::vector<float> costs;   // per node, index (2^l - 1) + b
  std::vector<uint8_t> kept;  // per node, 1 = kept

  static int node(int l, int b) { return (1 << l) - 1 + b; }
  float* box(int l, int b) { return rows.data() + static_cast<std::size_t>(l) * N + b * (N >> l); }
  int box_length(int l) const { return N >> l; }
};

// Builds the tree from WPD data of `total` = levels * N values and computes
// every node's cost. False when the shape does not fit (N not divisible by
// 2^levels, levels outside 1..30) or memory is short.
bool make_packet_tree(const float* data, int total, short levels, const packet_cost& cost,
                      packet_tree& tree);

// Classical best basis below node (l, b): a node whose two children cost
// less or the same takes their sum as its cost, otherwise it is kept. The
// root (the zero row to be rebuilt) always takes its children; leaves are
// kept unless an ancestor is, so the kept nodes always form a basis.
void best_basis(packet_tree& tree, int l = 0, int b = 0);

// Rebuilds the root row from the kept nodes, synthesising unkept nodes
// above `stop_level` from their children and zeroing unkept nodes on the
// stop level or the last level. Returns false without a wavelet.
bool reconstruct_packets(packet_tree& tree, int stop_level);

// Transient reconstruction of a WPD signal: nodes whose type 8 cost over
// `subboxes` sub-boxes lies in [0, ln 2 * factor + 1e-5] are kept (with
// `drop`, all but their two strongest sub-boxes zeroed); the selection
// descends into every other node. `*result` receives a new array of N
// values (the caller releases it with std::free). Returns N; 0 on failure
// (*result null).
int transient_reconstruction(const float* data, int total, short levels, short subboxes,
                             float factor, unsigned short max_level, unsigned short drop,
                             float** result);

// Reconstruction from an explicit mark list: entry 0 is the root's left
// child, entry 1 its right child, the children of entry i are 2i + 2 and
// 2i + 3; a node is kept when its entry is > 0 and its level is at most
// max_level (-1 for all levels). count entries are read (-1: 2^(L+1) - 2).
// Returns N with a new array in *result (released with std::free), or 0.
int basis_reconstruction(const float* data, int total, short levels, short max_level,
                         const float* marks, int count, float** result);
