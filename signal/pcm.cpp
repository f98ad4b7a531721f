/*
 * Turns a signal record into interleaved PCM bytes and wraps such bytes into a complete WAV image
 * in memory. make_pcm chooses the channels, scans the first one for its extremes and for
 * fractions, derives sample width and scaling from them, then converts frame by frame.
 * make_wave_file only reads the resulting CTovPcm, so its channels, bytes and rate must agree with
 * its data.
 */
#include "signal/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "signal/file_handler.h"
#include "signal/sig_record.h"
#include "signal/wav_rate.h"

namespace {

// Extremes over the defined samples (computed here, so that records whose
// stored extremes say nothing, such as IBI series, scale right too).
bool Range(const float* v, int32_t n, double& lo, double& hi) {
  bool any = false;
  for (int32_t i = 0; i < n; ++i) {
    if (!is_defined_sample(v[i])) continue;
    if (!any) lo = hi = v[i];
    lo = std::min<double>(lo, v[i]);
    hi = std::max<double>(hi, v[i]);
    any = true;
  }
  return any;
}

bool Integral(const float* v, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (is_defined_sample(v[i]) && v[i] != std::trunc(v[i])) return false;
  return true;
}

void Put16(std::vector<uint8_t>& out, int v) {
  // Low byte first, as WAV stores it: -2 gives FE FF.
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

bool make_pcm(const CTovSigRecord& rec, CTovPcm& pcm) {
  const int32_t n = rec.GetSize();
  const float* first = rec.GetData(-1);
  if (!first || n < 1) return false;
  // Plots and contours sound their y values only; other records with two
  // or more channels give stereo from channels 1 and 2.
  const bool xy = rec.Type == kSigPlot || rec.Type == kSigContour;
  const CTovChannel* c2 = !xy && rec.Dim > 1 ? rec.GetChannel(2) : nullptr;
  const float* second = c2 ? c2->Data : nullptr;
  const int32_t n2 = second ? c2->Size : 0;
  const CTovChannel* y = rec.YChannel();
  // n counts the frames, n1 and n2 the values the channels really hold; convert gives 0 past them,
  // so a shorter channel ends in silence.
  const int32_t n1 = y ? std::min(n, y->Size) : 0;
  pcm.channels = second ? 2 : 1;
  pcm.rate = choose_wav_rate(rec.Scale > 0 ? 1.0 / rec.Scale : INFINITY, rec.GetTitle());

  double lo = 0, hi = 0;
  // Without a defined sample both extremes stay 0, Integral holds, and the channel becomes 8-bit
  // silence.
  Range(first, n1, lo, hi);
  bool integral = Integral(first, n1) && lo >= -32768 && hi <= 32767;
  pcm.bytes = integral && lo >= -128 && hi <= 127 ? 1 : 2;
  // Each sign has its own factor, so zero stays zero and both sides fill their range: extremes -2
  // and 4 give up = 8191.5 and down = 16383.5.
  const double up = hi != 0 ? 32766.0 / std::fabs(hi) : 0.0;
  const double down = lo != 0 ? 32767.0 / std::fabs(lo) : 0.0;
  auto convert = [&](const float* v, int32_t have, int32_t i) {
    if (!v || i >= have || !is_defined_sample(v[i])) return 0.0;
    double x = v[i];
    if (!integral) x *= x >= 0 ? up : down;
    return x;
  };
  pcm.data.clear();
  pcm.data.reserve(static_cast<size_t>(n) * pcm.channels * pcm.bytes);
  for (int32_t i = 0; i < n; ++i)
    for (int k = 0; k < pcm.channels; ++k) {
      double x = k == 0 ? convert(first, n1, i) : convert(second, n2, i);
      // Eight-bit samples are unsigned around 128: -128 is stored as 0, 0 as 128 and 127 as 255.
      if (pcm.bytes == 1) pcm.data.push_back(static_cast<uint8_t>(std::clamp(std::trunc(x + 128), 0.0, 255.0)));
      else Put16(pcm.data, static_cast<int>(std::clamp(std::trunc(x), -32768.0, 32767.0)));
    }
  return true;
}

std::vector<uint8_t> make_wave_file(const CTovPcm& pcm) {
  const uint32_t data = static_cast<uint32_t>(pcm.data.size());
  const uint32_t align = static_cast<uint32_t>(pcm.bytes * pcm.channels);
  uint8_t out[44] = {};
  auto tag = [&out](size_t at, const char* t) { std::memcpy(&out[at], t, 4); };
  auto le16 = [&out](size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  tag(0, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes plus the samples.
  CTovFileHandler::PutLE32(36 + data, &out[4]);
  tag(8, "WAVE");
  tag(12, "fmt ");
  CTovFileHandler::PutLE32(16, &out[16]);
  le16(20, 1);
  le16(22, static_cast<uint32_t>(pcm.channels));
  CTovFileHandler::PutLE32(static_cast<uint32_t>(pcm.rate), &out[24]);
  // Bytes per second: 16-bit stereo has align 4, so a rate of 44100 gives 176400.
  CTovFileHandler::PutLE32(static_cast<uint32_t>(pcm.rate) * align, &out[28]);
  le16(32, align);
  le16(34, static_cast<uint32_t>(pcm.bytes * 8));
  tag(36, "data");
  CTovFileHandler::PutLE32(data, &out[40]);
  std::vector<uint8_t> file;
  file.reserve(sizeof out + pcm.data.size());
  file.assign(out, out + sizeof out);
  file.insert(file.end(), pcm.data.begin(), pcm.data.end());
  return file;
}
