// Batch pictures (-p) of wavelet transforms: without a line type or colour
// in the picture specification, every band is a colour band of the contour
// map, each on the rows its band record gives.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/batch_picture.h"
#include "draw/contour_maps.h"
#include "draw/draw_test_support.h"
#include "macro/macro_batch.h"
#include "picture_file.h"
#include "signal/band_table.h"

namespace {

TEST(BatchPictureWavelet, DiscreteTransformBandsShowTheirColoursOnTheirRows) {
  init_headless_wx();
  const std::string file = temp_picture_name(".bmp");
  ASSERT_FALSE(file.empty());
  // Two levels of 16 coefficients: bands of 8, 4 and 4. Each band's first
  // half holds its smallest value, its second half its largest.
  auto s = make_series({0, 0, 0, 0, 1, 1, 1, 1, -2, -2, 5, 5, 3, 3, 4, 4});
  s->Type = kSigDwt;
  s->Noct = 2;
  s->SetBands(new CTovPointArray(3));
  CTovPictureSpec spec;
  spec.File = file;
  spec.Width = 320;
  spec.Height = 240;
  spec.BitmapType = 1;
  ASSERT_TRUE(save_batch_picture(*s, spec));
  wxImage img;
  ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_BMP));
  std::remove(file.c_str());

  const uint8_t *r, *g, *b;
  contour_colour_map(5, &r, &g, &b);
  // The density band draws the smallest value in map entry 31, the largest in entry 0.
  auto is_entry = [&](int x, int y, int e) {
    return img.GetRed(x, y) == r[e] && img.GetGreen(x, y) == g[e] && img.GetBlue(x, y) == b[e];
  };
  const CTovPointArray& bands = *s->GetBands();
  ASSERT_GT(bands.bandHeight, 20.0);
  const int counts[] = {8, 4, 4};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CTovBand& band = bands.items[i];
    ASSERT_GT(band.scale.x, 0.0);
    const int top = static_cast<int>(band.scale.z);
    const int rows = static_cast<int>(bands.bandHeight) - 4;  // frame width 1
    // The strip starts 4 pixels right of the plot's left edge; find it from
    // the first coloured pixel of the middle row.
    const int mid = top + rows / 2;
    const double stepPx = band.scale.x;  // one coefficient
    int left = 0;
    while (left < img.GetWidth() && !is_entry(left, mid, 31)) ++left;
    ASSERT_LT(left, img.GetWidth());
    const int quarter = left + static_cast<int>(stepPx * (counts[i] - 1) / 4);
    const int threeQuarters = left + static_cast<int>(stepPx * (counts[i] - 1) * 3 / 4);
    for (int y : {top + 1, mid, top + rows - 2}) {
      EXPECT_TRUE(is_entry(quarter, y, 31)) << quarter << "," << y;
      EXPECT_TRUE(is_entry(threeQuarters, y, 0)) << threeQuarters << "," << y;
    }
    // Above the strip, inside the frame, the background shows.
    EXPECT_FALSE(is_entry(quarter, top - 2, 31));
    EXPECT_EQ(img.GetRed(quarter, top - 2), img.GetRed(2, img.GetHeight() - 2));
  }
}

}  // namespace
