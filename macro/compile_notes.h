// The Error-window texts of a compile. In the interactive mode the heading
// "Compiling (<name>)" and the success note are written as they come; in
// batch and silent runs, whose Error window is the error file, the heading
// waits for the first error or warning of that compile and the success note
// is left out, so a compile that succeeds writes nothing there.
#pragma once

#include <string>

// Starts a compile's texts with its heading (per thread).
void begin_compile_notes(const std::string& heading);
// Drops a heading that no text followed.
void end_compile_notes();
// An error (msg_error) or a note (msg_error_raw) of the compile, after the
// pending heading.
void compile_error(const std::string& text);
void compile_note(const std::string& text);
// The success note; written in the interactive mode only.
void compile_success_note(const std::string& text);
