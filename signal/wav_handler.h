// WAV files: RIFF/WAVE with 8-bit (unsigned) or 16-bit (signed
// little-endian) PCM in 1 or 2 channels. Other WAV formats (24/32-bit,
// float, extensible, more than 2 channels) are refused with a clear error.
#pragma once

#include <iosfwd>

#include "signal/file_handler.h"

class CTovWavHandler : public CTovFileHandler {
 public:
  CTovWavHandler() : CTovFileHandler("wav", kFileWav) {}

  // 0; -1 cannot open; -3 no memory; -4 fewer samples than the data chunk
  // announces (the samples read are kept); -6 a file cut inside a chunk
  // before the data; -7 not RIFF/WAVE, a missing or bad "fmt " chunk, a
  // format other than 8/16-bit PCM in 1 or 2 channels, or a rate of 0.
  // Channel 1 and 2 of a stereo file are the two channels; the step is
  // 1/rate, the x unit "s", the title the file name.
  int16_t Read(const char* file, CTovSignal* sig) override;
  // 0, -1 cannot create, -6 no samples or a write failure.
  int16_t Write(const char* file, CTovSignal* sig) override;

  static int16_t ReadStream(std::istream& in, CTovSignal& sig);

  wxDECLARE_DYNAMIC_CLASS(CTovWavHandler);
};
