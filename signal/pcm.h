// A signal as PCM sound: the samples of a WAV file or of sound output.
#pragma once

#include <cstdint>
#include <vector>

class CTovSigRecord;

struct CTovPcm {
  int16_t channels = 1;        // 1 or 2
  int16_t bytes = 2;           // per sample: 1 (unsigned 8-bit) or 2 (signed 16-bit LE)
  int32_t rate = 44100;        // 11025, 22050 or 44100
  std::vector<uint8_t> data;   // interleaved samples
};

// Converts the record's y values (and channel 2 of a multi-channel or
// complex record) into PCM. Integer samples in -128..127 become 8-bit, other
// integers in the 16-bit range 16-bit unscaled; anything else is scaled so
// that the largest value becomes 32766 and the smallest negative one -32767.
// Every value is clamped to the sample range; undefined samples become 0.
// false when the record has no samples.
bool make_pcm(const CTovSigRecord& rec, CTovPcm& pcm);
// The 44-byte RIFF/WAVE header for pcm followed by its samples.
std::vector<uint8_t> make_wave_file(const CTovPcm& pcm);
