// Window requests: what worker threads ask the main thread to open or
// refresh. Worker threads create no window; they push requests into one
// first-in-first-out queue that the main thread drains in its idle
// processing (the application shell owns the queue and carries the requests
// out; tests drain it themselves).
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct CTovWindowRequest {
  enum Kind : int16_t {
    kSignalWindow = 0,    // a signal window on the listed signals
    kMultipleWindow = 1,  // a multiple-signals window
    kScrollWindow = 2,    // a scroll window
    kRelayout = 4,        // re-lay out the frame
    kRefreshBar = 5,      // refresh the signal bar and build the missing icons
  };
  static constexpr int kMaxSignals = 15;

  int16_t kind = kRefreshBar;
  int16_t count = -1;  // number of serials used; -1 for kinds 4 and 5
  std::array<int32_t, kMaxSignals> serials{};
  wxString options;  // a null text is stored as the empty text

  static CTovWindowRequest Refresh() { return CTovWindowRequest{}; }
  static CTovWindowRequest OpenSignal(int32_t serial) {
    CTovWindowRequest r;
    r.kind = kSignalWindow;
    r.count = 1;
    r.serials[0] = serial;
    return r;
  }
};

// A thread-safe FIFO of window requests. At most kLimit requests wait; a
// further one is dropped (Push answers false), except a refresh of the
// signal bar, which is always kept so the icons of new signals get built.
class CTovWindowRequestQueue {
 public:
  static constexpr size_t kLimit = 50;

  bool Push(const CTovWindowRequest& r) {
    std::lock_guard<std::mutex> g(lock_);
    if (queue_.size() >= kLimit && r.kind != CTovWindowRequest::kRefreshBar) return false;
    CTovWindowRequest copy = r;
    copy.options = wxString(r.options.c_str());  // no buffer shared across threads
    queue_.push_back(std::move(copy));
    return true;
  }
  // Takes every waiting request, oldest first (main thread).
  std::vector<CTovWindowRequest> TakeAll() {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<CTovWindowRequest> out(queue_.begin(), queue_.end());
    queue_.clear();
    return out;
  }
  size_t Pending() const {
    std::lock_guard<std::mutex> g(lock_);
    return queue_.size();
  }

 private:
  mutable std::mutex lock_;
  std::deque<CTovWindowRequest> queue_;
};
