// Saving a picture as a BMP, XPM, PNG or JPEG file without ever leaving a
// damaged file under its name.
#pragma once

#include <wx/image.h>

#include <string>

// Writes picture as a file of that bitmap type through a temporary file
// beside it, checking every write, the flush to disk and the close (the
// image handlers do not report a failed write), then renames it over file.
// A new file's mode follows the umask. false with the cause in *why ("No
// space left on device") when the picture could not be written whole; the
// old file stays as it was.
bool save_picture_safely(const wxImage& picture, const std::string& file, wxBitmapType type,
                         std::string* why = nullptr);
