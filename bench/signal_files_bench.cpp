// Reading and writing one signal of 10^6 samples in each own and common format.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "signal/frame_services.h"
#include "signal/listed_signal.h"

namespace {

// Times SaveSignal and LoadSignal on a generated signal of a million samples per channel. Write
// and Read take the file extension from the registration and the channel count from range(0), so a
// format is chosen purely through the path. Both swap in silent frame services for the run and put
// the old ones back at the end. Read first has to save the file it will load.
constexpr int32_t kSamples = 1000000;

std::string TempName(const char* ext) {
  // The process id keeps two runs at the same time from writing to each other's file.
  return "/tmp/halvarind-bench-" + std::to_string(::getpid()) + ext;
}

void MakeSignal(CTovSignal& s, int16_t channels) {
  std::vector<float*> arrays;
  for (int16_t k = 0; k < channels; ++k) {
    float* a = new float[kSamples + 2]();
    // Channel k is shifted by k radians, so no two channels hold the same data.
    for (int32_t i = 0; i < kSamples; ++i) a[i] = static_cast<float>(std::sin(0.001 * i + k) * 1000.0);
    arrays.push_back(a);
  }
  s.SetMultiData(arrays.data(), kSamples, channels);
  s.Scale = 1.0f / 44100;
  s.Validate();
}

struct Quiet : CTovFrameServices {
  void ErrorWindow(const std::string&) override {}
};

void Write(benchmark::State& state, const char* ext) {
  Quiet quiet;
  // The previous services must be restored before returning, because quiet lives on this
  // function's stack.
  CTovFrameServices* old = set_frame_services(&quiet);
  CTovSignal s;
  MakeSignal(s, static_cast<int16_t>(state.range(0)));
  std::string path = TempName(ext);
  for (auto _ : state) benchmark::DoNotOptimize(s.SaveSignal(path));
  // Counts samples over all channels: 4 channels give 4,000,000 items per iteration.
  state.SetItemsProcessed(state.iterations() * kSamples * state.range(0));
  std::remove(path.c_str());
  set_frame_services(old);
}

void Read(benchmark::State& state, const char* ext) {
  Quiet quiet;
  CTovFrameServices* old = set_frame_services(&quiet);
  std::string path = TempName(ext);
  {
    // The inner block destroys the source signal before timing starts; only the file is left for
    // the loop.
    CTovSignal s;
    MakeSignal(s, static_cast<int16_t>(state.range(0)));
    s.SaveSignal(path);
  }
  for (auto _ : state) {
    // A fresh signal for each pass, so its construction and destruction are part of the measured
    // time.
    CTovSignal back;
    benchmark::DoNotOptimize(back.LoadSignal(path));
  }
  state.SetItemsProcessed(state.iterations() * kSamples * state.range(0));
  std::remove(path.c_str());
  set_frame_services(old);
}

}  // namespace

BENCHMARK_CAPTURE(Write, hvb, ".hvb")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, hvb, ".hvb")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, hva, ".hva")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, hva, ".hva")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, ascii, ".txt")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, ascii, ".txt")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, wav, ".wav")->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, wav, ".wav")->Arg(2)->Unit(benchmark::kMillisecond);
