// The placement of a canvas on a printed page, worked out by hand.
#include <gtest/gtest.h>

#include "draw/print_scale.h"

namespace {

TEST(PrintPlacement, CanvasIsCentredWithFiftyPixelMargins) {
  struct Case {
    double page_w, page_h, w, h;
    bool fit;
    double sx, sy;
    int ox, oy;
  } cases[] = {
      // min(2100 / 700, 2970 / 500) = 3: (2100 - 1800) / 2, (2970 - 1200) / 2.
      {2100, 2970, 600, 400, false, 3.0, 3.0, 150, 885},
      // Fit keeps 2970 / 500 = 5.94 vertically: (2970 - 2376) / 2 = 297.
      {2100, 2970, 600, 400, true, 3.0, 5.94, 150, 297},
      // A landscape page limits the height: 1000 / 500 = 2, (3000 - 1200) / 2.
      {3000, 1000, 600, 400, false, 2.0, 2.0, 900, 100},
      // Integer parts of the origin: 7 / 2.
      {707, 507, 600, 400, false, 1.01, 1.01, 50, 51},
  };
  for (const Case& c : cases) {
    const CTovPrintPlacement p = print_placement(c.page_w, c.page_h, c.w, c.h, c.fit);
    EXPECT_DOUBLE_EQ(p.scale_x, c.sx) << c.page_w << "x" << c.page_h;
    EXPECT_DOUBLE_EQ(p.scale_y, c.sy) << c.page_w << "x" << c.page_h;
    EXPECT_EQ(p.origin_x, c.ox) << c.page_w << "x" << c.page_h;
    EXPECT_EQ(p.origin_y, c.oy) << c.page_w << "x" << c.page_h;
  }
  const CTovPrintPlacement none = print_placement(0, 2970, 600, 400, false);
  EXPECT_EQ(none.scale_x, 1.0);
  EXPECT_EQ(none.origin_x, 0);
}

}  // namespace
