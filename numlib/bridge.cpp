/*
 * Passes library messages and progress calls to a replaceable set of callbacks, with standard
 * output and standard error as the default. A call copies the installed sink under the lock and
 * invokes the callback after releasing it, so a callback may itself send messages or install
 * another sink without a deadlock. Formatted messages are first expanded into a buffer and then
 * take the same path as plain ones.
 */
#include "numlib/bridge.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

void default_write(MessageKind kind, const char* text) {
  switch (kind) {
    case MessageKind::Error:
      std::fprintf(stderr, "Error : %s\n", text);
      break;
    case MessageKind::ErrorRaw:
      std::fprintf(stderr, "%s\n", text);
      break;
    case MessageKind::Message:
    case MessageKind::Report:
      // Printed as it is: unlike the error kinds, no line feed is added.
      std::fputs(text, stdout);
      break;
  }
}
int16_t default_gauge_begin(int16_t) { return 0; }
int16_t default_gauge_update(int16_t, double) { return 0; }
void default_gauge_end(int16_t) {}

// Sets all four callbacks, which lets the callers below invoke them without a null test.
BridgeSink default_sink() {
  BridgeSink s;
  s.write = default_write;
  s.gauge_begin = default_gauge_begin;
  s.gauge_update = default_gauge_update;
  s.gauge_end = default_gauge_end;
  return s;
}

std::mutex& sink_lock() {
  // A local static is created at first use, so messages sent during static initialization find a
  // ready mutex.
  static std::mutex m;
  return m;
}
// Returns a reference to shared state: hold sink_lock while using it, as snapshot and
// set_bridge_sink do.
BridgeSink& sink() {
  static BridgeSink s = default_sink();
  return s;
}

// Members left null in an installed sink fall back to the defaults.
BridgeSink complete(const BridgeSink& s) {
  BridgeSink d = default_sink();
  if (s.write) d.write = s.write;
  if (s.gauge_begin) d.gauge_begin = s.gauge_begin;
  if (s.gauge_update) d.gauge_update = s.gauge_update;
  if (s.gauge_end) d.gauge_end = s.gauge_end;
  return d;
}

BridgeSink snapshot() {
  std::lock_guard<std::mutex> g(sink_lock());
  return sink();
}

void write(MessageKind kind, const char* text) { snapshot().write(kind, text ? text : ""); }

void vwrite(MessageKind kind, const char* format, va_list args) {
  va_list copy;
  // The measuring pass consumes the list it is given, so it gets a copy and args stays fresh for
  // the second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return;
  // One extra byte takes the terminating null: "abc" measures 3 and needs 4.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  write(kind, buf.data());
}

}  // namespace

// The previous sink is returned by value, so a caller can keep it and pass its address later to
// restore it. Null reinstalls the defaults.
BridgeSink set_bridge_sink(const BridgeSink* s) {
  std::lock_guard<std::mutex> g(sink_lock());
  BridgeSink previous = sink();
  sink() = s ? complete(*s) : default_sink();
  return previous;
}

BridgeSink current_bridge_sink() { return snapshot(); }

void msg_error(const char* text) { write(MessageKind::Error, text); }
void msg_error_raw(const char* text) { write(MessageKind::ErrorRaw, text); }
void msg_output(const char* text) { write(MessageKind::Message, text); }
void msg_report(const char* text) { write(MessageKind::Report, text); }

#define HALVARIND_FORMATTED(name, kind)  \
  void name(const char* format, ...) {   \
    va_list args;                        \
    va_start(args, format);              \
    vwrite(kind, format, args);          \
    va_end(args);                        \
  }
HALVARIND_FORMATTED(msg_errorf, MessageKind::Error)
HALVARIND_FORMATTED(msg_outputf, MessageKind::Message)
HALVARIND_FORMATTED(msg_reportf, MessageKind::Report)
#undef HALVARIND_FORMATTED

int16_t gauge_begin(int16_t function_id) { return snapshot().gauge_begin(function_id); }
// The sink is looked up again at each gauge call, so a bar begun under one sink is updated through
// whichever is installed by then.
int16_t gauge_update(int16_t bar_id, double fraction) { return snapshot().gauge_update(bar_id, fraction); }
void gauge_end(int16_t bar_id) { snapshot().gauge_end(bar_id); }
