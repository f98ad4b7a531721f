// The sound device behind WAV playback: open with sample format, channels
// and rate; block size; write; drain; close. Backends: ALSA (the default
// device), and a file sink that writes exactly the PCM bytes it is given,
// chosen by the setting sound_file or the environment variable
// HALVARIND_SOUND_FILE (tests check the bytes played that way).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class CTovSampleFormat { kU8, kS16LE };

class CTovSoundDevice {
 public:
  virtual ~CTovSoundDevice() = default;
  // false, with the reason in error(), when the device cannot be set up.
  virtual bool Open(CTovSampleFormat format, int channels, int rate) = 0;
  // Bytes the device takes per write.
  virtual int BlockSize() const = 0;
  // Bytes written (fewer than n ends playback).
  virtual size_t Write(const uint8_t* data, size_t n) = 0;
  virtual bool Drain() = 0;
  virtual void Close() = 0;
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

// Writes the PCM bytes to a file (created or truncated at Open).
class CTovFileSound : public CTovSoundDevice {
 public:
  explicit CTovFileSound(std::string path, int block_size = 4096) : path_(std::move(path)), block_(block_size) {}
  ~CTovFileSound() override { Close(); }
  bool Open(CTovSampleFormat format, int channels, int rate) override;
  int BlockSize() const override { return block_; }
  size_t Write(const uint8_t* data, size_t n) override;
  bool Drain() override;
  void Close() override;

 private:
  std::string path_;
  int block_;
  int fd_ = -1;
};

// The system's sound output through ALSA ("default" device).
class CTovAlsaSound : public CTovSoundDevice {
 public:
  CTovAlsaSound();
  ~CTovAlsaSound() override;
  bool Open(CTovSampleFormat format, int channels, int rate) override;
  int BlockSize() const override { return block_; }
  size_t Write(const uint8_t* data, size_t n) override;
  bool Drain() override;
  void Close() override;

 private:
  void* pcm_ = nullptr;  // snd_pcm_t
  int block_ = 4096;
  int frame_bytes_ = 1;
};

// The device the settings choose: the file sink when a sound file is set
// (setting, else $HALVARIND_SOUND_FILE), else ALSA.
std::unique_ptr<CTovSoundDevice> open_sound_device();
