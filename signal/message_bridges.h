// The real sink behind the message and progress bridges of numlib/bridge.h.
//
// install_signal_bridges (called by the application at start-up on the main
// thread, and by tests) marks the calling thread as the main thread and
// installs the sink: the texts below and the progress queue of
// signal/progress.h. Each text then takes the main-thread form when the
// caller is the main thread and the worker-thread form from any other thread;
// the decision is made per call from the calling thread's identity.
//
// Main-thread forms call the frame's WriteError (code 0 with the "Error : "
// prefix, -1 without), WriteMessage and WriteReport; worker-thread forms call
// the frame's WriteText with kind 0..3. Texts reach the frame before the
// bridge returns.
#pragma once

#include <cstdint>
#include <string>

void install_signal_bridges();

void msg_error_direct(const std::string& text);
void msg_error_raw_direct(const std::string& text);
void msg_output_direct(const std::string& text);
void msg_report_direct(const std::string& text);

void msg_error_mt(const std::string& text);
void msg_error_raw_mt(const std::string& text);
void msg_output_mt(const std::string& text);
void msg_report_mt(const std::string& text);

// Hands the pair to the frame's message-box list (at most 50 pending, later
// ones dropped); nothing is shown here. Returns 4.
int post_message_box(const std::string& text, const std::string& title);

// The ASCII import setting "Signal type": 0 Channel, 1 IBI, 2 XY(Z) data, 3 Grid.
int32_t save_option();
