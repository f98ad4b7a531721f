/*
 * Asks before a save loses information or replaces a file, and completes file names with the
 * wanted extension.
 */
#include "signal/save_services.h"

#include <sys/stat.h>

#include "signal/sig_record.h"
#include "signal/user_questions.h"

bool check_save_format(int16_t, const CTovSigRecord& rec, int32_t mask) {
  // Kinds are bits, so one mask can name several kinds that a format holds.
  if (rec.Type & mask) return true;
  return ask_ok_cancel("Warning while saving signal",
                      "If you save the signal using this extension\nyou will lose information!.",
                      "Saving a signal in a format that cannot hold its kind: information is lost.");
}

bool confirm_overwrite(const std::string& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return true;
  return ask_ok_cancel("Error", "The file " + file + " exists.\n Overwrite ?.",
                      "The file " + file + " exists and is overwritten.");
}

void replace_extension(std::string& file, const std::string& extension) {
  size_t slash = file.rfind('/');
  size_t base = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = file.rfind('.');
  // A dot before the last slash belongs to a directory: in a.b/set the dot is at 1 and base is 4,
  // so the name has no extension and gets one.
  std::string ext = (dot == std::string::npos || dot < base) ? std::string() : file.substr(dot);
  if (dot == std::string::npos || dot < base || ext != extension) file += extension;
}
