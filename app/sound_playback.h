// Plays one WAV image at a time in a thread of its own, so that the GUI
// goes on while a long sound plays; Stop ends it after the current block.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class CTovWavePlayer;

class CTovSoundPlayback {
 public:
  CTovSoundPlayback();
  ~CTovSoundPlayback();
  CTovSoundPlayback(const CTovSoundPlayback&) = delete;
  CTovSoundPlayback& operator=(const CTovSoundPlayback&) = delete;

  // Stops what plays, then plays the image (copied) on the device that the
  // settings choose. on_error gets the player's reason, in the playing thread.
  // false when the image cannot be taken.
  bool Start(const uint8_t* image, int32_t length, std::function<void(const std::string&)> on_error);
  // Ends the playback and waits for its thread.
  void Stop();
  bool Playing() const { return playing_.load(); }

 private:
  std::unique_ptr<CTovWavePlayer> player_;
  std::thread thread_;
  std::atomic<bool> playing_{false};
};
