/*
 * Fits each ARMA order pair of the grid to a mean-corrected copy of the series and keeps the pair
 * with the smallest criterion. One lambda does every fit and leaves the coefficients in a and
 * beta, where the next fit overwrites them. A second pass therefore refits each p at the chosen q,
 * which fills crit and prints the winner's coefficients while they are still in the buffers.
 */
#include "numlib/models/arma_order.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/progress_gate.h"
#include "numlib/models/arma.h"

namespace {

constexpr int16_t kOrderProgressId = 3301;

// The penalty grows with k and is weighed against the logarithm of the variance. For n = 100 and k
// = 3 it is 0.06 for Akaike, about 0.138 for Bayesian and about 0.183 for Hannan-Quinn with c = 2.
double criterion_value(int criterion, double v, int k, int n, double c) {
  const double nn = n;
  switch (criterion) {
    case 1: return std::log(v) + k * std::log(nn) / nn;
    case 2: return std::log(v) + 2 * k * c * std::log(std::log(nn)) / nn;
    default: return std::log(v) + 2.0 * k / nn;
  }
}

}  // namespace

int model_order_selection(const float* x, int n, int pmax, int qmax, int criterion, double c,
                          int* p, int* q, float* crit) {
  // The negated comparison also rejects a NaN c. The other criteria ignore c, so it is not tested
  // for them.
  if (criterion == 2 && !(c > 1)) {
    msg_error("Parameter c for Hannan-Quinn criterion too small");
    return -3;
  }
  // The value also indexes names further down, so it must lie in 0..2 from here on.
  if (criterion < 0 || criterion > 2) criterion = 0;
  pmax = std::clamp(pmax, 1, 30);
  qmax = std::clamp(qmax, 0, 30);
  std::vector<float> w, res;
  std::vector<double> a, beta;
  try {
    w.assign(x, x + std::max(n, 0));
    res.assign(std::max(n, 0), 0.0f);
    a.assign(pmax, 0.0);
    beta.assign(qmax + 1, 0.0);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed in ARMA model selection!");
    return -1;
  }
  meancorrect(w.data(), n, 0);
  // Fits (pp, qq) and gives its criterion; false after the failure message.
  auto evaluate = [&](int pp, int qq, double& value) {
    if (qq == 0) yule_walker(w.data(), n, a.data(), pp);
    else durbin(w.data(), n, a.data(), pp, beta.data(), qq);
    double v = 0;
    if (model_residues(w.data(), n, a.data(), pp, beta.data(), qq, &v, res.data()) < 0) {
      msg_error("Could not calculate model residues!");
      return false;
    }
    if (!(v > 0) && !std::isnan(v)) {
      msg_error("Variance is equal or less than zero in model_order_selection()!");
      return false;
    }
    value = criterion_value(criterion, v, pp + qq, n, c);
    return true;
  };
  // Forwards when the fraction grew by 0.05, and after every fit that took
  // longer than the gate's poll interval.
  ProgressGate gate(kOrderProgressId, 0.05);
  double best = 0;
  int best_p = 1, best_q = 0;
  for (int pp = 1; pp <= pmax; ++pp) {
    for (int qq = 0; qq <= qmax; ++qq) {
      double value = 0;
      if (!evaluate(pp, qq, value)) return -3;
      // Criteria can be negative, so the first pair sets best whatever its value; a start value of
      // 0 could otherwise win.
      if ((pp == 1 && qq == 0) || value < best) {
        best = value;
        best_p = pp;
        best_q = qq;
      }
      // Share of the grid before this fit: pmax = 2 and qmax = 1 give 0, 0.25, 0.5 and 0.75.
      const double f = ((pp - 1) * (qmax + 1.0) + qq) / (pmax * (qmax + 1.0));
      if (!gate.update(f)) return -10;
    }
  }
  gate.close();
  *p = best_p;
  *q = best_q;
  msg_output("Model order according to\n");
  static const char* const names[] = {"Akaikes information criterion:\n",
                                      "the Bayesian information criterion:\n",
                                      "the Hannan-Quinn criterion:\n"};
  msg_output(names[criterion]);
  msg_outputf("p = %ld\t q = %ld\n", static_cast<long>(best_p), static_cast<long>(best_q));
  for (int pp = 1; pp <= pmax; ++pp) {
    double value = 0;
    if (!evaluate(pp, best_q, value)) return -3;
    crit[pp - 1] = static_cast<float>(value);
    if (pp == best_p) {
      msg_output("ARMA model coefficients corresponding to p and q:\n");
      for (int i = 1; i <= pp; ++i) msg_outputf("a_%ld = %f\n", static_cast<long>(i), a[i - 1]);
      for (int k = 1; k <= best_q; ++k) msg_outputf("b_%ld = %f\n", static_cast<long>(k), beta[k - 1]);
    }
  }
  return 0;
}
