/*
 * Picks the picture format for an export by searching the part after the last slash, so a
 * directory name cannot select one.
 */
#include "app/export_type.h"

#include "draw/canv_draw.h"

int export_type_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  struct Mark {
    const char* text;
    int type;
  };
  static constexpr Mark kMarks[] = {{".bmp", kBitmapBmp}, {".BMP", kBitmapBmp}, {".xpm", kBitmapXpm},
                                    {".png", kBitmapPng}, {".jpg", kBitmapJpeg}, {".eps", kExportEps}};
  int type = kExportNone;
  // The text may stand anywhere in the name: "a.png.old" is still PNG.
  for (const Mark& m : kMarks)
    if (name.find(m.text) != std::string::npos) type = m.type;
  return type;
}
