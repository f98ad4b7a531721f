/*
 * Compares grid-based neighbour searches with direct evaluation of their definitions over all
 * candidate points. Series data goes into a BoxFixture, which allocates and fills the grid; listed
 * then queries it and checks every returned pair, while brute_neighbours supplies the expected
 * set. A query must get the same samples, minimum and maximum that filled the box, since these are
 * passed in again on each call. The last test does the same for Grid100, whose vectors run
 * backwards in time.
 */
#include "numlib/models/neighbour_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "recording_bridge.h"

namespace {

// The box calls take eps relative to max - min, so both limits must fit x, also where a test
// writes them by hand.
struct Series {
  std::vector<float> x;
  float min, max;
};

Series random_series(int n, unsigned seed, float offset = 0.0f, float scale = 1.0f) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  Series s;
  for (int i = 0; i < n; ++i) s.x.push_back(offset + scale * u(gen));
  s.min = *std::min_element(s.x.begin(), s.x.end());
  s.max = *std::max_element(s.x.begin(), s.x.end());
  return s;
}

// Squared Euclidean distance of the delay vectors starting at a and b, with coordinates x[a], x[a
// + d] and so on. Converting before subtracting keeps float rounding out of the reference value.
// Both vectors must lie inside x; nothing is checked here.
double dist2(const std::vector<float>& x, int a, int b, int m, int d) {
  double acc = 0;
  for (int k = 0; k < m; ++k) {
    const double diff = double(x[a + k * d]) - double(x[b + k * d]);
    acc += diff * diff;
  }
  return acc;
}

// Every j != q whose vector lies within radius r of the vector of q.
std::set<int> brute_neighbours(const std::vector<float>& x, int q, int m, int d, double r) {
  std::set<int> out;
  // A vector spans (m - 1) * d samples beyond its first, so 7 samples with m = 2 and d = 1 give 6
  // vectors, 0 to 5.
  const int vectors = int(x.size()) - (m - 1) * d;
  if (q < 0 || q >= vectors) return out;
  for (int j = 0; j < vectors; ++j)
    if (j != q && dist2(x, q, j, m, d) <= r * r) out.insert(j);
  return out;
}

// Owns the box from allocation to box_free. Pass it by reference: a copy would hold the same
// pointer and free it a second time. The list has one entry per sample.
struct BoxFixture {
  neighbour_box* box;
  std::vector<int32_t> list;
  BoxFixture(const Series& s, double eps, int shift) : box(box_alloc(eps)), list(s.x.size()) {
    box_fill(box, list.data(), s.x.data(), int32_t(s.x.size()), s.min, s.max, eps, shift);
  }
  ~BoxFixture() { box_free(box); }
};

// Runs box_list for q and returns the neighbour indices as a set. The record buffer has one entry
// per sample, enough for every other point once.
std::set<int> listed(const BoxFixture& b, const Series& s, int q, double eps, int m, int d) {
  std::vector<box_pair> rec(s.x.size());
  const int c = box_list(q, b.box, b.list.data(), s.x.data(), int32_t(s.x.size()), s.min, s.max, eps, m,
                         d, rec.data());
  std::set<int> out;
  for (int k = 0; k < c; ++k) {
    EXPECT_EQ(rec[k].i, q);
    EXPECT_NEAR(rec[k].dist2, dist2(s.x, q, rec[k].j, m, d), 1e-12);
    out.insert(rec[k].j);
  }
  // The set swallows repeats, so a count above its size means that some index came back more than
  // once.
  EXPECT_EQ(size_t(c), out.size()) << "a neighbour listed twice";
  return out;
}

// The expected side is the smallest power of two not below 1 / eps, held between 4 and 256. For
// eps = 0.07, 1 / eps is about 14.3 and gives 16; 0.5 would give 2 and is raised to 4; 0.001 would
// need 1024 and is cut to 256. A radius of 0 also ends at 256.
TEST(BoxSide, PowersOfTwoBetween4And256) {
  const struct {
    double eps;
    int side;
  } cases[] = {{0.5, 4}, {0.3, 4}, {0.25, 4}, {0.1, 16}, {0.07, 16}, {0.01, 128}, {0.001, 256},
               {0.0001, 256}, {0.0, 256}};
  for (const auto& c : cases) EXPECT_EQ(box_side(c.eps), c.side) << c.eps;
}

// The search must return exactly the brute-force set for every embedding,
// including point 0 and the last vectors, and whichever shift filled the box.
TEST(BoxQueries, ExactlyTheNeighboursWithinTheRadius) {
  const Series s = random_series(700, 1);
  const double radii[] = {0.03, 0.1, 0.3};
  const int delays[] = {1, 3};
  for (double eps : radii)
    for (int d : delays)
      for (int m = 1; m <= 6; ++m) {
        const int n = int(s.x.size());
        const int vectors = n - (m - 1) * d;
        // The brute-force search needs the absolute radius, whereas the box functions receive the
        // relative eps.
        const double r = eps * (s.max - s.min);
        for (int shift : {d, 0, 2}) {
          BoxFixture b(s, eps, shift);
          for (int q : {0, 1, 2, 350, vectors - 2, vectors - 1}) {
            const std::set<int> want = brute_neighbours(s.x, q, m, d, r);
            EXPECT_EQ(listed(b, s, q, eps, m, d), want) << "eps " << eps << " d " << d << " m " << m
                                                        << " shift " << shift << " q " << q;
            EXPECT_EQ(box_count(q, b.box, b.list.data(), s.x.data(), n, s.min, s.max, eps, m, d, 0),
                      int(want.size()));
          }
        }
      }
}

