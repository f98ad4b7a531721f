/*
 * Connects the text and gauge hooks of the numeric library to the frame. RouteText picks one of
 * two function tables by thread and an entry in it by message kind, while gauge calls go straight
 * to the progress queue.
 */
#include "signal/message_bridges.h"

#include "numlib/bridge.h"
#include "signal/frame_services.h"
#include "signal/progress.h"

void msg_error_direct(const std::string& text) { frame_services().WriteError(text, 0); }
void msg_error_raw_direct(const std::string& text) { frame_services().WriteError(text, -1); }
void msg_output_direct(const std::string& text) { frame_services().WriteMessage(text); }
void msg_report_direct(const std::string& text) { frame_services().WriteReport(text); }

void msg_error_mt(const std::string& text) { frame_services().WriteText(text, 0); }
void msg_output_mt(const std::string& text) { frame_services().WriteText(text, 1); }
void msg_report_mt(const std::string& text) { frame_services().WriteText(text, 2); }
void msg_error_raw_mt(const std::string& text) { frame_services().WriteText(text, 3); }

int post_message_box(const std::string& text, const std::string& title) {
  frame_services().AddResultPair(text, title);
  return 4;
}

int32_t save_option() { return frame_services().Settings().ascii_import.signal_type; }

namespace {

void RouteText(MessageKind kind, const char* raw) {
  std::string text = raw ? raw : "";
  // Both tables are indexed by the MessageKind value, so they must keep the same order: 0 error, 1
  // output, 2 report, 3 raw error. The worker functions pass the same numbers to WriteText.
  static void (*const kDirect[])(const std::string&) = {msg_error_direct, msg_output_direct, msg_report_direct,
                                                        msg_error_raw_direct};
  static void (*const kWorker[])(const std::string&) = {msg_error_mt, msg_output_mt, msg_report_mt,
                                                        msg_error_raw_mt};
  int k = static_cast<int>(kind);
  // A kind outside the tables is dropped, since it would index past their four entries.
  if (k < 0 || k > 3) return;
  (on_main_thread() ? kDirect : kWorker)[k](text);
}

}  // namespace

void install_signal_bridges() {
  set_main_thread();
  // Starts from the installed sink, so members not set here keep their values.
  BridgeSink sink = current_bridge_sink();
  sink.write = RouteText;
  sink.gauge_begin = gauge_begin_queued;
  sink.gauge_update = gauge_update_queued;
  sink.gauge_end = gauge_end_queued;
  set_bridge_sink(&sink);
}
