// The transforms of input 0 over dyadic levels with the current wavelet:
// DWT and inverse, approximation and detail, shrinking, packets, CWT.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "modules/wavelet_module.h"
#include "numlib/sp/cwt.h"
#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_packets.h"
#include "numlib/sp/wavelet_record.h"
#include "numlib/sp/wavelet_shrink.h"

namespace {

// Counts the trailing zero bits, which is the logarithm for exact powers of two: 1024 gives 10.
int Log2(long pow2) { return std::countr_zero(static_cast<unsigned long>(pow2)); }

long SmallestPow2AtLeast(long n) {
  // Starts at 2, so a single sample is also extended to a pair; 1000 gives 1024. Doubling stops at
  // 2^30, the largest power of two an int32_t holds. For a longer n the result is therefore
  // smaller than n, which the caller has to test.
  long p = 2;
  while (p < n && p <= std::numeric_limits<int32_t>::max() / 2) p *= 2;
  return p;
}

// Bytes of physical memory, 0 when unknown.
double PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGE_SIZE);
  // sysconf returns -1 on failure, which ends as 0 here. The product is formed in double so that
  // it cannot overflow a long.
  return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) : 0.0;
}

// The format must hold exactly one %ld, which matches the long value.
wxString Numbered(const char* format, long value) { return wxString::Format(format, value); }

}  // namespace

// The checks on the samples, the length and the wavelet come before PadToPow2, so a refused input
// costs no copy. The caller must hold the wavelet lock, so that the level count found here still
// fits the wavelet it then transforms with.
long CTovCModulWavelet::PrepareTransform(long requested, LevelLimit limit, float** copy, short* levels) {
  const CTovModInput& in = Inputs[0];
  if (InputCount < 1 || !in.Data || in.Size < 1) return 0;
  for (long i = 0; i < in.Size; ++i) {
    // The filters combine neighbouring samples, so one undefined value would spread into the
    // coefficients of several octaves.
    if (!is_defined_sample(in.Data[i])) {
      Error(wxString::Format("The signal has an undefined sample at index %ld: a wavelet transform needs every "
                             "sample. Fill the gaps first.\n",
                             i));
      return 0;
    }
  }
  const long p = SmallestPow2AtLeast(in.Size);
  // True for lengths above 2^30, where the search for a power of two has stopped early.
  if (p < in.Size) {
    Error("Signal too long for a wavelet transform!\n");
    return 0;
  }
  int16_t type = 0, order1 = 0, order2 = 0;
  const bool haveWavelet = wavelet_info(&type, &order1, &order2) != 0;
  // The octave count is asked for the padded length p, the length that is really transformed. The
  // text speaks of the current wavelet, so it is given just when there is one.
  const int allowed = wavelet_octaves(static_cast<int>(p));
  if (allowed < 1) {
    if (haveWavelet) Error(Numbered("Signal too short for the current wavelet (%ld samples)!\n", in.Size));
    return 0;
  }
  // The test above ensures allowed >= 1, which std::clamp needs: its bounds must not be reversed.
  long L = std::clamp<long>(requested, 1, allowed);
  const long n = PadToPow2(0, copy);
  if (n == 0) return 0;
  const int log2n = Log2(n);
  // For n = 1024 a request of 11 levels is lowered to 10. The shift count is capped at 62 so that
  // the shift stays defined for a 64-bit long.
  if (limit == LevelLimit::kTransform && (1L << std::min<long>(L, 62)) > n) L = std::max(1, log2n);
  // Synthesis keeps one level in reserve: for n = 1024, 10 levels need 2^11 and become 9. For n =
  // 2 the formula gives 0, which is raised to 1.
  if (limit == LevelLimit::kSynthesis && (1L << std::min<long>(L + 1, 62)) > n) L = std::max(1, log2n - 1);
  *levels = static_cast<short>(L);
  return n;
}

float* CTovCModulWavelet::NewResultBuffer(long count, const char* what) {
  // The library and the signals count values in 32 bits, so a larger product of octaves and
  // samples is refused before it is narrowed.
  if (count > std::numeric_limits<int32_t>::max() - 2) {
    Error(wxString::Format("The %s needs %ld values, more than a signal can hold!\n", what, count));
    return nullptr;
  }
  // 20 octaves of 2^26 samples are 1342177280 floats, about 5.4 GB. They pass the count test
  // above, so the memory is compared as well.
  const double bytes = static_cast<double>(count) * sizeof(float);
  const double memory = PhysicalMemory();
  // An unknown memory size of 0 skips this test and leaves the decision to the allocation itself.
  if (memory > 0 && bytes > memory) {
    Error(wxString::Format("The %s needs %.1f GB, more than the %.1f GB of memory of this computer!\n", what,
                           bytes / 1e9, memory / 1e9));
    return nullptr;
  }
  return NewBuffer(count);
}

void CTovCModulWavelet::NotePadding(long padded) {
  const long n = Inputs[0].Size;
  // A length that is already a power of two gets no note; 1000 samples padded to 1024 do.
  if (padded == n) return;
  if (CTovSignal* s = CurrentSignal())
    s->AppendComment(wxString::Format("The %ld samples were continued by mirroring to %ld (a power of two).", n,
                                      padded)
                         .utf8_str()
                         .data());
}

