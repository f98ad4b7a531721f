// Plays a WAV image on the sound device (signal/sound_device.h).
//
// Play runs in the calling thread until the sound has been sent; Stop, from
// any other thread, ends it after the current block. The signal bar's play
// command builds the image with CTovSignal::MakeWaveImage.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class CTovSoundDevice;

class CTovWavePlayer {
 public:
  CTovWavePlayer() = default;
  CTovWavePlayer(const std::string& file, bool keep) { LoadFile(file, keep); }
  CTovWavePlayer(int32_t length, const uint8_t* image) { SetImage(length, image); }
  ~CTovWavePlayer() { FreeImage(); }
  CTovWavePlayer(const CTovWavePlayer&) = delete;
  CTovWavePlayer& operator=(const CTovWavePlayer&) = delete;

  // Copies the image; false when memory is short or length is negative.
  bool SetImage(int32_t length, const uint8_t* image);
  // With keep clear, reads the whole file as the image (false when it
  // cannot be read); with keep set, reads nothing and returns false.
  bool LoadFile(const std::string& file, bool keep);
  bool HasImage() const { return image_ != nullptr; }
  bool FreeImage();

  // Checks the image (RIFF/WAVE, a PCM "fmt " chunk, the data chunk
  // filling the rest, rate = byte rate / block align), opens and sets up
  // the device (a block size outside 4096..65536 is refused) and writes the
  // PCM bytes in blocks. false when there is no image or the image or the
  // device fails; the reason is in error(). Without a device given, the one
  // of open_sound_device() is used.
  bool Play(CTovSoundDevice* device = nullptr);
  void Stop() { stop_ = true; }
  const std::string& error() const { return error_; }

  // The PCM part of the checked image.
  int32_t PcmOffset() const { return pcm_start_; }
  int32_t PcmLength() const { return pcm_length_; }

 private:
  bool CheckImage();

  uint8_t* image_ = nullptr;
  int32_t length_ = 0;
  bool keep_ = false;
  int32_t block_ = 0;
  int32_t pcm_start_ = 0;
  int32_t pcm_length_ = 0;
  uint16_t channels_ = 0, bits_ = 0;
  uint32_t rate_ = 0;
  std::atomic<bool> stop_{false};
  std::string error_;
};