TEST(BoxQueries, PointZeroIsANeighbourAndVectorsNeverWrap) {
  // Points 0 and 1 coincide; the last vector would reach x[0] if indices wrapped.
  Series s{{0.5f, 0.5f, 0.1f, 0.9f, 0.3f, 0.7f, 0.5f}, 0.1f, 0.9f};
  BoxFixture b(s, 0.01, 1);
  const int n = 7;
  EXPECT_EQ(box_count(1, b.box, b.list.data(), s.x.data(), n, s.min, s.max, 0.01, 1, 1, 0), 2);
  EXPECT_EQ(listed(b, s, 1, 0.01, 1, 1), (std::set<int>{0, 6}));
  // m = 2: vector 5 = (0.7, 0.5) is the last; q = 6 has no vector.
  EXPECT_EQ(box_count(6, b.box, b.list.data(), s.x.data(), n, s.min, s.max, 0.01, 2, 1, 0), 0);
  // Vector 0 is (0.5, 0.5). If point 6 wrapped round to x[0], it would form the same pair and the
  // count would be 1.
  EXPECT_EQ(box_count(0, b.box, b.list.data(), s.x.data(), n, s.min, s.max, 0.01, 2, 1, 0), 0);
  // Offsets move the query; a negative query index has no vector.
  EXPECT_EQ(box_count(0, b.box, b.list.data(), s.x.data(), n, s.min, s.max, 0.01, 1, 1, 1), 2);
  EXPECT_EQ(box_count(0, b.box, b.list.data(), s.x.data(), n, s.min, s.max, 0.01, 1, 1, -1), 0);
}

TEST(BoxQueries, NeighbourExactlyAtTheRadiusCounts) {
  // All values and the radius 0.25 are exact in binary, so 0.0 and 0.5 lie at exactly the radius
  // from 0.25 and rounding cannot decide the result.
  Series s{{0.0f, 0.25f, 1.0f, 0.5f}, 0.0f, 1.0f};
  BoxFixture b(s, 0.25, 1);
  EXPECT_EQ(listed(b, s, 1, 0.25, 1, 1), (std::set<int>{0, 3}));
}

// Large offsets, tiny radii and negative samples must neither overflow nor
// index outside the grid (checked by the sanitizer build) and stay exact.
TEST(BoxQueries, OffsetsTinyRadiiAndConstantSeries) {
  // Floats near -3e7 are 2 apart, so all samples of the first series round to one value and its
  // range is 0. The brute-force radius is then 0 too, yet it still accepts every vector, as all
  // distances are 0.
  for (const Series& s : {random_series(400, 2, -3.0e7f, 1.0f), random_series(400, 3, 0.0f, 1e6f)}) {
    for (double eps : {1e-7, 0.02}) {
      BoxFixture b(s, eps, 1);
      const double r = eps * (s.max - s.min);
      for (int q : {0, 199, 398})
        EXPECT_EQ(listed(b, s, q, eps, 2, 1), brute_neighbours(s.x, q, 2, 1, r));
    }
  }
  // max == min: the radius is 1, every other vector is a neighbour.
  Series flat{std::vector<float>(50, 3.0f), 3.0f, 3.0f};
  BoxFixture b(flat, 0.1, 1);
  // 50 samples with m = 3 and d = 1 give 48 vectors; without the query itself 47 remain.
  EXPECT_EQ(box_count(0, b.box, b.list.data(), flat.x.data(), 50, 3.0f, 3.0f, 0.1, 3, 1, 0), 47);
}

TEST(BoxQueries, LargerQueryRadiusThanTheFillFindsEverything) {
  const Series s = random_series(600, 4);
  BoxFixture b(s, 0.07, 2);
  const double r = 0.21 * (s.max - s.min);
  // 600 samples with m = 3 and d = 2 give 596 vectors, so q = 596 is one past the last and both
  // sets must be empty.
  for (int q : {0, 100, 596}) EXPECT_EQ(listed(b, s, q, 0.21, 3, 2), brute_neighbours(s.x, q, 3, 2, r));
}

