// The progress of one long computation, with an abort check that is bounded in
// time rather than in progress.
//
// A routine opens a gate with its function ID, reports the fraction done with
// update() as often as it likes and, inside long inner loops, calls tick().
// The gate forwards a fraction to gauge_update when it grew by at least `step`
// and, whatever the fraction did, whenever kPollInterval of work passed since
// the last forward, so an abort is seen within that time even when one step of
// progress takes hours. The clock is read only every so many calls; that
// stride adapts to how long the calls take, so a hot loop pays a decrement and
// a loop of slow steps still reads the clock on every call.
//
// While a gate is open it is the calling thread's current gate (gates nest):
// shared search code reaches it through current() and ticks it, so routines
// built on those searches get the check in their inner loops for free.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

class ProgressGate {
 public:
  static constexpr std::chrono::milliseconds kPollInterval{50};

  // Opens a bar under function_id; with shown false no bar is opened and the
  // gate only keeps its abort flag (always clear).
  explicit ProgressGate(int16_t function_id, double step = 0.01, bool shown = true);
  ~ProgressGate();
  ProgressGate(const ProgressGate&) = delete;
  ProgressGate& operator=(const ProgressGate&) = delete;

  // The fraction done (0 to 1); false once the user asked to abort.
  bool update(double fraction) {
    if (fraction > fraction_) fraction_ = fraction;
    if (fraction - last_ >= step_) return force(fraction);
    return tick();
  }
  // Forwards the fraction now.
  bool force(double fraction);
  // One unit of work of an inner loop; false once the user asked to abort.
  bool tick() {
    if (--countdown_ > 0) return !aborted_;
    return check_clock(true);
  }
  // After a step of work that took long (a sort, a factorisation): reads the
  // clock now; false once the user asked to abort.
  bool poll() { return check_clock(false); }
  // n units of work at once, for loops that count their units themselves.
  bool ticks(int32_t n) {
    countdown_ -= n;
    if (countdown_ > 0) return !aborted_;
    return check_clock(true);
  }
  bool aborted() const { return aborted_; }
  // Closes the bar (once; the destructor closes it otherwise).
  void close();

  // The innermost open gate of the calling thread, or null.
  static ProgressGate* current();

 private:
  bool check_clock(bool adapt);

  using Clock = std::chrono::steady_clock;
  int16_t bar_ = 0;
  bool open_ = false;
  bool aborted_ = false;
  double step_;
  double last_ = 0.0;      // the fraction last forwarded
  double fraction_ = 0.0;  // the largest fraction reported
  int32_t countdown_ = 1;  // calls left until the clock is read
  int32_t stride_ = 1;     // calls between two clock reads
  Clock::time_point read_;       // last clock read
  Clock::time_point forwarded_;  // last forward
  ProgressGate* outer_;
};

// Sorts [first, last) by less in blocks and merges of bounded size, polling
// the gate between them, so that sorting a long array stays abortable; false
// once the user asked to abort (the range is then partly sorted).
template <class It, class Less>
bool sort_polling(It first, It last, Less less, ProgressGate& gate) {
  constexpr std::ptrdiff_t kBlock = 1 << 15;
  const std::ptrdiff_t n = last - first;
  for (std::ptrdiff_t b = 0; b < n; b += kBlock) {
    std::sort(first + b, first + std::min(n, b + kBlock), less);
    if (!gate.poll()) return false;
  }
  for (std::ptrdiff_t width = kBlock; width < n; width *= 2)
    for (std::ptrdiff_t b = 0; b + width < n; b += 2 * width) {
      std::inplace_merge(first + b, first + b + width, first + std::min(n, b + 2 * width), less);
      if (!gate.poll()) return false;
    }
  return true;
}
