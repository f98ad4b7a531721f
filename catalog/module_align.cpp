// Two-input alignment: the chosen channel of inputs 0 and 1 brought onto one
// sampling grid, and the padding and windowing helpers of FFT-based methods.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "catalog/module.h"
#include "numlib/sp/data_window.h"
#include "numlib/sp/resample.h"

namespace {

constexpr double kSameGrid = 1e-5;
// Slack for index arithmetic on float steps, so 32.0000001 counts as 32.
constexpr double kIndexSlack = 1e-6;

long RoundHalfAway(double x) { return static_cast<long>(std::lround(x)); }
long Floor(double x) { return static_cast<long>(std::floor(x + kIndexSlack)); }
long Ceil(double x) { return static_cast<long>(std::ceil(x - kIndexSlack)); }

bool Gap(float v) { return v == kUndefined; }

// x[0 .. n-1] with every gap (the undefined marker) bridged by the straight
// line between its defined neighbours (the nearest one at an end; 0 when
// none is defined), so that no interpolant spreads 3.4e38 over its support.
void BridgeGaps(const float* x, long n, float* out) {
  long prev = -1;
  for (long k = 0; k < n; ++k) {
    if (!Gap(x[k])) {
      out[k] = x[k];
      prev = k;
      continue;
    }
    long next = k + 1;
    while (next < n && Gap(x[next])) ++next;
    for (long g = k; g < next; ++g) {
      if (prev >= 0 && next < n)
        out[g] = static_cast<float>(x[prev] + (x[next] - x[prev]) * static_cast<double>(g - prev) /
                                                  static_cast<double>(next - prev));
      else
        out[g] = prev >= 0 ? x[prev] : next < n ? x[next] : 0.0f;
    }
    k = next - 1;
  }
}

}  // namespace

short CTovCModul::AlignByShift(float** outBufs, float** bufs, const long* sizes, long* outLen, float* outStart,
                               float scale, short mode, short sel) {
  const long i0 = RoundHalfAway(AlignWork[0].Shift / scale);
  const long i1 = RoundHalfAway(AlignWork[1].Shift / scale);
  const long d = std::labs(i0 - i1);
  const long lo = std::min(i0, i1), hi = std::max(i0, i1);
  const long e0 = i0 + sizes[0], e1 = i1 + sizes[1];
  if (mode < 0 || mode > 4) return -3;

  if (mode == 4) {
    *outLen = sizes[sel == 1 ? 1 : 0];
    outBufs[0] = bufs[0];
    outBufs[1] = bufs[1];
    *outStart = static_cast<float>(static_cast<double>(i0) * scale);
    return 0;
  }

  long len = 0;
  long from[2] = {0, 0};  // first sample of each input that is used
  long at[2] = {0, 0};    // where it is placed in the output
  double start = 0;
  switch (mode) {
    case 0:
      len = std::max(sizes[0], sizes[1]);
      break;
    case 1: {
      len = std::min(e0, e1) - hi;
      if (len <= 0) {
        Error("Missing overlap");
        return -3;
      }
      const int earlier = i0 <= i1 ? 0 : 1;
      from[earlier] = d;
      start = AlignWork[static_cast<size_t>(1 - earlier)].Shift;
      break;
    }
    case 2:
      Error("Warning: Shift errors might occur!");
      len = std::max(e0, e1) - lo;
      at[0] = i0 - lo;
      at[1] = i1 - lo;
      start = static_cast<double>(lo) * scale;
      break;
    case 3:
      len = sizes[0] + sizes[1] - 1;
      break;
  }
  if (len < 1) len = 1;
  for (int k = 0; k < 2; ++k) {
    float* out = NewZeroBuffer(len);
    if (!out) return -1;
    const long count = std::clamp(std::min(sizes[k] - from[k], len - at[k]), 0L, len);
    std::copy(bufs[k] + from[k], bufs[k] + from[k] + count, out + at[k]);
    outBufs[k] = out;
  }
  *outLen = len;
  *outStart = static_cast<float>(start);
  return 0;
}

