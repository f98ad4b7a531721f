/*
 * Words the reason why a file could not be read from a handler status and the notes its reader
 * left behind. The notes are thread-local, so they must be fetched in the thread that did the
 * reading. Fetching empties a note, which keeps it from turning up with the next file.
 */
#include "signal/read_detail.h"

#include <unistd.h>

#include "signal/file_handler.h"

namespace {

thread_local std::string read_detail;
thread_local std::string short_read;

std::string status_words(const std::string& path, int status) {
  switch (status) {
    case kHandlerCannotOpen:
      // Asked after the failure, so the answer describes the file as it is now. Existence comes
      // first because a missing file fails the R_OK test too.
      if (::access(path.c_str(), F_OK) != 0) return "there is no such file";
      if (::access(path.c_str(), R_OK) != 0) return "it may not be read";
      return "it cannot be opened";
    case kHandlerMwHeader:
    case kHandlerNotFormat:
      return "it is not a signal file of this format";
    case kHandlerBadData:
      return "its title is too long or it holds no numbers";
    case kHandlerShort:
      return "it holds fewer samples than its header announces";
    case kHandlerDamaged:
      return "it is damaged";
    case kHandlerBadWavHeader:
      return "its WAV header is missing or invalid";
    default:
      return "its reader failed with status " + std::to_string(status);
  }
}

}  // namespace

void set_read_detail(const std::string& detail) { read_detail = detail; }

void clear_read_detail() { read_detail.clear(); }

std::string failure_reason(const std::string& path, int status) {
  std::string s = status_words(path, status);
  if (!read_detail.empty()) s += " (" + read_detail + ")";
  read_detail.clear();
  return s;
}

void note_short_read(int64_t held, int64_t promised) {
  short_read = "holds only " + std::to_string(held) + " of " + std::to_string(promised) + " samples";
}

std::string take_short_read_note() {
  std::string note;
  note.swap(short_read);
  return note;
}
