// Questions and notices for the user that are modal only where that is
// allowed: in the interactive mode on the main thread. Anywhere else (batch
// and hidden modes, worker threads, or a frame that cannot show the dialog)
// the documented default holds and the Error window says what happened.
#pragma once

#include <string>

// OK/Cancel: the user's answer, or true (the default) with headless_note
// written to the Error window.
bool ask_ok_cancel(const std::string& caption, const std::string& text, const std::string& headless_note);
// A message box with an OK button, or the text in the Error window.
void tell_user(const std::string& caption, const std::string& text);
