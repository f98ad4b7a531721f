// The picture type of Export window, told by the file name: the last of the
// marks found in the name part wins, and a name with none is refused.
#include <gtest/gtest.h>

#include "app/export_type.h"
#include "draw/canv_draw.h"

namespace {

TEST(ExportType, IsToldByTheLastMarkOfTheName) {
  struct Case {
    const char* path;
    int type;
  };
  const Case cases[] = {
      {"x.png", kBitmapPng},
      {"x.jpg", kBitmapJpeg},
      {"x.xpm", kBitmapXpm},
      {"x.bmp", kBitmapBmp},
      {"x.BMP", kBitmapBmp},
      {"x.eps", kExportEps},
      {"x.png.eps", kExportEps},
      // The marks are tested in a fixed order, not by their place in the name.
      {"x.eps.png", kExportEps},
      {"x.png.jpg", kBitmapJpeg},
      {"x.jpg.png", kBitmapJpeg},
      {"x.bmp.jpg", kBitmapJpeg},
      {"/tmp/out/x.jpg", kBitmapJpeg},
      // The folder does not count.
      {"/tmp/a.png/x.gif", kExportNone},
      {"x.gif", kExportNone},
      {"x.PNG", kExportNone},
      {"", kExportNone},
  };
  for (const Case& c : cases) EXPECT_EQ(export_type_of(c.path), c.type) << c.path;
}

}  // namespace
