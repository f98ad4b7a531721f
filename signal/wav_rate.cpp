/*
 * Picks the WAV rate for a sampling frequency, trying an exact match, then the user's answer, then
 * the nearest rate.
 */
#include "signal/wav_rate.h"

#include <cmath>

#include "numlib/bridge.h"
#include "signal/frame_services.h"

namespace {
constexpr int32_t kRates[] = {11025, 22050, 44100};
}  // namespace

int32_t nearest_wav_rate(double frequency) {
  // Only NaN differs from itself.
  if (!(frequency == frequency)) return 44100;
  int32_t best = kRates[0];
  // The strict comparison keeps the lower rate on a tie: 16537.5 gives 11025.
  for (int32_t r : kRates)
    if (std::fabs(frequency - r) < std::fabs(frequency - best)) best = r;
  return best;
}

int32_t choose_wav_rate(double frequency, const std::string& title) {
  if (std::isfinite(frequency)) {
    double rounded = std::round(frequency);
    for (int32_t r : kRates)
      if (rounded == r) return r;
  }
  int32_t nearest = nearest_wav_rate(frequency);
  if (can_ask_user()) {
    int32_t chosen = frame_services().AskWavFormat(frequency, nearest, title);
    // An answer outside the table is ignored and the nearest rate is used.
    for (int32_t r : kRates)
      if (chosen == r) return r;
  }
  msg_errorf("WAV: the sampling frequency %g Hz of \"%s\" is written as %d Hz.", frequency, title.c_str(),
             static_cast<int>(nearest));
  return nearest;
}
