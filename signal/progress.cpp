/*
 * Carries progress from computing threads to the rows of a window. Begin, update and end append
 * requests to one queue in a single shared ProgressState, and gauge_queue_drain replays them in
 * order on the rows, which pass the changes to the view. Abort flags travel the other way: they
 * are set on the rows and answered by the next update. A generation counter, raised with changes
 * that may alter an answer, lets a thread reuse its last answer without taking the lock.
 */
#include "signal/progress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "signal/catalog_services.h"

// ---------------------------------------------------------------- rows

int16_t CTovGaugeRows::RowOf(int16_t bar) const {
  // Ids are stored unsigned, but callers hold them as int16_t; the cast makes both agree, so bar
  // -2 finds the row stored as 65534.
  for (int16_t i = 0; i < count_; ++i)
    if (bars_[i] == static_cast<uint16_t>(bar)) return i;
  return -1;
}

void CTovGaugeRows::AddRow(int16_t bar, int32_t function_id) {
  if (count_ >= kRows) return;
  if (count_ == 0 && view) view->ShowWindow(true);
  int i = count_;
  bars_[i] = static_cast<uint16_t>(bar);
  values_[i] = 0;
  functions_[i] = function_id;
  aborts_[i] = 0;
  if (view) {
    view->SetLabel(i, function_name(function_id));
    view->ShowRow(i, true);
  }
  // The count must grow before Refresh, which walks only the rows below it; otherwise the new
  // row's gauge would keep an old value.
  ++count_;
  Refresh();
}

int16_t CTovGaugeRows::SetValue(int16_t bar, double fraction) {
  int16_t i = RowOf(bar);
  if (i < 0) return 0;
  // Rounds to whole percent: 0.346 gives 34.6, plus 0.5 is 35.1, truncated to 35.
  double percent = std::trunc(std::clamp(fraction, 0.0, 1.0) * 100.0 + 0.5);
  values_[i] = static_cast<int16_t>(percent);
  Refresh();
  return aborts_[i];
}

void CTovGaugeRows::RemoveRow(int16_t bar) {
  if (count_ == 0) {
    if (view) view->ShowWindow(false);
    return;
  }
  int16_t i = RowOf(bar);
  if (i < 0) return;
  // Closes the gap so that the used rows stay 0..count_-1: removing row 1 of three copies row 2
  // into it, then frees and hides row 2. The gauges follow in Refresh.
  for (int k = i; k + 1 < count_; ++k) {
    bars_[k] = bars_[k + 1];
    functions_[k] = functions_[k + 1];
    values_[k] = values_[k + 1];
    aborts_[k] = aborts_[k + 1];
    if (view) view->SetLabel(k, function_name(functions_[k]));
  }
  --count_;
  bars_[count_] = kFree;
  aborts_[count_] = 0;
  if (view) view->ShowRow(count_, false);
  if (count_ > 0) Refresh();
  else if (view) view->ShowWindow(false);
}

void CTovGaugeRows::SetAbort(int16_t row) {
  if (row >= 0 && row < count_) aborts_[row] = -1;
}

int16_t CTovGaugeRows::GetAbort(int16_t bar) const {
  int16_t i = RowOf(bar);
  return i < 0 ? 0 : aborts_[i];
}

void CTovGaugeRows::Refresh() {
  if (!view) return;
  for (int i = 0; i < count_; ++i) view->SetGauge(i, values_[i]);
}

// ---------------------------------------------------------------- queue

namespace {

enum RequestKind : int16_t { kStart = 0, kProgress = 1, kEnd = 2 };

struct Request {
  int16_t kind;
  int16_t bar;
  int32_t function;
  double value;
};

constexpr size_t kQueueLimit = 100;  // start and progress requests between drains

// The lock guards the plain members. The atomics are also read without it, which lets the bridges
// leave early and gauge_queue_pending poll cheaply.
struct ProgressState {
  std::mutex lock;
  std::vector<Request> queue;
  size_t limited = 0;               // start and progress requests waiting
  std::atomic<size_t> pending{0};
  uint16_t next_bar = 0;
  CTovGaugeRows rows;
  std::map<int16_t, int> last_percent;  // per open bar: the percentage last queued
  std::map<int16_t, std::chrono::steady_clock::time_point> heard;  // per open bar: its last call
  std::atomic<CTovGaugeView*> view{nullptr};
  std::atomic<uint32_t> generation{0};  // grows whenever an answer of update may change
  std::atomic<bool> abort_all{false};
};

ProgressState& state() {
  static ProgressState s;
  return s;
}

int Percent(double fraction) { return static_cast<int>(std::trunc(std::clamp(fraction, 0.0, 1.0) * 100.0 + 0.5)); }

// The last answer of gauge_update in this thread, reused while nothing
// changed and for at most kHeardEvery.
constexpr auto kHeardEvery = std::chrono::milliseconds(200);
// An answer counts only for the same bar, percentage and generation. The initial bar -1 is id
// 65535, which gauge_begin_queued does not hand out, so a fresh cache matches no open bar.
struct UpdateCache {
  int16_t bar = -1;
  int percent = -1;
  uint32_t generation = 0;
  int16_t answer = 0;
  std::chrono::steady_clock::time_point at;
};
thread_local UpdateCache update_cache;

}  // namespace

