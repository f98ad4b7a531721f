/*
 * Sends PCM bytes either to a plain file or to the system's playback device, behind one interface.
 * The function at the end picks the backend; the caller then opens it, writes blocks, drains and
 * closes. The handle member doubles as the open flag, so a write or drain without an open handle
 * gives 0 or false. A build without ALSA gets an output whose open fails with a reason.
 */
#include "signal/sound_device.h"
#include "numlib/fd_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "signal/frame_services.h"

#ifdef HALVARIND_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

// ---------------------------------------------------------------- file sink

bool CTovFileSound::Open(CTovSampleFormat, int, int) {
  Close();
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_ < 0) error_ = "cannot open the sound file " + path_ + ": " + std::strerror(errno);
  return fd_ >= 0;
}

size_t CTovFileSound::Write(const uint8_t* data, size_t n) {
  return fd_ >= 0 ? write_fully(fd_, data, n) : 0;
}

bool CTovFileSound::Drain() { return fd_ >= 0 && ::fsync(fd_) == 0; }

// Resetting the handle makes a second call do nothing, which matters because both Open and the
// destructor call this.
void CTovFileSound::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// ---------------------------------------------------------------- ALSA

CTovAlsaSound::CTovAlsaSound() = default;
CTovAlsaSound::~CTovAlsaSound() { Close(); }

#ifdef HALVARIND_HAVE_ALSA

namespace {
// ALSA's own messages would go to standard error; the reason is in error().
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

bool CTovAlsaSound::Open(CTovSampleFormat format, int channels, int rate) {
  Close();
  snd_lib_error_set_handler(QuietAlsa);
  snd_pcm_t* pcm = nullptr;
  int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
  if (rc < 0) {
    error_ = std::string("no sound device: ") + snd_strerror(rc);
    return false;
  }
  snd_pcm_format_t f = format == CTovSampleFormat::kU8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  // The 1 lets ALSA resample when the device lacks the rate; 500000 is the wanted latency in
  // microseconds, half a second.
  rc = snd_pcm_set_params(pcm, f, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(channels),
                          static_cast<unsigned>(rate), 1, 500000);
  if (rc < 0) {
    error_ = std::string("the sound device refuses the format: ") + snd_strerror(rc);
    snd_pcm_close(pcm);
    return false;
  }
  // A frame is one sample for each channel: 16-bit stereo takes 2 * 2 = 4 bytes. A period of 256
  // such frames gives 1024 bytes, which the limits below raise to 4096.
  frame_bytes_ = channels * (format == CTovSampleFormat::kU8 ? 1 : 2);
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (snd_pcm_get_params(pcm, &buffer, &period) == 0 && period > 0)
    block_ = static_cast<int>(period) * frame_bytes_;
  // Blocks between 4096 and 65536 bytes, whatever the period is.
  if (block_ < 4096) block_ = 4096;
  if (block_ > 65536) block_ = 65536;
  pcm_ = pcm;
  return true;
}

// Only whole frames go out: 4098 bytes with 4-byte frames send 1024 frames and return 4096.
size_t CTovAlsaSound::Write(const uint8_t* data, size_t n) {
  if (!pcm_) return 0;
  snd_pcm_t* pcm = static_cast<snd_pcm_t*>(pcm_);
  size_t frames = n / static_cast<size_t>(frame_bytes_), done = 0;
  while (done < frames) {
    snd_pcm_sframes_t k = snd_pcm_writei(pcm, data + done * static_cast<size_t>(frame_bytes_), frames - done);
    // A successful recovery, as after an underrun, counts as 0 frames, so the loop offers the same
    // data again; a failed one ends the loop with the count reached so far.
    if (k < 0) k = snd_pcm_recover(pcm, static_cast<int>(k), 1) == 0 ? 0 : k;
    if (k < 0) break;
    done += static_cast<size_t>(k);
  }
  return done * static_cast<size_t>(frame_bytes_);
}

bool CTovAlsaSound::Drain() { return pcm_ && snd_pcm_drain(static_cast<snd_pcm_t*>(pcm_)) == 0; }

void CTovAlsaSound::Close() {
  if (pcm_) snd_pcm_close(static_cast<snd_pcm_t*>(pcm_));
  pcm_ = nullptr;
}

#else

bool CTovAlsaSound::Open(CTovSampleFormat, int, int) {
  error_ = "no sound device: built without ALSA";
  return false;
}
size_t CTovAlsaSound::Write(const uint8_t*, size_t) { return 0; }
bool CTovAlsaSound::Drain() { return false; }
void CTovAlsaSound::Close() {}

#endif

std::unique_ptr<CTovSoundDevice> open_sound_device() {
  std::string file = frame_services().Settings().sound_file;
  // The environment is asked only when the setting is empty, so the setting wins.
  if (file.empty())
    if (const char* env = std::getenv("HALVARIND_SOUND_FILE")) file = env;
  if (!file.empty()) return std::make_unique<CTovFileSound>(file);
  return std::make_unique<CTovAlsaSound>();
}
