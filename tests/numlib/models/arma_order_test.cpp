/*
 * Runs model_order_selection on a simulated autoregressive series of order 3 and checks the chosen
 * orders, the criterion values, the printed lines and the progress calls. Further cases cover an
 * abort, refused input and limits applied to the arguments. Each case has its own RecordingBridge,
 * so its texts are not mixed with those of another.
 */
#include "numlib/models/arma_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

std::vector<float> ar3(int n) {
  seed_random(21);
  std::vector<double> y(n + 100, 0.0);
  // Starts at 3 because each value looks back three steps; the first 100 values are dropped below
  // so that the zero start has faded.
  for (int t = 3; t < n + 100; ++t)
    y[t] = 0.5 * y[t - 1] - 0.4 * y[t - 2] + 0.3 * y[t - 3] + gauss_random(0, 1);
  return std::vector<float>(y.begin() + 100, y.end());
}

TEST(ModelOrder, PicksTheTrueOrdersOfAnAr3Series) {
  std::vector<float> x = ar3(5000);
  for (int criterion : {1}) {  // BIC is consistent; AIC and HQ may overfit a finite series
    RecordingBridge rec;
    int p = 0, q = -1;
    std::vector<float> crit(6);
    ASSERT_EQ(model_order_selection(x.data(), 5000, 6, 2, criterion, 1.0001, &p, &q, crit.data()), 0);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(q, 0);
    for (int i = 0; i < 6; ++i) {
      // Slot i belongs to p = i + 1, so the true order 3 sits in crit[2].
      if (i != 2) {
        EXPECT_LT(crit[2], crit[i]) << i;
      }
    }
    EXPECT_EQ(rec.begun(), std::vector<int>{3301});
    EXPECT_LE(rec.fractions().size(), 21u);
    EXPECT_EQ(rec.ended(), 1);
    const auto lines = rec.texts(MessageKind::Message);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Model order according to\n");
    EXPECT_EQ(lines[2], "p = 3\t q = 0\n");
  }
}

TEST(ModelOrder, AbortAndRefusals) {
  std::vector<float> x = ar3(2000);
  int p = 0, q = 0;
  std::vector<float> crit(30, -7.0f);
  {
    RecordingBridge rec;
    rec.AbortAfterUpdates(2);
    EXPECT_EQ(model_order_selection(x.data(), 2000, 5, 3, 0, 0, &p, &q, crit.data()), -10);
    EXPECT_EQ(rec.messages(), "");
    EXPECT_EQ(rec.ended(), 1);
    // An aborted search leaves the marker -7 in place.
    EXPECT_EQ(crit[0], -7.0f);
  }
  {
    RecordingBridge rec;
    EXPECT_EQ(model_order_selection(x.data(), 2000, 5, 3, 2, 1.0, &p, &q, crit.data()), -3);
    EXPECT_EQ(rec.errors(), "Parameter c for Hannan-Quinn criterion too small");
  }
  {
    // A constant series has variance 0, which is refused.
    std::vector<float> c(200, 2.0f);
    RecordingBridge rec;
    EXPECT_EQ(model_order_selection(c.data(), 200, 2, 0, 0, 0, &p, &q, crit.data()), -3);
    EXPECT_NE(rec.errors().find("Variance is equal or less than zero in model_order_selection()!"),
              std::string::npos);
  }
  {
    RecordingBridge rec;  // pmax 50 is searched as 30, criterion 7 as Akaike
    ASSERT_EQ(model_order_selection(x.data(), 2000, 50, 0, 7, 0, &p, &q, crit.data()), 0);
    EXPECT_EQ(rec.texts(MessageKind::Message)[1], "Akaikes information criterion:\n");
    // Slot 29 belongs to p = 30, so a changed marker shows how far the search went.
    EXPECT_NE(crit[29], -7.0f);
  }
}

}  // namespace
