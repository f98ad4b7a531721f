/*
 * Reads WAV data into a signal's channels and turns signals back into WAV bytes, for a file or an
 * image in memory. Reading walks the chunks up to the samples, checks the format, then converts
 * block by block into separate arrays that are handed to the signal at the end. Write and
 * MakeWaveImage share make_pcm and make_wave_file, so both produce the same layout.
 */
#include "signal/wav_handler.h"

#include <algorithm>
#include <new>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <vector>

#include "numlib/bridge.h"
#include "signal/channel_arrays.h"
#include "signal/listed_signal.h"
#include "signal/pcm.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTovWavHandler, CTovFileHandler);

namespace {

// Skips n bytes; false when the stream ends first.
bool Skip(std::istream& in, uint64_t n) {
  // Reads instead of seeking, because a seek past the end of a file can succeed and would hide a
  // cut chunk.
  std::vector<char> buf(4096);
  while (n > 0) {
    std::streamsize k = static_cast<std::streamsize>(std::min<uint64_t>(n, buf.size()));
    in.read(buf.data(), k);
    if (in.gcount() != k) return false;
    n -= static_cast<uint64_t>(k);
  }
  return true;
}

struct Format {
  uint16_t tag = 0, channels = 0, align = 0, bits = 0;
  uint32_t rate = 0;
};

int16_t Refuse(const Format& f) {
  msg_errorf("WAV: only 8- and 16-bit PCM in 1 or 2 channels can be read (format %u, %u channels, %u bits, "
             "%u Hz).",
             static_cast<unsigned>(f.tag), static_cast<unsigned>(f.channels), static_cast<unsigned>(f.bits),
             static_cast<unsigned>(f.rate));
  return kHandlerBadWavHeader;
}

}  // namespace

int16_t CTovWavHandler::Read(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  std::ifstream in(file, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  int16_t status = ReadStream(in, *sig);
  // A short read keeps its samples, so it needs the x unit as well.
  if (status == 0 || status == kHandlerShort) {
    sig->UnitX.assign(1, 's');  // (not = "s": a false -Wrestrict of GCC 12)
    if (status == 0) sig->SetTitle(file, 0);
  }
  return status;
}

int16_t CTovWavHandler::ReadStream(std::istream& in, CTovSignal& sig) {
  uint8_t riff[12];
  if (!ReadExact(in, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return kHandlerBadWavHeader;

  // Chunks up to "data": "fmt " must come first among the ones that matter;
  // every other chunk is skipped with its pad byte.
  Format f;
  bool have_format = false;
  uint32_t data_size = 0;
  for (;;) {
    uint8_t head[8];
    // Once a format has been seen the file counts as WAV, so a later end means damage and not a
    // foreign file.
    if (!ReadExact(in, head, sizeof head)) return have_format ? kHandlerDamaged : kHandlerBadWavHeader;
    uint32_t size = GetLE32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      // 14 bytes reach just to the end of the align field. The upper limit bounds the allocation
      // below, whose size comes from the file.
      if (size < 14 || size > 1 << 16) return kHandlerBadWavHeader;
      std::vector<uint8_t> body(size);
      if (!ReadExact(in, body.data(), size)) return kHandlerBadWavHeader;
      // The pad byte after an odd chunk is not counted in size; left unread, it would shift the
      // next chunk head by one byte.
      if ((size & 1) && !Skip(in, 1)) return kHandlerDamaged;
      f.tag = GetLE16(&body[0]);
      f.channels = GetLE16(&body[2]);
      f.rate = GetLE32(&body[4]);
      f.align = GetLE16(&body[12]);
      // A chunk shorter than 16 bytes has no bits field, so it is derived: align 4 with 2 channels
      // gives 16. Zero channels gives 0 without dividing and is refused after the loop.
      f.bits = size >= 16 ? GetLE16(&body[14]) : static_cast<uint16_t>(f.channels ? 8 * f.align / f.channels : 0);
      have_format = true;
      continue;
    }
    if (std::memcmp(head, "data", 4) == 0) {
      if (!have_format) return kHandlerBadWavHeader;
      data_size = size;
      break;
    }
    // The sum is taken in 64 bits, since a size of 0xFFFFFFFF plus its pad byte would wrap to 0 in
    // 32.
    if (!Skip(in, static_cast<uint64_t>(size) + (size & 1))) return kHandlerDamaged;
  }
  if (f.tag != 1 || (f.channels != 1 && f.channels != 2) || (f.bits != 8 && f.bits != 16)) return Refuse(f);
  // From here on align and rate are not zero, which the divisions below rely on.
  if (f.align != f.channels * f.bits / 8 || f.rate == 0) return kHandlerBadWavHeader;

  // An incomplete last frame is dropped: 10 bytes at align 4 make 2 frames.
  const uint32_t frames = data_size / f.align;
  // Never allocate more frames than the file still holds.
  const uint32_t present = static_cast<uint32_t>(std::min<uint64_t>(frames, RemainingBytes(in) / f.align));
  CTovChannelArrays arrays;
  // Allocation comes before Clear, so a failure leaves the caller's signal as it was.
  if (!arrays.Allocate(f.channels, static_cast<int32_t>(present))) return kHandlerBadData;
  sig.Clear();
  std::vector<uint8_t> block(static_cast<size_t>(std::min<uint32_t>(present, 16384)) * f.align);
  uint32_t done = 0;
  while (done < present) {
    uint32_t k = std::min<uint32_t>(present - done, 16384);
    if (!ReadExact(in, block.data(), static_cast<size_t>(k) * f.align)) break;
    for (uint32_t i = 0; i < k; ++i)
      for (uint16_t c = 0; c < f.channels; ++c) {
        const uint8_t* p = &block[static_cast<size_t>(i) * f.align + static_cast<size_t>(c) * f.bits / 8];
        // 8-bit samples are unsigned around 128, so 128 becomes 0. The int16_t cast restores the
        // sign of 16-bit ones: 0xFFFF becomes -1.
        arrays[c][done + i] = f.bits == 8 ? static_cast<float>(p[0]) - 128.0f : static_cast<float>(static_cast<int16_t>(GetLE16(p)));
      }
    done += k;
  }
  arrays.HandTo(sig, static_cast<int32_t>(done));
  sig.Scale = 1.0f / static_cast<float>(f.rate);
  // Compared with the announced frames, not with present, so a file cut short is reported even
  // when everything it holds was read.
  return done < frames ? kHandlerShort : 0;
}

int16_t CTovWavHandler::Write(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  CTovPcm pcm;
  // A failure here leaves an existing file alone, because the target is opened only after all
  // bytes are built.
  if (!make_pcm(*sig, pcm)) return kHandlerDamaged;
  std::vector<uint8_t> bytes = make_wave_file(pcm);
  return WriteFileSafely(file, [&bytes](std::ostream& out) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? int16_t{0} : int16_t{kHandlerDamaged};
  });
}

// The caller owns the returned array and must free it with delete[]. length may be null.
uint8_t* CTovSignal::MakeWaveImage(int32_t* length) const {
  CTovPcm pcm;
  if (!make_pcm(*this, pcm)) return nullptr;
  std::vector<uint8_t> bytes = make_wave_file(pcm);
  // The extra byte holds a closing 0 and is not part of the reported length.
  uint8_t* image = new (std::nothrow) uint8_t[bytes.size() + 1];
  if (!image) return nullptr;
  std::copy(bytes.begin(), bytes.end(), image);
  image[bytes.size()] = 0;
  if (length) *length = static_cast<int32_t>(bytes.size());
  return image;
}
