// The bridges through which numerical code reports to the user.
//
// Texts go to the Error, Message or Report window; progress goes to the
// progress window. The numerical libraries call only these functions and never
// know which window, log file or thread stands behind them: the signal store
// installs the real sink at start-up, tests install a recording one, and
// without a sink errors go to standard error and messages to standard output.
#pragma once

#include <cstdint>

// Output kinds, numbered as the main frame's thread-safe writer numbers them.
enum class MessageKind : int {
  Error = 0,     // Error window, "Error : " prefix, line feed added
  Message = 1,   // Message window, text unchanged
  Report = 2,    // Report window, text unchanged
  ErrorRaw = 3,  // Error window, no prefix, line feed added
};

// What stands behind the bridges. Every member may be called from any thread.
struct BridgeSink {
  void (*write)(MessageKind kind, const char* text) = nullptr;
  int16_t (*gauge_begin)(int16_t function_id) = nullptr;
  int16_t (*gauge_update)(int16_t bar_id, double fraction) = nullptr;
  void (*gauge_end)(int16_t bar_id) = nullptr;
};

// Installs a sink (copied); nullptr restores the default. Returns the previous one.
BridgeSink set_bridge_sink(const BridgeSink* sink);
BridgeSink current_bridge_sink();

// The four message bridges; a null text counts as empty.
void msg_error(const char* text);
void msg_error_raw(const char* text);
void msg_output(const char* text);
void msg_report(const char* text);

// printf-style forms; the formatted text is passed on unchanged.
void msg_errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void msg_outputf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void msg_reportf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Progress: gauge_begin opens a bar for a catalogue function and returns its
// id; gauge_update reports the fraction done (0 to 1) and returns -1 once the
// user asked to abort, else 0; gauge_end closes the bar. Without a progress
// window (batch and hidden modes) begin and update return 0.
int16_t gauge_begin(int16_t function_id);
int16_t gauge_update(int16_t bar_id, double fraction);
void gauge_end(int16_t bar_id);
