/*
 * Holds its own copy of a WAV image and sends the PCM bytes to a sound device. Play runs
 * CheckImage first, since that fills the format and PCM fields the device setup and the write loop
 * use. The loop ends when the bytes run out, a write falls short or stop_ is set; stop_ is atomic
 * because another thread may set it.
 */
#include "signal/wave_player.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "signal/file_handler.h"
#include "signal/sound_device.h"

bool CTovWavePlayer::SetImage(int32_t length, const uint8_t* image) {
  // The old image goes first, so a failure below leaves no image at all.
  FreeImage();
  keep_ = false;
  if (length < 0 || (length > 0 && !image)) return false;
  image_ = new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1];
  if (!image_) return false;
  if (length > 0) std::memcpy(image_, image, static_cast<size_t>(length));
  length_ = length;
  return true;
}

bool CTovWavePlayer::LoadFile(const std::string& file, bool keep) {
  FreeImage();
  keep_ = keep;
  if (keep) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in.good()) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // length_ is an int32_t, so a larger file is refused before the cast.
  if (bytes.size() > 0x7FFFFFFF) return false;
  return SetImage(static_cast<int32_t>(bytes.size()), bytes.data());
}

bool CTovWavePlayer::FreeImage() {
  bool had = image_ != nullptr;
  delete[] image_;
  image_ = nullptr;
  length_ = 0;
  return had;
}

bool CTovWavePlayer::CheckImage() {
  // Set in advance so that each early return leaves a reason; success clears it.
  error_ = "not a playable WAV image";
  if (!image_ || length_ < 44) return false;
  const uint8_t* b = image_;
  uint32_t fmt = CTovFileHandler::GetLE32(b + 16);
  if (std::memcmp(b, "RIFF", 4) || std::memcmp(b + 8, "WAVE", 4) || std::memcmp(b + 12, "fmt ", 4)) return false;
  // 28 is the 12-byte RIFF head plus two 8-byte chunk heads. The limit keeps the reads at 20 + fmt
  // and 24 + fmt inside the image, and subtracting from the length avoids a sum that a huge fmt
  // could wrap.
  if (fmt < 16 || fmt > static_cast<uint32_t>(length_) - 28) return false;
  if (std::memcmp(b + 20 + fmt, "data", 4)) return false;
  uint16_t tag = CTovFileHandler::GetLE16(b + 20);
  channels_ = CTovFileHandler::GetLE16(b + 22);
  rate_ = CTovFileHandler::GetLE32(b + 24);
  uint32_t byte_rate = CTovFileHandler::GetLE32(b + 28);
  uint16_t align = CTovFileHandler::GetLE16(b + 32);
  bits_ = CTovFileHandler::GetLE16(b + 34);
  uint32_t pcm = CTovFileHandler::GetLE32(b + 24 + fmt);
  // Summed in 64 bits for the same reason. Equality also proves that pcm fits the int32_t casts
  // below.
  if (static_cast<uint64_t>(28) + fmt + pcm != static_cast<uint64_t>(length_)) return false;
  if (tag != 1 || align == 0 || rate_ != byte_rate / align) return false;
  if ((bits_ != 8 && bits_ != 16) || (channels_ != 1 && channels_ != 2)) return false;
  pcm_start_ = static_cast<int32_t>(28 + fmt);
  pcm_length_ = static_cast<int32_t>(pcm);
  error_.clear();
  return true;
}

bool CTovWavePlayer::Play(CTovSoundDevice* device) {
  if (!CheckImage()) return false;
  std::unique_ptr<CTovSoundDevice> own;
  if (!device) {
    own = open_sound_device();
    device = own.get();
  }
  if (!device->Open(bits_ == 8 ? CTovSampleFormat::kU8 : CTovSampleFormat::kS16LE, channels_,
                    static_cast<int>(rate_))) {
    error_ = device->error();
    return false;
  }
  block_ = device->BlockSize();
  if (block_ < 4096 || block_ > 65536) {
    error_ = "the sound device's block size " + std::to_string(block_) + " is outside 4096..65536";
    device->Close();
    return false;
  }
  // Cleared so that a Stop from an earlier run does not end this one.
  stop_ = false;
  const uint8_t* p = image_ + pcm_start_;
  int32_t left = pcm_length_;
  while (left > 0 && !stop_) {
    // The last block may be shorter: 10000 bytes at block size 4096 go out as 4096, 4096 and 1808.
    size_t n = static_cast<size_t>(std::min(left, block_));
    if (device->Write(p, n) < n) break;
    p += n;
    left -= static_cast<int32_t>(n);
  }
  device->Drain();
  device->Close();
  return true;
}
