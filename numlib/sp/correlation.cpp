#include "numlib/sp/correlation.h"

#include <algorithm>
#include <memory>
#include <new>

#include "numlib/bridge.h"
#include "numlib/sp/fft.h"

namespace {

// A zero-initialised block of count floats, or null.
std::unique_ptr<float[]> work_block(int n, int count) {
  return std::unique_ptr<float[]>(new (std::nothrow) float[static_cast<size_t>(n) * count]());
}

}  // namespace

int autocorr(const float* x, int n, float* out) {
  if (n < 1) {
    msg_error("Signal has zero variance ( => division by zero).\n");
    return -2;
  }
  if (std::all_of(x, x + n, [&](float v) { return v == x[0]; })) {
    msg_error("Signal has zero variance ( => division by zero).\n");
    std::fill(out, out + n, 0.0f);
    return -2;
  }
  auto block = work_block(n, 3);
  if (!block) {
    msg_error("Memory allocation for autocorrelation failed\n");
    return -1;
  }
  float* zeros = block.get();
  float* im = zeros + n;
  float* power = im + n;
  if (fft_mixed_radix(x, zeros, n, out, im, -1) != 0) {
    msg_error("Memory allocation for autocorrelation failed\n");
    return -1;
  }
  out[0] = im[0] = 0.0f;  // removes the mean
  for (int k = 0; k < n; ++k) power[k] = out[k] * out[k] + im[k] * im[k];
  if (fft_mixed_radix(power, zeros, n, out, im, 1) != 0) {
    msg_error("Memory allocation for autocorrelation failed\n");
    return -1;
  }
  // A variance too small for float squares (it underflowed to 0).
  if (!(out[0] > 0.0f)) {
    msg_error("Signal has zero variance ( => division by zero).\n");
    std::fill(out, out + n, 0.0f);
    return -2;
  }
  for (int k = n - 1; k >= 0; --k) out[k] /= out[0];
  return 0;
}