// Joint and share queries against their definitions in the combined space.
TEST(BoxQueries, JointCountsAndSharesMatchTheirDefinitions) {
  const Series sx = random_series(300, 5), sy = random_series(300, 6);
  const int n = 300, m = 2, d = 2, vectors = n - (m - 1) * d;
  // The radius comes from the range of sx alone and is applied to sy as well.
  const double eps = 0.3, r = eps * (sx.max - sx.min);
  // A time t counts only if both the x vector at t and the y vector at t + s exist; s may be
  // negative.
  auto jp = [&](int t, int s) { return t >= 0 && t < vectors && t + s >= 0 && t + s < vectors; };
  auto joint = [&](int a, int b, int s) {
    return dist2(sx.x, a, b, m, d) <= r * r && dist2(sy.x, a + s, b + s, m, d) <= r * r;
  };
  BoxFixture b(sx, eps, d);
  for (int s : {0, 5, -7})
    for (int i : {0, 3, 150, vectors - 1}) {
      int want = 0;
      for (int j = 0; j < vectors; ++j)
        if (j != i && jp(i, s) && jp(j, s) && joint(i, j, s)) ++want;
      EXPECT_EQ(box_count_joint(i, b.box, b.list.data(), sx.x.data(), sy.x.data(), n, sx.min, sx.max,
                                eps, m, d, s),
                want)
          << s << " " << i;
      // The forward share takes the joint neighbours j of i and counts those still neighbours h
      // steps later. The backward share starts from the neighbours of i + h and counts those that
      // were not neighbours h steps earlier. Points whose shifted partner has no vector enter
      // neither count.
      const int h = 4;
      double cond = 0, hit = 0, bcond = 0, bhit = 0;
      for (int j = 0; j < vectors; ++j) {
        if (jp(i, s) && jp(i + h, s) && j != i && jp(j, s) && jp(j + h, s) && joint(i, j, s)) {
          ++cond;
          if (joint(i + h, j + h, s)) ++hit;
        }
        if (jp(i, s) && jp(i + h, s) && j != i + h && jp(j, s) && jp(j - h, s) && joint(i + h, j, s)) {
          ++bcond;
          if (!joint(i, j - h, s)) ++bhit;
        }
      }
      const auto args = [&](auto f, int ratio) {
        return double(f(i, b.box, b.list.data(), sx.x.data(), sy.x.data(), n, sx.min, sx.max, eps, m, d,
                        s, h, ratio));
      };
      // Ratio 0 returns the plain count and ratio 1 divides it by the number of neighbours
      // considered, so 2 hits among 5 give 2 and 0.4.
      EXPECT_DOUBLE_EQ(args(box_forward_share, 0), hit);
      EXPECT_DOUBLE_EQ(args(box_forward_share, 1), cond > 0 ? hit / cond : 0.0);
      EXPECT_DOUBLE_EQ(args(box_backward_share, 0), bhit);
      EXPECT_DOUBLE_EQ(args(box_backward_share, 1), bcond > 0 ? bhit / bcond : 0.0);
    }
}

TEST(BoxQueries, ShareWithoutPresentNeighbourIsZero) {
  Series s{{0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.2f}, 0.0f, 1.0f};
  BoxFixture b(s, 0.01, 1);
  // The query looks at point 4 + 1 = 5 with value 0.2, which has no other sample within 0.01. The
  // ratio would be 0 / 0 and must come back as 0.
  EXPECT_EQ(box_backward_share(4, b.box, b.list.data(), s.x.data(), s.x.data(), 6, 0.0f, 1.0f, 0.01, 1,
                               1, 0, 1, 1),
            0.0L);
}

// The fixed grid: backward vectors, maximum norm with the boundary excluded,
// the query point included, candidates from `start` and below `limit`.
TEST(Grid100, ExactlyTheBackwardNeighbours) {
  // Floats near -5e7 are 4 apart, so the second series takes only a few distinct values and many
  // samples coincide.
  for (const Series& s : {random_series(900, 12), random_series(900, 13, -5.0e7f, 10.0f)}) {
    const int n = 900;
    for (int m : {1, 2, 4})
      for (int d : {1, 3}) {
        const double eps = 0.05 * (s.max - s.min);
        // The oldest coordinate of vector j is x[j - (m - 1) * d], so starting at m * d keeps
        // every index at d or above: for m = 4 and d = 3, 12 - 9 = 3.
        const int start = m * d, limit = 700;
        neighbour::Grid100 grid;
        ASSERT_TRUE(grid.reserve(n));
        grid.fill(s.x.data(), n, m >= 2 ? d : 0, start, eps);
        std::vector<int32_t> out(n);
        // The first two queries lie below limit and find themselves; n - 1 lies above it, so it
        // must not appear in its own result.
        for (int i : {start, 400, n - 1}) {
          const int c = grid.find(s.x.data(), i, limit, d, m, out.data());
          std::set<int> got(out.begin(), out.begin() + c), want;
          for (int j = start; j < limit; ++j) {
            bool near = true;
            for (int k = 0; k < m; ++k) near = near && std::fabs(double(s.x[i - k * d]) - s.x[j - k * d]) < eps;
            if (near) want.insert(j);
          }
          EXPECT_EQ(got, want) << m << " " << d << " " << i;
          EXPECT_EQ(size_t(c), got.size());
        }
      }
  }
}

}  // namespace
