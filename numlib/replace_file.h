// Replacing a file from numerical routines without ever leaving a damaged
// one under its name.
//
// The content goes to a temporary file beside the target, named
// "<target>.hvtmp-<process>-<n>" (the name the program's start-up cleanup
// removes when its process is gone); every write, the flush to disk and the
// close are checked before the file is renamed over the target, and the
// folder is flushed after the rename. On any failure the temporary file is
// removed and the old target stays as it was. Temporary files of the same
// target left by runs that no longer live are removed first.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes content as the file path through the safe writer (numlib/safe_file.h):
// a new file gets mode less the umask, a replaced one keeps its mode. false
// when any step failed; *error (when given) then holds the cause in the
// system's words.
bool replace_file(const std::string& path, const std::string& content, unsigned mode,
                  std::string* error = nullptr);

// The write call the safe writer makes (set_write_call of numlib/fd_write.h);
// tests put one in that fails as a full disk does. Returns the one it
// replaces (nullptr restores ::write).
using numlib_write_call = ssize_t (*)(int fd, const void* data, size_t n);
numlib_write_call set_replace_file_write_call(numlib_write_call call);
