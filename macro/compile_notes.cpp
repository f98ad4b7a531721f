/*
 * Keeps a compile's heading in a per-thread slot that each written text empties first, so the
 * heading precedes the first text and appears once.
 */
#include "macro/compile_notes.h"

#include "numlib/bridge.h"
#include "signal/frame_services.h"

namespace {

thread_local std::string pending_heading;

void flush_heading() {
  if (pending_heading.empty()) return;
  // Swapping empties the slot before the write, so later texts find no heading to repeat.
  std::string heading;
  heading.swap(pending_heading);
  msg_error_raw(heading.c_str());
}

}  // namespace

void begin_compile_notes(const std::string& heading) {
  pending_heading = heading;
  if (run_mode.load() == CTovRunMode::Interactive) flush_heading();
}

void end_compile_notes() { pending_heading.clear(); }

void compile_error(const std::string& text) {
  flush_heading();
  msg_error(text.c_str());
}

void compile_note(const std::string& text) {
  flush_heading();
  msg_error_raw(text.c_str());
}

void compile_success_note(const std::string& text) {
  if (run_mode.load() == CTovRunMode::Interactive) compile_note(text);
}
