/*
 * Generates a series recursively from noise, an optional input and coefficients parsed from text.
 * armasim checks the sizes, has GetCoefficients fill zeroed arrays through next_coefficient, then
 * computes each sample from earlier outputs. Work arrays are one-based, so that index t matches
 * the model formula.
 */
#include "numlib/models/arma_sim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>
#include <vector>

#include "numlib/bridge.h"

// Reading "0.5;-0.2" from position 0 gives 0.5 and position 4, then -0.2 and position 8; a third
// read finds no number and leaves the position at 8.
double next_coefficient(const char* text, int32_t* pos) {
  if (!text || !pos || *pos < 0) return kMissingCoefficient;
  const char* start = text + *pos;
  const char* end = start + std::strlen(start);
  const char* p = start;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
    ++p;
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (p < end && *p == '+') ++p;
  double v = 0;
  auto r = std::from_chars(p, end, v);
  if (r.ec != std::errc()) return kMissingCoefficient;
  // The search restarts at the beginning of the field, so text between the number and its
  // separator is ignored: "1.5x,2" reads as 1.5 and 2.
  const char* q = start;
  while (*q && *q != ',' && *q != ';') ++q;
  if (*q) ++q;
  *pos = static_cast<int32_t>(q - text);
  return v;
}

// A null coefficient list is skipped and leaves the caller's values as they were, zeros in
// armasim. The text for g is required, since a null one counts as a failed read.
int16_t GetCoefficients(int16_t model, int p, const char* a_list, int q, const char* b_list, int r,
                        const char* c_list, const char* g_text, double* a, double* b, double* c,
                        double* g) {
  auto read = [](const char* text, double* dst, int first, int last) {
    int32_t pos = 0;
    for (int i = first; i <= last; ++i) {
      const double v = next_coefficient(text, &pos);
      if (v == kMissingCoefficient) {
        msg_error("Coefficient is not a number!");
        return false;
      }
      dst[i] = v;
    }
    return true;
  };
  if (a_list && !read(a_list, a, 1, p)) return -3;
  if (!read(g_text, g, 0, 0)) return -3;
  if ((model == 2 || model == 3) && b_list && !read(b_list, b, 0, q)) return -3;
  if (model == 3 && c_list && !read(c_list, c, 0, r)) return -3;
  return 0;
}

int armasim(const float* e, int n, const float* u, int nu, int16_t model, int p, const char* a_list,
            int q, const char* b_list, int r, const char* c_list, const char* g_text, float* out,
            int nout) {
  if (model < 1 || model > 3) {
    msg_error("Invalid model number in armasim()!");
    return -3;
  }
  // A null u gives N = 0 for model 3 and so ends in the size error.
  const int N = model == 3 ? std::min(n, u ? nu : 0) : n;
  if (N < 1 || nout > N || !e || !out) {
    msg_error("Size of data is too small in armasim()!");
    return -3;
  }
  p = std::max(p, 0);
  // An order of -1 makes the loops from lag 0 empty, so an unused part contributes nothing.
  q = model == 1 ? -1 : q;
  r = model == 3 ? r : -1;
  std::vector<float> ee, yy, uu;
  std::vector<double> a, b, c;
  try {
    ee.assign(N + 1, 0.0f);
    yy.assign(N + 1, 0.0f);
    uu.assign(N + 1, 0.0f);
    a.assign(p + 1, 0.0);
    b.assign(std::max(q, 0) + 1, 0.0);
    c.assign(std::max(r, 0) + 1, 0.0);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed in armasim()!");
    return -1;
  }
  std::copy(e, e + N, ee.begin() + 1);
  if (model == 3) std::copy(u, u + N, uu.begin() + 1);
  double g = 0;
  if (GetCoefficients(model, p, a_list, q, b_list, r, c_list, g_text, a.data(), b.data(), c.data(),
                      &g) < 0) {
    msg_error("A problem occured in GetCoefficients()!");
    return -3;
  }
  // With a_1 = 0.5, g = 1 and zero noise, the AR outputs run 1, 1.5, 1.75. Sums are rounded to
  // float after each term, so reordering the terms can change the results.
  for (int t = 1; t <= N; ++t) {
    float y = 0;
    for (int i = 1; i <= p && t - i >= 1; ++i) y = static_cast<float>(y + a[i] * yy[t - i]);
    if (model == 1) {
      y = y + ee[t];
    } else {
      for (int k = 0; k <= q && t - k >= 1; ++k) y = static_cast<float>(y + b[k] * ee[t - k]);
    }
    if (model == 3)
      for (int l = 0; l <= r && t - l >= 1; ++l) y = static_cast<float>(y + c[l] * uu[t - l]);
    y = static_cast<float>(y + g);
    yy[t] = y;
  }
  // Only the values handed out are tested; an overflow after the first nout samples does not fail
  // the call.
  for (int i = 0; i < nout; ++i) {
    if (!std::isfinite(yy[i + 1])) {
      msg_error("Result is infinite or not-a-number in armasim()!");
      return -3;
    }
    out[i] = yy[i + 1];
  }
  return 0;
}
