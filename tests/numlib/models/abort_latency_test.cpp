// Long routines see the abort button within half a second and keep the
// progress bridge informed, even where one percent of their work takes
// minutes: inputs of a million samples whose neighbourhoods hold every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// Work is counted in the working thread's processor time, so a loaded
// machine that takes the processor away does not count against a routine.
double thread_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The sanitizers slow the code between two looks at the clock unevenly.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kSlack = 2.0;
#else
constexpr double kSlack = 1.0;
#endif

// A progress sink that answers "abort" from a given moment on and records
// when each update came.
struct TimedAbort {
  std::mutex lock;
  Clock::time_point abort_at;
  std::vector<double> updates;  // work time of the first bar's opening, then of every update
  double first_abort = -1;      // work time of the first "abort" answer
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
      if (sink_state->begun++ == 0) sink_state->updates.push_back(thread_seconds());
      return 1;
    };
    s.gauge_update = [](int16_t, double) -> int16_t {
      std::lock_guard<std::mutex> g(sink_state->lock);
      sink_state->updates.push_back(thread_seconds());
      if (Clock::now() < sink_state->abort_at) return 0;
      if (sink_state->first_abort < 0) sink_state->first_abort = sink_state->updates.back();
      return -1;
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
    const double stop = thread_seconds();
    finished = true;
    watchdog.join();

    EXPECT_EQ(rc, c.expected);
    ASSERT_GE(sink.state().first_abort, 0.0);
    EXPECT_LT(stop - sink.state().first_abort, 0.5 * kSlack);
    EXPECT_EQ(sink.state().begun.load(), sink.state().ended.load());
    // From its bar's opening on, the bridge heard from the routine at least
    // every 0.1 s of work.
    const std::vector<double> times = sink.state().updates;
    ASSERT_GT(times.size(), 1u);
    double widest = 0.0;
    for (size_t k = 1; k < times.size(); ++k) widest = std::max(widest, times[k] - times[k - 1]);
    EXPECT_LT(widest, 0.15 * kSlack);
  }
}

}  // namespace