short CTovCModulWavelet::DWTTransform(long octaves, bool inverse) {
  WaveletLock lock;
  // Inverting more octaves than the transform holds makes no signal.
  if (inverse && Inputs[0].Noct >= 1) octaves = std::min<long>(octaves, Inputs[0].Noct);
  float* x = nullptr;
  short L = 0;
  const long n = PrepareTransform(octaves, LevelLimit::kTransform, &x, &L);
  // The exactness test concerns inversion alone, so a forward transform skips it.
  if (n == 0 || (inverse && !SynthesisIsExact(n, L))) return kRunFailed;
  // Both directions work in place: the padded copy x is transformed and then becomes the output,
  // so no second buffer is needed.
  if (inverse)
    idwt(x, static_cast<int>(n), L);
  else
    dwt(x, static_cast<uint32_t>(n), L);
  SetData(x, n);
  SetShift(0);
  SetUnitX("");
  // The octave count must be the level count really used, because a later inverse and the octave
  // extraction derive their ranges from it.
  SetNoct(L);
  SetNvoice(1);
  SetType(inverse ? kSigSignal : kSigDwt);
  SetTitle(Numbered(inverse ? "Reconst%ld" : "DWT%ld", L), 2);
  NotePadding(n);
  return 1;
}

// The order matters: the level count must be final before exactness is tested for it, and the
// output is allocated after both checks have passed.
long CTovCModulWavelet::PrepareSynthesis(long levels, float** copy, float** out, short* L) {
  const long n = PrepareTransform(levels, LevelLimit::kSynthesis, copy, L);
  if (n == 0 || !SynthesisIsExact(n, *L)) return 0;
  *out = NewBuffer(n);
  return *out ? n : 0;
}

short CTovCModulWavelet::DWTDetailApprox(long level, bool detail) {
  WaveletLock lock;
  float *x = nullptr, *out = nullptr;
  short L = 0;
  const long n = PrepareSynthesis(level, &x, &out, &L);
  if (n == 0) return kRunFailed;
  const int m = detail ? wavelet_detail(x, static_cast<uint32_t>(n), L, out)
                       : wavelet_approximation(x, static_cast<int>(n), L, out);
  if (m < 1) return kRunFailed;
  // The output takes the length m the library reports, not the padded length n.
  SetData(out, m);
  SetTitle(Numbered(detail ? "Detail%ld" : "Approx%ld", L), 2);
  NotePadding(n);
  return 1;
}

short CTovCModulWavelet::Shrink(long levels, double noise, Shrinking kind) {
  WaveletLock lock;
  float *x = nullptr, *out = nullptr;
  short L = 0;
  const long n = PrepareSynthesis(levels, &x, &out, &L);
  if (n == 0) return kRunFailed;
  const int len = static_cast<int>(n);
  const float sigma = static_cast<float>(noise);
  long m = 0;
  const char* title = "SoftShrink%ld";
  switch (kind) {
    case Shrinking::kSoft: m = SoftShrinking(x, len, sigma, L, out); break;
    case Shrinking::kHard:
      m = HardShrinking(x, len, sigma, L, out);
      title = "HardShrink%ld";
      break;
    // The noise argument is not used here. The return value serves as a success test and the
    // length is n, while the soft and hard variants return the length themselves.
    case Shrinking::kSure:
      // A noise level of 0 lets the library estimate it from the finest details.
      m = SureShrinking(x, len, 0.0f, L, out) >= 1 ? n : 0;
      title = "SureShrink%ld";
      break;
  }
  if (m < 1) return kRunFailed;
  SetData(out, m);
  SetTitle(Numbered(title, L), 2);
  NotePadding(n);
  return 1;
}

short CTovCModulWavelet::WPD(long levels) {
  WaveletLock lock;
  float* x = nullptr;
  short L = 0;
  const long n = PrepareTransform(levels, LevelLimit::kTransform, &x, &L);
  if (n == 0) return kRunFailed;
  // The decomposition stores n values for each of the L octaves: 3 octaves of 1024 samples need
  // 3072. WPDExtract relies on this when it divides the size by the octave count.
  float* out = NewResultBuffer(L * n, "wavelet packet decomposition");
  if (!out) return kRunFailed;
  if (wavelet_packets(x, static_cast<int>(n), L, out) < 1) return kRunFailed;
  SetData(out, L * n);
  SetShift(0);
  SetUnitX("");
  SetUnitY("");
  SetNoct(L);
  SetNvoice(1);
  SetType(kSigWpd);
  SetTitle(Numbered("WPD%ld", L), 2);
  NotePadding(n);
  return 1;
}

short CTovCModulWavelet::ContWaveletTrafo(long octaves) {
  constexpr short kVoices = 1;
  WaveletLock lock;
  float* x = nullptr;
  short L = 0;
  const long n = PrepareTransform(octaves, LevelLimit::kTransform, &x, &L);
  if (n == 0) return kRunFailed;
  // The size is voices times octaves times samples. WaveletExtract divides it by the octave count
  // alone, which gives blocks of n values as long as there is one voice.
  const long total = kVoices * L * n;
  float* out = NewResultBuffer(total, "continuous wavelet transform");
  if (!out) return kRunFailed;
  if (cwt(x, static_cast<uint32_t>(n), static_cast<unsigned short>(L), kVoices, out) < 1) return kRunFailed;
  SetData(out, total);
  SetShift(0);
  SetUnitX("");
  SetUnitY("");
  SetNoct(L);
  SetNvoice(kVoices);
  SetType(kSigCwt);
  SetTitle(Numbered("CWT%ld", L), 2);
  NotePadding(n);
  return 1;
}
