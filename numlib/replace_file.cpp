/*
 * Writes a whole string to a file in one call by taking a CTovSafeFile through open, write and
 * commit.
 */
#include "numlib/replace_file.h"

#include "numlib/fd_write.h"
#include "numlib/safe_file.h"

numlib_write_call set_replace_file_write_call(numlib_write_call call) { return set_write_call(call); }

bool replace_file(const std::string& path, const std::string& content, unsigned mode, std::string* error) {
  CTovSafeFile file;
  // A failed step skips the rest, and file's destructor removes any temporary file left.
  const bool ok = file.Open(path, mode, CTovSafeFile::Replaced::KeepsItsMode) && file.Write(content.data(), content.size()) && file.Commit();
  if (!ok && error) *error = file.Error();
  return ok;
}
