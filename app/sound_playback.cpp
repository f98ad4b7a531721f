/*
 * Runs one CTovWavePlayer in a worker thread. The thread holds a plain pointer to the player,
 * which stays valid because Stop joins the thread before freeing the player. Start calls Stop
 * first, so two playbacks never overlap.
 */
#include "app/sound_playback.h"

#include <chrono>

#include "signal/wave_player.h"

CTovSoundPlayback::CTovSoundPlayback() = default;

CTovSoundPlayback::~CTovSoundPlayback() { Stop(); }

bool CTovSoundPlayback::Start(const uint8_t* image, int32_t length,
                              std::function<void(const std::string&)> on_error) {
  Stop();
  auto player = std::make_unique<CTovWavePlayer>();
  if (!player->SetImage(length, image)) return false;
  player_ = std::move(player);
  // Set before the thread exists, so that Stop cannot take a playback just begun for an ended one.
  playing_ = true;
  CTovWavePlayer* p = player_.get();
  thread_ = std::thread([this, p, on_error = std::move(on_error)] {
    if (!p->Play() && on_error) on_error(p->error());
    playing_ = false;
  });
  return true;
}

void CTovSoundPlayback::Stop() {
  // The player clears its stop request when it starts: ask until it ended.
  while (player_ && playing_.load()) {
    player_->Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (thread_.joinable()) thread_.join();
  player_.reset();
  playing_ = false;
}
