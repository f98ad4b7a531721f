/*
 * Encodes a picture into a CTovSafeFile and commits it only when both the encoder and the file
 * report success; the other paths after opening abandon it.
 */
#include "draw/picture_save.h"

#include <wx/log.h>

#include "numlib/safe_file.h"
#include "signal/safe_file_streams.h"

bool save_picture_safely(const wxImage& picture, const std::string& file, wxBitmapType type, std::string* why) {
  auto fail = [why](const std::string& cause) {
    if (why) *why = cause;
    return false;
  };
  if (!picture.IsOk()) return fail("there is no picture");
  if (!wxImage::FindHandler(type)) return fail("this picture type cannot be written");
  CTovSafeFile safe;
  if (!safe.Open(file, 0666)) return fail(safe.Error());
  bool written;
  {
    wxLogNull quiet;  // the caller words the failure
    CTovSafeFileOutputStream out(safe);
    written = picture.SaveFile(out, type);
    // Close comes first in the expression so that it runs even when encoding failed.
    written = out.Close() && written;
  }
  // Tested before the encoder's result, so a file error is reported by its own cause.
  if (safe.Failed()) {
    safe.Abandon();
    return fail(safe.Error());
  }
  if (!written) {
    safe.Abandon();
    return fail("the picture could not be encoded");
  }
  if (!safe.Commit()) return fail(safe.Error());
  return true;
}
