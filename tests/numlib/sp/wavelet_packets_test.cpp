/*
 * Follows a signal through the packet code: wavelet_packets splits it into rows of boxes,
 * packet_cost_value rates a box, best_basis chooses boxes by cost, and the reconstruction
 * functions turn chosen boxes back into a signal. The tests compare these steps with direct calls
 * of down and idwt, or with the input itself. Each test first sets the shared wavelet and boundary
 * mode through use_wavelet, since the transforms read both.
 */
#include "numlib/sp/wavelet_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"
#include "recording_bridge.h"
#include "wavelet_testing.h"

namespace {

// A sine, a slow ramp and one spike at n / 3, so that both smooth and abrupt content reach the
// boxes.
std::vector<float> signal(int n) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i)
    x[i] = static_cast<float>(std::sin(0.3 * i) + (i == n / 3 ? 4.0 : 0.0) + 0.01 * i);
  return x;
}

TEST(WaveletPackets, RowsAreRepeatedSplitsOfEveryBox) {
  use_wavelet(0, 1, 0, kBoundaryPeriodic);
  const int N = 8;
  // One row of N values per level, without the input itself: level 1 starts at out[0], level 2 at
  // out[N].
  std::vector<float> x = signal(N), out(2 * N);
  {
    RecordingBridge rec;
    ASSERT_EQ(wavelet_packets(x.data(), N, 1, out.data()), N);
    // A single level reports no progress, since updates come only between levels.
    EXPECT_TRUE(rec.fractions().empty());
  }
  std::vector<float> a(4), d(4);
  down(x.data(), N, a.data(), d.data(), get_wavelet());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i], a[i]);
    EXPECT_EQ(out[4 + i], d[i]);
  }
  ASSERT_EQ(wavelet_packets(x.data(), N, 2, out.data()), 2 * N);
  std::vector<float> aa(2), ad(2), da(2), dd(2);
  down(a.data(), 4, aa.data(), ad.data(), get_wavelet());
  down(d.data(), 4, da.data(), dd.data(), get_wavelet());
  // Boxes stay in the order of the splits, approximation before detail at each step, and so aren't
  // sorted by frequency: da comes before dd.
  const std::vector<float> row2{aa[0], aa[1], ad[0], ad[1], da[0], da[1], dd[0], dd[1]};
  for (int i = 0; i < N; ++i) EXPECT_FLOAT_EQ(out[N + i], row2[i]) << i;
}

TEST(WaveletPackets, ProgressAndAbort) {
  use_wavelet(0, 2, 0, kBoundaryPeriodic);
  const int N = 64;
  std::vector<float> x = signal(N), out(3 * N);
  RecordingBridge rec;
  ASSERT_EQ(wavelet_packets(x.data(), N, 3, out.data()), 3 * N);
  EXPECT_EQ(rec.begun(), std::vector<int>{5009});
  // Three levels give two updates, after the first and the second; none follows the last.
  EXPECT_EQ(rec.fractions(), (std::vector<double>{1.0 / 3, 2.0 / 3}));
  RecordingBridge abort;
  abort.AbortAfterUpdates(1);
  EXPECT_EQ(wavelet_packets(x.data(), N, 3, out.data()), -10);
  // Even after an abort, reported as -10, the progress display must be closed exactly once.
  EXPECT_EQ(abort.ended(), 1);
  EXPECT_EQ(wavelet_packets(x.data(), 12, 3, out.data()), 0);  // 12 not divisible by 8
}

