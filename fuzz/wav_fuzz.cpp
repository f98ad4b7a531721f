// Feeds arbitrary bytes to the WAV reader; what reads is written again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/pcm.h"
#include "signal/wav_handler.h"
#include "signal/wave_player.h"

namespace {
struct Quiet : CTovFrameServices {
  void ErrorWindow(const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Quiet quiet;
  set_frame_services(&quiet);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CTovSignal sig;
  int16_t status = CTovWavHandler::ReadStream(in, sig);
  CTovWavePlayer player(static_cast<int32_t>(size), data);  // the image checks run on any bytes
  if ((status != 0 && status != -4) || !sig.Validate()) return 0;
  CTovPcm pcm;
  make_pcm(sig, pcm);
  return 0;
}
