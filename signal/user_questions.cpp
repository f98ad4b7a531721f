/*
 * Asks or informs the user through the frame's dialogs, with msg_error as the fallback.
 */
#include "signal/user_questions.h"

#include "numlib/bridge.h"
#include "signal/frame_services.h"

bool ask_ok_cancel(const std::string& caption, const std::string& text, const std::string& headless_note) {
  if (can_ask_user()) {
    int answer = frame_services().AskOkCancel(caption, text);
    // A negative answer falls through to the default; only 0 is Cancel.
    if (answer >= 0) return answer != 0;
  }
  msg_error(headless_note.c_str());
  return true;
}

void tell_user(const std::string& caption, const std::string& text) {
  if (can_ask_user() && frame_services().ShowMessageBox(caption, text)) return;
  msg_error(text.c_str());
}
