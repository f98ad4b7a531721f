// A bridge sink for tests: records every text by kind and answers the progress
// bridges from a script (abort after a number of updates). Installing it is
// scoped: the previous sink comes back when the recorder goes.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "numlib/bridge.h"

// The sink's callbacks capture nothing and find the recorder through one static pointer, so only
// one recorder may be alive at a time. A test creates it before the call it watches and reads the
// results while it is still in scope.
class RecordingBridge {
 public:
  RecordingBridge() {
    // Set before the sink is installed, because a callback may arrive as soon as it is.
    instance() = this;
    BridgeSink s;
    s.write = [](MessageKind k, const char* t) { instance()->Record(k, t); };
    s.gauge_begin = [](int16_t id) { return instance()->Begin(id); };
    s.gauge_update = [](int16_t bar, double f) { return instance()->Update(bar, f); };
    s.gauge_end = [](int16_t bar) { instance()->End(bar); };
    previous_ = set_bridge_sink(&s);
  }
  ~RecordingBridge() {
    // The previous sink returns before the pointer is cleared; in the other order a callback could
    // reach a null recorder.
    set_bridge_sink(&previous_);
    instance() = nullptr;
  }
  // A copy would restore the sink and clear the pointer a second time when destroyed.
  RecordingBridge(const RecordingBridge&) = delete;
  RecordingBridge& operator=(const RecordingBridge&) = delete;

  // Makes gauge_update return -1 from its n-th call on (1-based); 0 never aborts.
  void AbortAfterUpdates(int n) {
    std::lock_guard<std::mutex> g(lock_);
    abort_after_ = n;
  }

  std::string errors() const { return Joined(MessageKind::Error); }
  std::string raw_errors() const { return Joined(MessageKind::ErrorRaw); }
  std::string messages() const { return Joined(MessageKind::Message); }
  std::string reports() const { return Joined(MessageKind::Report); }
  // Returns copies made under the lock, so the caller can use them while recording goes on.
  std::vector<std::string> texts(MessageKind k) const {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
      if (e.kind == k) out.push_back(e.text);
    return out;
  }

  std::vector<int> begun() const { std::lock_guard<std::mutex> g(lock_); return begun_; }
  std::vector<double> fractions() const { std::lock_guard<std::mutex> g(lock_); return fractions_; }
  int ended() const { std::lock_guard<std::mutex> g(lock_); return ended_; }

 private:
  struct Entry {
    MessageKind kind;
    std::string text;
  };
  static RecordingBridge*& instance() {
    static RecordingBridge* p = nullptr;
    return p;
  }
  void Record(MessageKind k, const char* t) {
    std::lock_guard<std::mutex> g(lock_);
    entries_.push_back({k, t});
  }
  int16_t Begin(int16_t id) {
    std::lock_guard<std::mutex> g(lock_);
    begun_.push_back(id);
    // Handles count from 0: the first bar begun gets 0, the second 1.
    return static_cast<int16_t>(begun_.size() - 1);
  }
  int16_t Update(int16_t, double f) {
    std::lock_guard<std::mutex> g(lock_);
    fractions_.push_back(f);
    // The current call is already counted, so with abort_after_ = 1 the very first update returns
    // -1, and so does each later one.
    return (abort_after_ > 0 && static_cast<int>(fractions_.size()) >= abort_after_) ? -1 : 0;
  }
  void End(int16_t) {
    std::lock_guard<std::mutex> g(lock_);
    ++ended_;
  }
  // Takes no lock itself: texts() does, and a std::mutex must not be locked twice by the same
  // thread.
  std::string Joined(MessageKind k) const {
    std::string s;
    for (const auto& t : texts(k)) s += t;
    return s;
  }

  // Mutable so that the const getters can lock it.
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
  std::vector<int> begun_;
  std::vector<double> fractions_;
  int ended_ = 0;
  int abort_after_ = 0;
  BridgeSink previous_;
};