short CTovCModul::AlignInputs(long* outLen, float* outScale, float* outStart, float** outBufs, short* sel,
                              short channel, short interp, short mode) {
  if (InputCount < 2 || channel < 0 || channel >= kModuleChannels) return -3;
  for (int k = 0; k < 2; ++k) {
    const CTovModInput& in = Inputs[static_cast<size_t>(k)];
    AlignWork[static_cast<size_t>(k)] = {in.Scale, in.Shift,
                                         std::min(in.Size, in.ChannelSize[static_cast<size_t>(channel)]),
                                         in.ChannelData[static_cast<size_t>(channel)]};
    const AlignInput& w = AlignWork[static_cast<size_t>(k)];
    if (!w.Data || w.Size < 1) return -3;
    // Only a positive finite step and a finite origin give a grid to align on.
    if (!(w.Scale > 0) || !std::isfinite(w.Scale) || !std::isfinite(w.Shift)) return -3;
  }
  const AlignInput& A = AlignWork[0];
  const AlignInput& B = AlignWork[1];
  const double scale = A.Scale < B.Scale ? A.Scale : B.Scale;
  *outScale = static_cast<float>(scale);
  const bool sameStep = RelativeDifference(A.Scale, B.Scale) <= kSameGrid;
  const bool sameOrigin = RelativeDifference(A.Shift, B.Shift) <= kSameGrid;

  auto copyOf = [this](const AlignInput& w) -> float* {
    float* p = NewBuffer(w.Size);
    if (p) std::copy(w.Data, w.Data + w.Size, p);
    return p;
  };

  if (sameStep && sameOrigin) {
    float* bufs[2] = {copyOf(A), copyOf(B)};
    if (!bufs[0] || !bufs[1]) return -1;
    *sel = 0;
    const long sizes[2] = {A.Size, B.Size};
    return AlignByShift(outBufs, bufs, sizes, outLen, outStart, static_cast<float>(scale), mode, 0) < 0 ? -3 : 0;
  }

  // s is resampled or shifted: the coarser input, or on one step the later one.
  const short s = sameStep ? (B.Shift > A.Shift ? 1 : 0) : (A.Scale > B.Scale ? 0 : 1);
  const short p = static_cast<short>(1 - s);
  *sel = s;
  const AlignInput& S = AlignWork[static_cast<size_t>(s)];
  const AlignInput& P = AlignWork[static_cast<size_t>(p)];
  const double stepS = S.Scale, stepP = P.Scale;
  const double ratio = stepS / scale;
  const short order = FuncOptions.InterpolationOrder;

  // The chosen method on the samples x[0 .. n-1]: m outputs at positions
  // (offset + j) in output steps; 0, or the method's failure status.
  auto interpolate = [&](const float* x, long n, double offset, float* out, long m, short badMethod,
                         double* inputStep) -> short {
    *inputStep = 1 / ratio;  // output j lies at input index (offset + j) * inputStep
    switch (interp) {
      case 0:
      case 1: {
        const short ord = std::clamp<short>(interp == 0 ? 1 : order, 1, static_cast<short>(std::max(n - 1, 1L)));
        if (n < 2) {
          std::fill(out, out + m, x[0]);
          return 0;
        }
        return lagrange_resample(x, static_cast<int>(n), offset, out, static_cast<int>(m), ratio, ord) < 0 ? -3 : 0;
      }
      case 2: {
        // sinc_resample keeps the x range (output step = input step * n / total),
        // so resample to the count that gives the output step exactly and keep
        // the first m values.
        double mean = 0;
        float* centred = CopyWithoutMean(x, n, &mean);
        const long total = std::max(m, RoundHalfAway(static_cast<double>(n) * ratio));
        float* wide = NewBuffer(total);
        if (!centred || !wide) return -1;
        sinc_resample(centred, static_cast<int>(n), wide, static_cast<int>(total));
        for (long j = 0; j < m; ++j) out[j] = static_cast<float>(wide[j] + mean);
        *inputStep = static_cast<double>(n) / static_cast<double>(total);
        return 0;
      }
      case 3: {
        // The spline through the samples, evaluated at the output positions
        // themselves (never a resampling over the input's own range).
        if (n < 2) {
          std::fill(out, out + m, x[0]);
          return 0;
        }
        std::vector<double> abscissae(static_cast<size_t>(n));
        for (long j = 0; j < n; ++j) abscissae[static_cast<size_t>(j)] = static_cast<double>(j);
        std::vector<float> second(static_cast<size_t>(n));
        const float slope0 = x[1] - x[0], slope1 = x[n - 1] - x[n - 2];
        if (spline_coefficients(abscissae.data(), x, static_cast<int>(n), slope0, slope1, second.data()) < 0)
          return -1;
        for (long j = 0; j < m; ++j) {
          const double t = (offset + static_cast<double>(j)) / ratio;
          if (spline_value(abscissae.data(), x, second.data(), static_cast<int>(n), t, &out[j]) < 0)
            return mode == 1 ? -3 : -1;
        }
        return 0;
      }
      default:
        return badMethod;
    }
  };
  // Resamples n samples of s from `first` to m outputs at positions
  // (offset + j) in output steps; 0, or the method's failure status. Gaps
  // are bridged for the interpolation, and every output within one input
  // step of a gap is a gap again.
  auto resample = [&](long first, long n, double offset, float* out, long m, short badMethod) -> short {
    const float* x = S.Data + first;
    if (std::none_of(x, x + n, Gap)) {
      double step = 0;
      return interpolate(x, n, offset, out, m, badMethod, &step);
    }
    float* bridged = NewBuffer(n);
    if (!bridged) return -1;
    BridgeGaps(x, n, bridged);
    double step = 0;
    const short r = interpolate(bridged, n, offset, out, m, badMethod, &step);
    if (r < 0) return r;
    if (interp == 2) offset = 0;  // the windowed sinc starts at the first sample
    for (long j = 0; j < m; ++j) {
      const double t = (offset + static_cast<double>(j)) * step;
      const long lo = Floor(t), hi = Ceil(t);
      if ((lo >= 0 && lo < n && Gap(x[lo])) || (hi >= 0 && hi < n && Gap(x[hi]))) out[j] = kUndefined;
    }
    return 0;
  };

  if (mode != 1) {
    float* bufs[2] = {nullptr, nullptr};
    bufs[p] = copyOf(P);
    if (!bufs[p]) return -1;
    const long nR = static_cast<long>(std::trunc(static_cast<double>(S.Size - 1) * stepS / stepP + kIndexSlack)) + 1;
    if (interp < 0 || interp > 3) return -3;
    float* res = NewBuffer(nR);
    if (!res) return -1;
    const short r = resample(0, S.Size, 0.0, res, nR, -3);
    if (r < 0) return r;
    bufs[s] = res;
    long sizes[2];
    sizes[p] = P.Size;
    sizes[s] = nR;
    return AlignByShift(outBufs, bufs, sizes, outLen, outStart, static_cast<float>(scale), mode, s) < 0 ? -3 : 0;
  }

  // Mode 1 on different grids: the overlap, on p's grid.
  const long skipS = std::max(0L, static_cast<long>(std::trunc((P.Shift - S.Shift) / stepS + kIndexSlack)));
  const long skipP = std::max(0L, Ceil((S.Shift - P.Shift) / stepP));
  const double start = static_cast<double>(skipP) * stepP + P.Shift;
  const double dx = sameOrigin ? 0.0 : start - (static_cast<double>(skipS) * stepS + S.Shift);
  const double lastP = static_cast<double>(P.Size - 1) * stepP + P.Shift;
  const double lastS = static_cast<double>(S.Size - 1) * stepS + S.Shift;
  const double end = std::min(lastP, static_cast<double>(Floor((lastS - P.Shift) / stepP)) * stepP + P.Shift);
  if (!(end > start) || skipS >= S.Size) {
    Error("Missing overlap!");
    return -3;
  }
  const long nS = std::min(Ceil((end - start + dx) / stepS) + 1, S.Size - skipS);
  const long len = std::min(Floor((end - start) / stepP) + 1, P.Size - skipP);
  if (interp == 2) Error("Warning: Shift errors might occur!");
  if (interp < 0 || interp > 3) return kRunFailed;
  float* res = NewBuffer(len);
  float* part = NewBuffer(len);
  if (!res || !part) return -1;
  const short r = resample(skipS, nS, dx / scale, res, len, kRunFailed);
  if (r < 0) return r;
  std::copy(P.Data + skipP, P.Data + skipP + len, part);
  outBufs[s] = res;
  outBufs[p] = part;
  *outLen = len;
  *outStart = static_cast<float>(start);
  return 0;
}

