// Parts of transform signals as plain signals: the transient reconstruction
// of a packet decomposition, one octave of a DWT, CWT or WPD, one box of a WPD.
#include <algorithm>
#include <cstdlib>

#include "modules/wavelet_module.h"
#include "numlib/sp/wavelet_packets.h"
#include "numlib/sp/wavelet_record.h"

namespace {

// Where long has 32 bits, 1L << 31 would no longer fit, so the octave used as a shift count is
// capped here.
constexpr long kMaxPacketOctaves = 30;  // 2^30 boxes still fit a long count

}  // namespace

// The library allocates the result with malloc, so it is copied into a module buffer and released
// with std::free. The lock is held from the library call to the end of the function.
short CTovCModulWavelet::WTT(long subboxes, double factor, long maxOctaves, long drop) {
  const CTovModInput& in = Inputs[0];
  if (InputCount < 1 || in.Type != kSigWpd || in.Noct < 1 || !in.Data) return kRunFailed;
  // The selection divides every box into this many sub-boxes.
  if (subboxes < 1) {
    Error("The number of subboxes must be at least 1!\n");
    return kRunFailed;
  }
  WaveletLock lock;
  float* result = nullptr;
  // The long parameters are saturated before they are narrowed. A maxOctaves of 70000 becomes
  // 65535, where a bare cast would wrap it to 4464. Any nonzero drop counts as 1.
  const int n = transient_reconstruction(in.Data, static_cast<int>(in.Size), in.Noct,
                                         static_cast<short>(std::min<long>(subboxes, 32767)),
                                         static_cast<float>(factor),
                                         static_cast<unsigned short>(std::clamp<long>(maxOctaves, 0, 65535)),
                                         static_cast<unsigned short>(drop != 0), &result);
  if (n < 1 || !result) {
    // Freeing null does nothing, so this one path covers both a missing result and a count below
    // 1.
    std::free(result);
    return kRunFailed;
  }
  float* out = NewBuffer(n);
  if (out) std::copy(result, result + n, out);
  // Released before out is tested, so the library's array is freed even when the copy could not be
  // allocated.
  std::free(result);
  if (!out) return kRunFailed;
  SetData(out, n);
  SetShift(in.Shift);
  SetTitle("TransReconstuct", 2);
  SetUnitX("");
  SetUnitY("");
  // The result is a plain series, so the octave and voice counts of the packet signal must not
  // stay with it.
  SetNoct(0);
  SetNvoice(0);
  SetType(kSigSignal);
  return 1;
}

short CTovCModulWavelet::WaveletExtract(long octave, long voice) {
  const CTovModInput& in = Inputs[0];
  if (InputCount < 1 || !in.Data) return kRunFailed;
  const bool dwtInput = in.Type == kSigDwt;
  if (!dwtInput && in.Type != kSigCwt && in.Type != kSigWpd) {
    Error("Only the octaves of a DWT, CWT or WPD signal can be extracted!\n");
    return kRunFailed;
  }
  // The equal split below divides by the octave count, so CWT and WPD signals need at least one. A
  // DWT with 0 octaves may pass: octave 1 then selects the residue, which is the whole signal.
  if (!dwtInput && in.Noct < 1) return kRunFailed;
  const long n = in.Size;
  const long noct = std::min<long>(in.Noct, kMaxPacketOctaves);
  octave = std::max(1L, octave);
  voice = std::max(1L, voice);
  // One past the last octave of a DWT is the residue, the coarse part left after the details. The
  // other two types have no such part, so the last octave is taken and the run goes on after the
  // message.
  if (octave > noct) {
    if (dwtInput) {
      octave = noct + 1;
      Warning("Residual Part of DWT selected.\n");
    } else {
      octave = noct;
      Error(wxString::Format("There are only %i octaves in wavelet.\nAdjusting value.\n", static_cast<int>(noct)));
    }
  }
  if (voice > in.Nvoice) {
    Error(wxString::Format("There are only %i voices in wavelet.\nAdjusting value.", static_cast<int>(in.Nvoice)));
  }
  const bool residue = dwtInput && octave == noct + 1;
  long start = 0, length = 0;
  if (dwtInput) {
    // DWT octaves lie one after another, finest first, and halve in length. For n = 1024, octave 3
    // starts at 512 + 256 = 768 and has 128 values. If 3 is also the last octave, the residue
    // starts at 896 and takes the remaining 128.
    for (long j = 1; j < octave; ++j) start += n >> j;
    length = residue ? n - start : n >> octave;
  } else {
    // CWT and WPD octaves are equally long. With 4096 values and 4 octaves, octave 3 starts at
    // 2048 and has 1024 values.
    length = n / noct;
    start = (octave - 1) * length;
  }
  if (length < 1) {
    Error("The transform signal is too short for its octave count!\n");
    return kRunFailed;
  }
  return BlockOutput(start, length, residue ? wxString("Residue") : wxString::Format("Octave %ld ", octave));
}

short CTovCModulWavelet::WPDExtract(long octave, long box) {
  const CTovModInput& in = Inputs[0];
  if (InputCount < 1 || in.Type != kSigWpd || in.Noct < 1 || !in.Data) return kRunFailed;
  const long noct = std::min<long>(in.Noct, kMaxPacketOctaves);
  // The length of one octave's block follows from the uncapped octave count, because that count is
  // what the signal was laid out with.
  const long b0 = in.Size / in.Noct;
  octave = std::max(1L, octave);
  if (octave > noct) {
    octave = noct;
    Error(wxString::Format("There are only %i octaves in wavelet.\nValue adjusted.\n", static_cast<int>(noct)));
  }
  // Octave j is divided into 2^j boxes of equal length. A box number outside 1 to 2^j is moved to
  // the nearer end, with a message for the upper one.
  const long boxes = 1L << octave;
  box = std::max(1L, box);
  if (box > boxes) {
    box = boxes;
    Error(wxString::Format("Octave %ld only available in boxes 1 to %ld.\nValue adjusted.\n", octave, boxes));
  }
  const long length = b0 / boxes;
  if (length < 1) {
    Error("The transform signal is too short for its octave count!\n");
    return kRunFailed;
  }
  // With 3072 values in 3 octaves, b0 is 1024. Octave 2 has 4 boxes of 256 values, so its box 3
  // starts at 1024 + 2 * 256 = 1536.
  const long start = (octave - 1) * b0 + (box - 1) * length;
  return BlockOutput(start, length, wxString::Format("Box[%ld,%ld]", octave, box));
}

// The range is not checked here: callers must pass a start and length that lie inside input 0. The
// block is copied, so the input stays untouched.
short CTovCModulWavelet::BlockOutput(long start, long length, const wxString& title) {
  float* out = NewBuffer(length);
  if (!out) return kRunFailed;
  std::copy(Inputs[0].Data + start, Inputs[0].Data + start + length, out);
  SetData(out, length);
  SetTitle(title, 2);
  SetNoct(0);
  SetNvoice(0);
  SetType(kSigSignal);
  return 1;
}
