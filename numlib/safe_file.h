// Replacing a file without ever leaving a damaged one under its name.
//
// The text goes to a temporary file beside the target, named
// "<target>.hvtmp-<process>-<n>"; every write, the flush to disk and the close
// are checked, and only then is the temporary file renamed over the target
// (and the folder flushed), so a full disk, a failed device or a power loss
// leaves the earlier file as it was. A temporary file left by a killed run
// is removed at the next save of the same target (RemoveStaleTemporaries)
// and at start-up (RemoveStaleTemporariesIn).
#pragma once

#include <cstddef>
#include <string>

class CTovSafeFile {
 public:
  CTovSafeFile() = default;
  CTovSafeFile(const CTovSafeFile&) = delete;
  CTovSafeFile& operator=(const CTovSafeFile&) = delete;
  ~CTovSafeFile();  // abandons an uncommitted file

  // What a replaced target's mode becomes: its own, less group and others'
  // rights when mode gives them none (the program's private files stay
  // private), or its own as it is (a user's document).
  enum class Replaced { PrivateStaysPrivate, KeepsItsMode };
  // Creates the temporary file for path. A new target gets mode less the
  // umask, a replaced one its mode as `replaced` says. false (Error() says
  // why) when the temporary file cannot be made.
  bool Open(const std::string& path, unsigned mode, Replaced replaced = Replaced::PrivateStaysPrivate);
  // Appends n bytes; after the first failure nothing more is written and
  // every later call returns false.
  bool Write(const void* data, size_t n);
  // Flushes the temporary file to disk, closes it and renames it over the
  // target. false (Error() says why, the target untouched) when any step
  // or an earlier write failed.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Abandon();

  bool Failed() const { return failed_; }
  // The cause of the first failure in the system's words ("No space left on
  // device"), empty while none happened.
  const std::string& Error() const { return error_; }
  const std::string& TempPath() const { return temp_; }

 private:
  void Fail(int error_number);

  int fd_ = -1;
  bool failed_ = false;
  std::string path_;
  std::string temp_;
  std::string error_;
};

// The name part every temporary file of target starts with.
std::string safe_temp_prefix(const std::string& target);
// Removes temporary files of target left by runs that no longer live.
void RemoveStaleTemporaries(const std::string& target);
// Removes every temporary file in folder left by runs that no longer live.
void RemoveStaleTemporariesIn(const std::string& folder);