long CTovCModul::PadToPow2(short i, float** out) {
  if (i < 0 || i >= InputCount) return 0;
  const CTovModInput& in = Inputs[static_cast<size_t>(i)];
  if (in.Size < 1 || !in.Data) return 0;
  long n = 2;
  while (n < in.Size) {
    if (n > std::numeric_limits<int32_t>::max() / 2) return 0;
    n *= 2;
  }
  float* p = NewBuffer(n);
  if (!p) return 0;
  std::copy(in.Data, in.Data + in.Size, p);
  for (long j = in.Size; j < n; ++j) p[j] = in.Data[2 * in.Size - 1 - j];  // mirrored continuation
  *out = p;
  return n;
}

long CTovCModul::PadAndWindow(short i, float** out, short type) {
  const long n = PadToPow2(i, out);
  if (n == 0) return 0;
  const long size = Inputs[static_cast<size_t>(i)].Size;
  WindowData(*out, size, 0, type);
  std::fill(*out + size, *out + n, 0.0f);
  return n;
}

void CTovCModul::WindowData(float* data, long n, short normalise, short type) {
  if (type == -1) type = FuncOptions.WindowType;
  apply_window(data, static_cast<int>(n), type, 6.0, static_cast<unsigned short>(normalise));
}

short CTovCModul::CopyToBuffer(const float* src, long n, float** out, long len) {
  float* p = NewZeroBuffer(len);
  if (!p) return -1;
  std::copy(src, src + std::clamp(n, 0L, len), p);
  *out = p;
  return 0;
}
