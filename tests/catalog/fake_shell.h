// A fake of the application shell and signal bar for runner tests: a
// locked list of signals with use counts, the running-thread list and a
// window-request queue that the test drains.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "catalog/shell_services.h"
#include "signal/listed_signal.h"

class FakeShell : public CTovShellServices {
 public:
  // --- the signal bar ---
  CTovSignal* List(std::unique_ptr<CTovSignal> s) {
    std::lock_guard<std::mutex> g(lock_);
    bar_.push_back(std::move(s));
    return bar_.back().get();
  }
  // Selects the listed signals in this order.
  void Select(const std::vector<CTovSignal*>& chain) { selection_ = chain; }
  CTovSignal* GetSelectedChain() override {
    for (size_t i = 0; i < selection_.size(); ++i)
      selection_[i]->NextSelected = i + 1 < selection_.size() ? selection_[i + 1] : nullptr;
    return selection_.empty() ? nullptr : selection_[0];
  }
  void IncUse(int32_t serial) override {
    std::lock_guard<std::mutex> g(lock_);
    ++use_[serial];
  }
  void DecUse(int32_t serial) override {
    std::lock_guard<std::mutex> g(lock_);
    --use_[serial];
  }
  int UseCount(int32_t serial) {
    std::lock_guard<std::mutex> g(lock_);
    return use_[serial];
  }
  // What the signal bar's deletion answers: a used signal cannot go.
  bool CanDelete(int32_t serial) { return UseCount(serial) == 0; }
  int16_t AddSignal(CTovSignal* s, bool noIcon) override {
    std::lock_guard<std::mutex> g(lock_);
    if (refuse_all_ || !s->Validate()) return -1;
    bar_.emplace_back(s);
    no_icon_.push_back(noIcon);
    return static_cast<int16_t>(bar_.size() - 1);
  }
  void RefuseSignals() { refuse_all_ = true; }
  size_t BarSize() {
    std::lock_guard<std::mutex> g(lock_);
    return bar_.size();
  }
  CTovSignal* At(size_t i) {
    std::lock_guard<std::mutex> g(lock_);
    return bar_[i].get();
  }
  std::vector<bool> NoIconFlags() {
    std::lock_guard<std::mutex> g(lock_);
    return no_icon_;
  }
  void RedrawSignalBar() override { ++redraws; }

  // --- the frame ---
  void RegisterThread(const void* t) override {
    std::lock_guard<std::mutex> g(lock_);
    threads_.push_back(t);
    ++thread_count_;
  }
  void UnregisterThread(const void* t) override {
    std::lock_guard<std::mutex> g(lock_);
    if (t) {
      std::erase(threads_, t);
    } else {
      --thread_count_;
    }
    changed_.notify_all();
  }
  // Waits until every started thread has ended; false on a time-out.
  bool WaitForThreads() {
    std::unique_lock<std::mutex> g(lock_);
    return changed_.wait_for(g, std::chrono::seconds(20), [this] { return threads_.empty() && thread_count_ == 0; });
  }
  int RunningThreads() {
    std::lock_guard<std::mutex> g(lock_);
    return thread_count_;
  }
  void QueueWindowRequest(const CTovWindowRequest& r) override { requests.Push(r); }
  bool OpenResultWindow() const override { return open_result_window; }
  bool ShowFunctionCalls() const override { return show_function_calls; }

  bool open_result_window = false;
  bool show_function_calls = false;
  int redraws = 0;
  CTovWindowRequestQueue requests;

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<CTovSignal>> bar_;
  std::vector<bool> no_icon_;
  std::vector<CTovSignal*> selection_;
  std::map<int32_t, int> use_;
  std::vector<const void*> threads_;
  int thread_count_ = 0;
  bool refuse_all_ = false;
};
