// The progress bridges behind gauge_begin, gauge_update and gauge_end
// (numlib/bridge.h), the progress queue and the rows of the progress window.
//
// Worker code never touches the window: the bridges put requests into one
// queue under the progress lock, and the main thread carries them out in its
// idle processing (gauge_queue_drain), which changes the rows and tells the
// window through a CTovGaugeView. Without a view (batch and hidden modes, or
// before the window exists) the bridges do nothing: begin and update return 0.
//
// The queue holds at most 100 start and progress requests between two
// drains; end requests are never dropped, so a bar always closes.
// gauge_update queues only when the shown percentage changes and answers
// without the lock while no abort happened (taking it again a few times a
// second, to note that the computation is alive), so it may be called in a
// hot loop.
#pragma once

#include <cstdint>
#include <string>

// What the progress window does when its rows change. Called on the main
// thread (from gauge_queue_drain and gauge_abort_row) with the progress lock
// held: an implementation must not call back into the progress functions.
class CTovGaugeView {
 public:
  virtual ~CTovGaugeView() = default;
  virtual void ShowWindow(bool show) = 0;
  // Shows or hides the button and gauge of row 0..9.
  virtual void ShowRow(int row, bool show) = 0;
  // The button label of a row: the name of its function.
  virtual void SetLabel(int row, const std::string& label) = 0;
  // The gauge of a row, 0..100.
  virtual void SetGauge(int row, int value) = 0;
};

// The rows of the progress window: at most 10 bars at a time.
class CTovGaugeRows {
 public:
  static constexpr int kRows = 10;
  static constexpr uint16_t kFree = 65535;  // bar id of a free row

  // With 10 rows in use the bar gets no row.
  void AddRow(int16_t bar, int32_t function_id);
  // The row's value becomes trunc(fraction*100 + 0.5); returns its abort flag
  // (0 without such a row).
  int16_t SetValue(int16_t bar, double fraction);
  // Later rows move up with their bar, function, value and abort flag.
  void RemoveRow(int16_t bar);
  void SetAbort(int16_t row);
  int16_t GetAbort(int16_t bar) const;
  void Refresh();

  int16_t count() const { return count_; }
  int16_t value(int row) const { return values_[row]; }
  int16_t bar(int row) const { return static_cast<int16_t>(bars_[row]); }
  int32_t function(int row) const { return functions_[row]; }

  CTovGaugeView* view = nullptr;

 private:
  int16_t RowOf(int16_t bar) const;

  int16_t values_[kRows] = {};
  uint16_t bars_[kRows] = {kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree};
  int32_t functions_[kRows] = {};
  int16_t aborts_[kRows] = {};
  int16_t count_ = 0;
};

// Attaches the progress window (null detaches: the bridges then do nothing
// and the rows and queue are cleared). The application attaches its window
// outside batch mode.
void gauge_set_view(CTovGaugeView* view);

// The bridges' implementations (install_signal_bridges installs them).
int16_t gauge_begin_queued(int16_t function_id);
int16_t gauge_update_queued(int16_t bar, double fraction);
void gauge_end_queued(int16_t bar);

// Main thread: true when requests wait (no lock taken).
bool gauge_queue_pending();
// Main thread: carries out every waiting request in order and empties the queue.
void gauge_queue_drain();
// The abort button of a row (0..9) was pressed.
void gauge_abort_row(int16_t row);
// Every computation is to stop (the application closes): from now on every
// gauge_update answers -1, also for bars that have no row yet. Attaching a
// view (gauge_set_view) clears it.
void gauge_abort_all();
// Seconds since the computation of row 0..9 was last heard from (its start
// or an update, even one that left its percentage as it was), or -1 when
// the row is not in use. The window shows from it that a computation whose
// percentage stands still is working.
double gauge_row_silence(int16_t row);
// Rows in use (the window's close handler keeps the window open while > 0).
int16_t gauge_rows_in_use();
// A copy of the rows, for tests and the window's repaint.
CTovGaugeRows gauge_rows_snapshot();
