// Long routines see the abort button within half a second and keep the
// progress bridge informed, even where one percent of their work takes
// minutes: inputs of a million samples whose neighbourhoods hold every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "lcg_noise.h"
#include "numlib/bridge.h"
#include "numlib/models/bds_test.h"
#include "numlib/models/correlation_integral.h"
#include "numlib/models/noise_reduction.h"
#include "numlib/models/pointwise_dimension.h"
#include "numlib/status.h"

namespace {

using Clock = std::chrono::steady_clock;

// A progress sink that answers "abort" from a given moment on and records
// when each update came.
struct TimedAbort {
  std::mutex lock;
  Clock::time_point abort_at;
  std::vector<Clock::time_point> updates;  // the first bar's opening, then every update
  std::atomic<int> begun{0}, ended{0};
};
TimedAbort* sink_state = nullptr;

class TimedAbortSink {
 public:
  explicit TimedAbortSink(Clock::time_point abort_at) {
    state_.abort_at = abort_at;
    sink_state = &state_;
    BridgeSink s;
    s.write = [](MessageKind, const char*) {};
    s.gauge_begin = [](int16_t) -> int16_t {
      std::lock_guard<std::mutex> g(sink_state->lock);
      if (sink_state->begun++ == 0) sink_state->updates.push_back(Clock::now());
      return 1;
    };
    s.gauge_update = [](int16_t, double) -> int16_t {
      std::lock_guard<std::mutex> g(sink_state->lock);
      const Clock::time_point now = Clock::now();
      sink_state->updates.push_back(now);
      return now >= sink_state->abort_at ? -1 : 0;
    };
    s.gauge_end = [](int16_t) { ++sink_state->ended; };
    previous_ = set_bridge_sink(&s);
  }
  ~TimedAbortSink() {
    set_bridge_sink(&previous_);
    sink_state = nullptr;
  }
  TimedAbort& state() { return state_; }

 private:
  TimedAbort state_;
  BridgeSink previous_;
};

struct LongRun {
  const char* name;
  int expected;                         // the routine's abort status
  std::function<int(std::vector<float>&)> run;
};

constexpr int32_t kN = 1000000;
std::vector<float> out_buffer(kN + 16);
int32_t pd2_count = kN;

const LongRun kRuns[] = {
    {"correlation integral", status::kAborted,
     [](std::vector<float>& x) {
       return correlation_integral(x.data(), kN, -0.5f, 0.5f, 1, 2, 1.0, 0, out_buffer.data(), 1.0);
     }},
    {"correlation dimension", status::kAborted,
     [](std::vector<float>& x) {
       return correlation_dimension(x.data(), kN, -0.5f, 0.5f, 1, 2, 3, 0.5, 1.0, out_buffer.data());
     }},
    {"pointwise correlation integral", status::kAborted,
     [](std::vector<float>& x) {
       return pointwise_correlation_integral(x.data(), kN, -0.5f, 0.5f, 1, 2, 1.0, out_buffer.data());
     }},
    {"pointwise dimension", status::kAborted,
     [](std::vector<float>& x) {
       pd2_count = kN;
       return pd2(x.data(), kN, 2, 4, 1, 1, &pd2_count, out_buffer.data());
     }},
    {"BDS test", status::kAborted,
     [](std::vector<float>& x) { return static_cast<int>(bds(x.data(), kN, 3, 2.0, out_buffer.data())); }},
    {"simple noise reduction", status::kAborted, [](std::vector<float>& x) { return lazy(x.data(), kN, 3, 1, 1.0f); }},
};

TEST(AbortLatency, LongRoutinesStopWithinHalfASecondOfTheAbort) {
  const std::vector<float> noise = lcg_noise(kN, 7u);
  for (const LongRun& c : kRuns) {
    SCOPED_TRACE(c.name);
    std::vector<float> x = noise;
    const Clock::time_point start = Clock::now();
    const Clock::time_point abort_at = start + std::chrono::milliseconds(400);
    TimedAbortSink sink(abort_at);
    // Without a timely abort these runs take minutes to hours: a watchdog
    // ends the program rather than let the test hang.
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
      while (!finished.load()) {
        if (Clock::now() > abort_at + std::chrono::seconds(10)) {
          std::fprintf(stderr, "%s: no stop 10 s after the abort\n", c.name);
          std::_Exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const int rc = c.run(x);
    const Clock::time_point stop = Clock::now();
    finished = true;
    watchdog.join();

    EXPECT_EQ(rc, c.expected);
    EXPECT_LT(std::chrono::duration<double>(stop - abort_at).count(), 0.5);
    EXPECT_EQ(sink.state().begun.load(), sink.state().ended.load());
    // From its bar's opening on, the bridge heard from the routine at least
    // every 0.1 s of work.
    std::vector<Clock::time_point> times = sink.state().updates;
    ASSERT_GT(times.size(), 1u);
    double widest = 0.0;
    for (size_t k = 1; k < times.size(); ++k)
      widest = std::max(widest, std::chrono::duration<double>(times[k] - times[k - 1]).count());
    EXPECT_LT(widest, 0.15);
  }
}

}  // namespace
