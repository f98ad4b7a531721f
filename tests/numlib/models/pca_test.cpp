/*
 * Checks pca on channels whose principal components can be worked out by hand. run calls it and
 * gathers the status, component count, output channels and message text; the eigenvalues and the
 * remaining error are read from that text. Outputs are compared up to sign, because the sign of an
 * eigenvector is arbitrary.
 */
#include "numlib/models/pca.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "recording_bridge.h"

namespace {

struct Result {
  int16_t status;
  int32_t m;
  std::vector<std::vector<float>> out;
  std::string messages;
};

// Needs at least one channel, and all channels as long as the first. The pointer arrays refer to
// the buffers of ch and r.out, so neither may be resized before pca returns. The count starts at
// -1, which no test expects, so an unwritten result shows up.
Result run(const std::vector<std::vector<float>>& ch, double err) {
  RecordingBridge rec;
  const int32_t d = static_cast<int32_t>(ch.size()), n = static_cast<int32_t>(ch[0].size());
  std::vector<const float*> in;
  for (const auto& c : ch) in.push_back(c.data());
  Result r{0, -1, std::vector<std::vector<float>>(d, std::vector<float>(n)), ""};
  std::vector<float*> out;
  for (auto& c : r.out) out.push_back(c.data());
  r.status = pca(in.data(), d, n, err, out.data(), &r.m);
  r.messages = rec.messages();
  return r;
}

}  // namespace

TEST(Pca, RecoversKnownOrthogonalDirectionsAndVariances) {
  // Three uncorrelated sources over whole periods (sample means 0,
  // sum sin^2 = N/2), with amplitudes 3 sqrt 2, 2 sqrt 2 and sqrt 2: sample
  // variances 9, 4 and 1 times N / (N - 1), along e1 = (1, 1, 0)/sqrt 2,
  // e2 = (1, -1, 0)/sqrt 2 and e3 = (0, 0, 1).
  const int N = 240;
  const double f = static_cast<double>(N) / (N - 1);
  std::vector<std::vector<float>> ch(3, std::vector<float>(N));
  std::vector<double> s1(N), s2(N), s3(N);
  for (int t = 0; t < N; ++t) {
    s1[t] = 3 * std::sqrt(2.0) * std::sin(2 * M_PI * t / N);
    s2[t] = 2 * std::sqrt(2.0) * std::cos(2 * M_PI * 3 * t / N);
    s3[t] = std::sqrt(2.0) * std::sin(2 * M_PI * 5 * t / N);
    ch[0][t] = static_cast<float>((s1[t] + s2[t]) / std::sqrt(2.0));
    ch[1][t] = static_cast<float>((s1[t] - s2[t]) / std::sqrt(2.0));
    ch[2][t] = static_cast<float>(s3[t]);
  }
  Result r = run(ch, 0.1);
  ASSERT_EQ(r.status, 0);
  // rest after one component 5/14 > 0.1, after two 1/14 <= 0.1
  EXPECT_EQ(r.m, 2);
  char buf[64];
  for (int k = 0; k < 3; ++k) {
    // The printed eigenvalues ascend, unlike the output channels: l_1 belongs to the weakest
    // source and is 240 / 239 = 1.004184.
    std::snprintf(buf, sizeof buf, "l_%d = %f\n", k + 1, (k == 0 ? 1.0 : k == 1 ? 4.0 : 9.0) * f);
    EXPECT_NE(r.messages.find(buf), std::string::npos) << buf << r.messages;
  }
  std::snprintf(buf, sizeof buf, "real error: %8.3g \n", 1.0 / 14.0);
  EXPECT_NE(r.messages.find(buf), std::string::npos) << r.messages;
  // Output channels are the sources up to sign, strongest first.
  const std::vector<double>* src[] = {&s1, &s2, &s3};
  for (int c = 0; c < 3; ++c) {
    // The sign is taken at sample 1 because both sine sources are 0 at sample 0.
    const double sign = (r.out[c][1] * (*src[c])[1] >= 0) ? 1 : -1;
    for (int t = 0; t < N; ++t) EXPECT_NEAR(r.out[c][t], sign * (*src[c])[t], 2e-5);
  }
  EXPECT_NE(r.messages.find("transformation matrix:\n"), std::string::npos);
  EXPECT_NE(r.messages.find("------------------------------\n"), std::string::npos);
}

TEST(Pca, IdenticalChannelsAndErrorLimits) {
  std::vector<float> x = {1, 4, 2, 8, 5, 7};
  double mean = 0, var = 0;
  for (float v : x) mean += v / 6;
  for (float v : x) var += (v - mean) * (v - mean) / 5;
  Result r = run({x, x}, 0.01);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.m, 1);
  char buf[64];
  // The variance is 37.5 / 5 = 7.5. Two identical channels give a covariance matrix filled with
  // 7.5, whose eigenvalues are 0 and 15.
  std::snprintf(buf, sizeof buf, "l_2 = %f\n", 2 * var);
  EXPECT_NE(r.messages.find(buf), std::string::npos) << r.messages;
  EXPECT_NE(r.messages.find("real error:        0 \n"), std::string::npos) << r.messages;
  const double sign = r.out[0][0] > 0 ? 1 : -1;
  // Projecting (x, x) on (1, 1) / sqrt 2 gives 2 x / sqrt 2, so the output keeps the mean: 4
  // becomes about 5.657.
  for (int t = 0; t < 6; ++t) EXPECT_NEAR(r.out[0][t], sign * 2 * x[t] / std::sqrt(2.0), 1e-5);

  Result one = run({x}, 0.5);
  EXPECT_EQ(one.m, 1);
  for (int t = 0; t < 6; ++t) EXPECT_NEAR(std::fabs(one.out[0][t]), x[t], 1e-6);

  // An allowed error of 1 permits losing the whole variance, so no component is needed.
  EXPECT_EQ(run({x, x}, 1.0).m, 0);
  RecordingBridge rec;
  std::vector<float> single = {3};
  const float* in[] = {single.data()};
  float o[1];
  float* out[] = {o};
  int32_t m;
  // One sample has no sample variance, as n - 1 is 0; the call must return -2.
  EXPECT_EQ(pca(in, 1, 1, 0.1, out, &m), -2);
}
