#include "numlib/progress_gate.h"

#include "numlib/bridge.h"

namespace {
thread_local ProgressGate* innermost = nullptr;

// The clock is read about every kReadTarget of work: often enough that the
// poll interval is met, rarely enough that reading it costs nothing.
constexpr std::chrono::microseconds kReadTarget{500};
constexpr int32_t kMaxStride = 256;
}  // namespace

ProgressGate::ProgressGate(int16_t function_id, double step, bool shown)
    : step_(step), read_(Clock::now()), forwarded_(read_), outer_(innermost) {
  if (shown) {
    bar_ = gauge_begin(function_id);
    open_ = true;
  }
  innermost = this;
}

ProgressGate::~ProgressGate() {
  close();
  // Gates are locals of nested calls, so the innermost one is this one.
  if (innermost == this) innermost = outer_;
}

ProgressGate* ProgressGate::current() { return innermost; }

bool ProgressGate::force(double fraction) {
  if (fraction > fraction_) fraction_ = fraction;
  last_ = fraction;
  if (open_ && !aborted_) {
    if (gauge_update(bar_, fraction) == -1) aborted_ = true;
    forwarded_ = Clock::now();
  }
  return !aborted_;
}

bool ProgressGate::check_clock(bool adapt) {
  const Clock::time_point now = Clock::now();
  if (adapt) {
    // Ticks that were quick read the clock more rarely, slow ones more often.
    const auto spent = now - read_;
    if (spent < kReadTarget / 2) {
      if (stride_ < kMaxStride) stride_ *= 2;
    } else if (spent > kReadTarget * 2) {
      stride_ = stride_ > 1 ? stride_ / 2 : 1;
      if (spent > kPollInterval / 4) stride_ = 1;
    }
    countdown_ = stride_;
  }
  read_ = now;
  if (aborted_) return false;
  if (open_ && now - forwarded_ >= kPollInterval) return force(fraction_);
  return true;
}

void ProgressGate::close() {
  if (open_) gauge_end(bar_);
  open_ = false;
}