void gauge_set_view(CTovGaugeView* view) {
  ProgressState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // Fresh rows drop the old view without calling it. next_bar is not reset, so a computation begun
  // under the former view does not at once share its id with a new one.
  s.rows = CTovGaugeRows();
  s.rows.view = view;
  s.queue.clear();
  s.limited = 0;
  s.pending = 0;
  s.last_percent.clear();
  s.heard.clear();
  s.view = view;
  s.abort_all = false;
  ++s.generation;
}

int16_t gauge_begin_queued(int16_t function_id) {
  ProgressState& s = state();
  if (!s.view.load()) return 0;
  std::lock_guard<std::mutex> g(s.lock);
  int16_t bar = static_cast<int16_t>(s.next_bar);
  // Ids cycle through 0..65534; 65535 marks a free row.
  s.next_bar = static_cast<uint16_t>(s.next_bar + 1 == CTovGaugeRows::kFree ? 0 : s.next_bar + 1);
  s.heard[bar] = std::chrono::steady_clock::now();
  // With a full queue the start is dropped but the id is still returned: the computation runs on
  // without a row, and its later requests find none to change.
  if (s.limited < kQueueLimit) {
    s.queue.push_back({kStart, bar, function_id, 0.0});
    ++s.limited;
    s.pending = s.queue.size();
  }
  return bar;
}

int16_t gauge_update_queued(int16_t bar, double fraction) {
  ProgressState& s = state();
  if (!s.view.load()) return 0;
  if (s.abort_all.load()) return -1;
  int percent = Percent(fraction);
  UpdateCache& c = update_cache;
  uint32_t gen = s.generation.load();
  const auto now = std::chrono::steady_clock::now();
  // A hit takes no lock and leaves heard as it is. The time limit forces a miss now and then, so
  // that a computation standing at one percentage still renews its entry.
  if (c.bar == bar && c.percent == percent && c.generation == gen && now - c.at < kHeardEvery) return c.answer;
  std::lock_guard<std::mutex> g(s.lock);
  s.heard[bar] = now;
  auto it = s.last_percent.find(bar);
  // last_percent changes only when the request is really queued, so a percentage turned away by a
  // full queue is offered again by a later update.
  if ((it == s.last_percent.end() || it->second != percent) && s.limited < kQueueLimit) {
    s.queue.push_back({kProgress, bar, 0, fraction});
    ++s.limited;
    s.pending = s.queue.size();
    s.last_percent[bar] = percent;
  }
  // The generation is read again under the lock, under which it is also raised, so it belongs to
  // the abort flag stored beside it.
  c = {bar, percent, s.generation.load(), s.rows.GetAbort(bar), now};
  return c.answer;
}

void gauge_end_queued(int16_t bar) {
  ProgressState& s = state();
  if (!s.view.load()) return;
  std::lock_guard<std::mutex> g(s.lock);
  // End requests are not counted in limited either, so they take no room from starts and progress.
  s.queue.push_back({kEnd, bar, 0, 0.0});  // never dropped: the row must go
  s.pending = s.queue.size();
  s.last_percent.erase(bar);
  s.heard.erase(bar);
  ++s.generation;
}

bool gauge_queue_pending() { return state().pending.load() > 0; }

void gauge_queue_drain() {
  ProgressState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  for (const Request& r : s.queue) {
    switch (r.kind) {
      case kStart: s.rows.AddRow(r.bar, r.function); break;
      case kProgress: s.rows.SetValue(r.bar, r.value); break;
      case kEnd: s.rows.RemoveRow(r.bar); break;
    }
  }
  s.queue.clear();
  s.limited = 0;
  s.pending = 0;
  // Added and removed rows can change what GetAbort answers, so cached answers must lapse.
  ++s.generation;
}

void gauge_abort_row(int16_t row) {
  ProgressState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.rows.SetAbort(row);
  ++s.generation;
}

void gauge_abort_all() {
  ProgressState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.abort_all = true;
  for (int16_t row = 0; row < s.rows.count(); ++row) s.rows.SetAbort(row);
  ++s.generation;
}

double gauge_row_silence(int16_t row) {
  ProgressState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (row < 0 || row >= s.rows.count()) return -1.0;
  const auto it = s.heard.find(s.rows.bar(row));
  // A bar that has ended keeps its row until the next drain, while its entry in heard is already
  // gone.
  if (it == s.heard.end()) return -1.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - it->second).count();
}

int16_t gauge_rows_in_use() {
  ProgressState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.rows.count();
}

CTovGaugeRows gauge_rows_snapshot() {
  ProgressState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  CTovGaugeRows copy = s.rows;
  // Without the view, work on the copy cannot reach the window from outside the lock.
  copy.view = nullptr;
  return copy;
}