TEST(WaveletPackets, CostFunctionals) {
  const float one_box[] = {0, 0, 3, 0, 0, 0, 0, 0};
  const float two_boxes[] = {1, 1, 0, 0, 1, 1, 0, 0};
  const float flat[] = {1, -1, 1, -1, 1, -1, 1, -1};
  const float zero[] = {0, 0, 0, 0, 0, 0, 0, 0};
  const float ramp[] = {1, 2, 3, 4};
  // Type 8 splits the vector into as many sub-boxes as the last field says and takes the entropy
  // of their shares. With four sub-boxes of two values, one_box gives 0, two_boxes ln 2 and flat
  // ln 4.
  packet_cost sub4{8, 1, 0, 4};
  EXPECT_NEAR(packet_cost_value(sub4, one_box, 8), 0.0, 1e-12);
  EXPECT_NEAR(packet_cost_value(sub4, two_boxes, 8), std::log(2.0), 1e-12);
  EXPECT_NEAR(packet_cost_value(sub4, flat, 8), std::log(4.0), 1e-12);
  // A zero vector has no shares, so it gets a fixed value below 0, the least entropy there is, and
  // can be told apart from a concentrated box.
  EXPECT_NEAR(packet_cost_value(sub4, zero, 8), -0.1, 1e-12);
  packet_cost sub5{8, 1, 0, 5};
  const float ten[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_NEAR(packet_cost_value(sub5, ten, 10), std::log(5.0), 1e-12);
  // All cases use the ramp 1, 2, 3, 4 with energy 30. Type 3 sums the magnitudes to 10, type 4 is
  // the norm whose exponent is the second field, type 5 counts the values above the third field (3
  // and 4 exceed 2.5), and the unknown type 9 yields 0.
  const struct { packet_cost c; double want; } cases[] = {
      {{0, 1, 0, 1}, -(1 * std::log(1 / 30.0) + 4 * std::log(4 / 30.0) + 9 * std::log(9 / 30.0) +
                       16 * std::log(16 / 30.0)) / 30},
      {{1, 1, 0, 1}, std::log(1.0) + std::log(4.0) + std::log(9.0) + std::log(16.0)},
      {{2, 1, 0, 1}, std::sqrt(30.0) / 4},
      {{3, 1, 0, 1}, 10},
      {{4, 2, 0, 1}, std::sqrt(30.0)},
      {{5, 1, 2.5f, 1}, 2},
      {{6, 1, 0, 1}, 1.0},  // weights 0.1..0.4: M1 = 2, M2 = 5
      {{7, 1, 0, 1}, (4.0 + 36 + 144) / 30 - (4.0 + 18 + 48) / 30},
      {{9, 1, 0, 1}, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(packet_cost_value(c.c, ramp, 4), c.want, 1e-9) << c.c.type;
}

// Any complete basis rebuilds the signal: the best basis, the leaves, or
// the first level.
TEST(WaveletPackets, BasisReconstructionsRebuildTheSignal) {
  for (unsigned short mode : {kBoundaryPeriodic, kBoundaryMirror}) {
    use_wavelet(0, 2, 0, mode);
    const int N = 128;
    const short L = 3;
    std::vector<float> x = signal(N), wpd(L * N);
    ASSERT_EQ(wavelet_packets(x.data(), N, L, wpd.data()), L * N);

    packet_tree tree;
    ASSERT_TRUE(make_packet_tree(wpd.data(), L * N, L, packet_cost{3, 1, 0, 1}, tree));
    // Marks the boxes to use, so it has to run before reconstruct_packets, which leaves the signal
    // in the first N values of tree.rows.
    best_basis(tree);
    ASSERT_TRUE(reconstruct_packets(tree, L));
    for (int i = 0; i < N; ++i) EXPECT_NEAR(tree.rows[i], x[i], 1e-4) << mode << " " << i;

    // One flag per box over all levels, level by level: 2 + 4 + 8 = 14 for L = 3. Level e starts
    // at index 2^e - 2, so the leaves are flags 6 to 13.
    std::vector<float> leaves((1 << (L + 1)) - 2, 0.0f);
    for (int e = (1 << L) - 2; e < static_cast<int>(leaves.size()); ++e) leaves[e] = 1;
    float* r = nullptr;
    ASSERT_EQ(basis_reconstruction(wpd.data(), L * N, L, -1, leaves.data(), -1, &r), N);
    for (int i = 0; i < N; ++i) EXPECT_NEAR(r[i], x[i], 1e-4) << i;
    // The result is allocated by the callee and released here with free, before r is used again.
    std::free(r);
    // Here the flags cover level 1 alone, so two are enough.
    const float first[] = {1, 1};
    ASSERT_EQ(basis_reconstruction(wpd.data(), L * N, L, 1, first, 2, &r), N);
    for (int i = 0; i < N; ++i) EXPECT_NEAR(r[i], x[i], 1e-4) << i;
    std::free(r);
  }
}

// With one level: a box spread evenly over four sub-boxes is kept with
// factor 2, a zero box is never kept, so the result is the approximation.
TEST(WaveletPackets, TransientReconstructionKeepsConcentratedBoxes) {
  use_wavelet(0, 1, 0, kBoundaryPeriodic);
  const int N = 16;
  std::vector<float> wpd(N, 0.0f);
  for (int i = 0; i < 8; ++i) wpd[i] = (i % 2 ? -1.0f : 1.0f);
  float* r = nullptr;
  // The factor 2 sets the limit at 2 ln 2 = ln 4, which is just the cost of four equal sub-boxes;
  // this box sits on the edge and must still count as kept.
  ASSERT_EQ(transient_reconstruction(wpd.data(), N, 1, 4, 2.0f, 1, 0, &r), N);
  // The same approximation in the DWT layout (details first).
  std::vector<float> t(N, 0.0f);
  std::copy(wpd.begin(), wpd.begin() + 8, t.begin() + 8);
  idwt(t.data(), N, 1);
  for (int i = 0; i < N; ++i) EXPECT_NEAR(r[i], t[i], 1e-6);
  std::free(r);
  // Five sub-boxes of two values each: ln 5 exceeds the threshold.
  std::vector<float> wpd5(20, 0.0f);
  for (int i = 0; i < 10; ++i) wpd5[i] = 1.0f;
  // A signal with no box kept is still a success: the length comes back and the values are zero.
  ASSERT_EQ(transient_reconstruction(wpd5.data(), 20, 1, 5, 2.0f, 1, 0, &r), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r[i], 0.0f);
  std::free(r);
  EXPECT_EQ(transient_reconstruction(wpd.data(), 15, 1, 4, 2.0f, 1, 0, &r), 0);
  // r still holds the freed address of the last result, so the failing call has to overwrite it;
  // otherwise a caller might free it twice.
  EXPECT_EQ(r, nullptr);
}

TEST(WaveletPackets, DropKeepsTheTwoStrongestSubboxes) {
  use_wavelet(0, 1, 0, kBoundaryPeriodic);
  const int N = 16;
  // One level; the approximation box has sub-box levels 1, 3, 2, 0.5: its
  // cost is below 2 ln 2, so it is kept and sub-boxes 0 and 3 are dropped.
  std::vector<float> wpd{1, 1, 3, 3, 2, 2, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0};
  float* r = nullptr;
  ASSERT_EQ(transient_reconstruction(wpd.data(), N, 1, 4, 2.0f, 1, 1, &r), N);
  // Details come first in this layout, so the approximation begins at index 8 and its surviving
  // sub-boxes, 3, 3 and 2, 2, land at 10 to 13.
  std::vector<float> t{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 2, 2, 0, 0};
  idwt(t.data(), N, 1);
  for (int i = 0; i < N; ++i) EXPECT_NEAR(r[i], t[i], 1e-6) << i;
  std::free(r);
}

}  // namespace
