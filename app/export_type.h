// Which picture a signal window's export writes, told by the file name.
#pragma once

#include <string>

// A bitmap type of CTovCanvDraw::SaveBitmap (draw/canv_draw.h), kExportEps
// for encapsulated PostScript, kExportNone when the name names no picture.
inline constexpr int kExportNone = 0;
inline constexpr int kExportEps = -1;

// Tested on the name part of the path, in this order, a later match
// replacing an earlier one: ".bmp" or ".BMP" BMP, ".xpm" XPM, ".png" PNG,
// ".jpg" JPEG, ".eps" PostScript. So "x.png.eps" is PostScript.
int export_type_of(const std::string& path);
