// The colour editors' hit tests on strip coordinates, cell by cell and
// between the cells and bars.
#include <gtest/gtest.h>

#include "dialogs/colour_editor.h"

namespace {

TEST(ColourMapHit, CellsGapsAndReservedEntries) {
  const struct {
    int x, y, entry;
  } cases[] = {
      {8, 8, 0},                      // the top left corner of entry 0
      {8 + 15, 8 + 15, 0},            // the last column still counted to the cell
      {8 + 16, 8, -1},                // the gap after it
      {8 + 21, 8, 1},
      {8 + 21 * 14 + 5, 8, 14},       // the fifteenth column
      {8 + 21 * 15 + 5, 8, -1},       // right of it
      {7, 20, -1},                    // the margin
      {20, 7, -1},
      {8 + 3, 8 + 21 + 3, 15},        // row 1
      {8 + 21 * 4, 8 + 21 * 7, 109},
      {8 + 21 * 5 + 2, 8 + 21 * 8 + 2, 125},  // the last pickable entry
      {8 + 21 * 6 + 2, 8 + 21 * 8 + 2, -1},   // 126: the default background
      {8 + 21 * 7 + 2, 8 + 21 * 8 + 2, -1},   // 127: the default colour
      {8 + 21 * 9 + 2, 8 + 21 * 8 + 2, -1},   // beyond the ninth row's 8 cells
  };
  for (const auto& c : cases) EXPECT_EQ(colour_map_hit(c.x, c.y), c.entry) << c.x << "," << c.y;
}

TEST(ContourMapHit, BarsFromTheTopOfEachColumn) {
  const struct {
    int x, y, index, map, entry;
  } cases[] = {
      {10, 8, 0, 0, 31},                 // the top bar of the first column
      {90, 8 + 4, 0, 0, 31},             // its right end and lowest row
      {10, 8 + 5, -1, 0, 0},             // the gap below it
      {10 + 112 + 40, 8 + 6 * 31 + 1, 63, 1, 0},  // bottom of column 2: map 1, entry 0
      {10 + 224, 8 + 6 * 2, 66, 2, 29},
      {10 + 81 + 10, 20, -1, 0, 0},      // between the columns
      {10 + 224 + 81, 20, -1, 0, 0},     // right of the last one
      {9, 20, -1, 0, 0},
      {20, 7, -1, 0, 0},
      {20, 8 + 192, -1, 0, 0},           // below the last row
  };
  for (const auto& c : cases) {
    EXPECT_EQ(contour_map_hit(c.x, c.y), c.index) << c.x << "," << c.y;
    if (c.index < 0) continue;
    EXPECT_EQ(contour_map_of(c.index), c.map);
    EXPECT_EQ(contour_entry_of(c.index), c.entry);
  }
}

}  // namespace
