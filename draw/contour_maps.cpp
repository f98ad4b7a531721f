/*
 * Finds the step of a value within a range, 0 to 31, and hands out colour maps as separate red,
 * green and blue rows that such a step can index. A few base maps come from tables and small
 * generators; the others are made from them by reversing rows or exchanging channels. The whole
 * set is built on the first request and only read afterwards.
 */
#include "draw/contour_maps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Row = std::array<uint8_t, kContourColours>;
struct Map {
  Row r, g, b;
};

constexpr Row kMap0Red = {255, 255, 255, 255, 255, 255, 200, 150, 100, 50, 0, 0, 0, 0, 0, 0,
                          0, 0, 0, 40, 70, 100, 130, 150, 180, 200, 255, 255, 255, 255, 255, 255};
constexpr Row kMap0Green = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 75, 100, 150, 175,
                            200, 225, 255, 255, 255, 255, 255, 255, 255, 255, 255, 210, 190, 150, 120, 80};
constexpr Row kMap0Blue = {0, 50, 100, 150, 200, 255, 255, 255, 255, 255, 255, 200, 175, 150, 100, 75,
                           50, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr Row kMap3Red = {0, 0, 0, 0, 0, 20, 30, 50, 60, 70, 90, 110, 130, 150, 170, 190,
                          200, 220, 240, 255, 255, 255, 255, 255, 255, 255, 255, 255, 218, 188, 158, 128};
constexpr Row kMap3Green = {0, 0, 0, 0, 0, 20, 30, 50, 60, 70, 90, 110, 130, 150, 170, 190,
                            200, 220, 240, 255, 210, 190, 170, 150, 120, 80, 40, 0, 0, 0, 0, 0};
constexpr Row kMap3Blue = {128, 158, 188, 218, 255, 240, 230, 220, 210, 190, 170, 150, 130, 110, 90, 70,
                           50, 30, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr Row kRampR = {20, 28, 34, 42, 48, 56, 62, 70, 76, 84, 92, 98, 106, 112, 118, 126,
                        132, 140, 148, 154, 162, 168, 176, 184, 190, 198, 204, 212, 218, 224, 232, 240};

// Rises by 8 up to 240 at step 30; the last step is set to 255, since 8 * 31 would stop at 248.
Row ramp8() {
  Row r{};
  for (int i = 0; i < 31; ++i) r[i] = static_cast<uint8_t>(8 * i);
  r[31] = 255;
  return r;
}

// 125, 150, 175, 200, 225, then 255.
Row rising() {
  Row r{};
  for (int i = 0; i < kContourColours; ++i) r[i] = static_cast<uint8_t>(i < 5 ? 125 + 25 * i : 255);
  return r;
}

Row filled(uint8_t v) {
  Row r{};
  r.fill(v);
  return r;
}

// Works on a copy, so the source row stays usable for further maps.
Row reversed(Row r) {
  std::reverse(r.begin(), r.end());
  return r;
}

Map reversed(const Map& m) { return {reversed(m.r), reversed(m.g), reversed(m.b)}; }

Map map1() {
  Map m{};
  const uint8_t red[5] = {125, 150, 175, 200, 225};
  const uint8_t green[16] = {15, 30, 45, 60, 75, 90, 105, 128, 145, 160, 175, 190, 205, 220, 230, 240};
  for (int i = 0; i < kContourColours; ++i) {
    m.r[i] = i < 5 ? red[i] : 255;
    // Green starts at step 6 and is full from step 22; blue follows from step 23 with 25 and ends
    // at 225 on step 31.
    m.g[i] = i < 6 ? 0 : i < 22 ? green[i - 6] : 255;
    m.b[i] = i < 23 ? 0 : static_cast<uint8_t>(25 * (i - 22));
  }
  return m;
}

Map map4() {
  Map m{};
  const uint8_t c[4][3] = {{192, 192, 192}, {255, 0, 0}, {0, 0, 255}, {47, 47, 47}};
  // Four colours repeat, so neighbouring steps contrast: step 5 takes entry 1, red.
  for (int i = 0; i < kContourColours; ++i) {
    m.r[i] = c[i % 4][0];
    m.g[i] = c[i % 4][1];
    m.b[i] = c[i % 4][2];
  }
  return m;
}

// Order matters: a derived map reads entries filled earlier, such as 18 and 19, which permute the
// channels of 9, itself the reverse of 3.
std::array<Map, kContourMaps> build_maps() {
  std::array<Map, kContourMaps> m{};
  m[0] = {kMap0Red, kMap0Green, kMap0Blue};
  m[1] = map1();
  m[2] = {ramp8(), filled(0), reversed(ramp8())};
  m[3] = {kMap3Red, kMap3Green, kMap3Blue};
  m[4] = map4();
  m[5] = {kRampR, kRampR, kRampR};
  m[6] = reversed(m[0]);
  m[7] = reversed(m[1]);
  m[8] = reversed(m[2]);
  m[9] = reversed(m[3]);
  m[10] = {rising(), kRampR, kRampR};
  m[11] = {kRampR, rising(), kRampR};
  m[12] = {kRampR, kRampR, rising()};
  m[13] = reversed(m[10]);
  m[14] = reversed(m[11]);
  m[15] = reversed(m[12]);
  m[16] = reversed(m[5]);
  m[17] = {filled(0), reversed(ramp8()), ramp8()};
  m[18] = {m[9].g, m[9].r, m[9].b};
  m[19] = {m[9].b, m[9].r, m[9].g};
  return m;
}

const std::array<Map, kContourMaps>& maps() {
  static const std::array<Map, kContourMaps> all = build_maps();
  return all;
}

}  // namespace

int contour_index(double v, double lo, double hi) {
  if (hi == lo || std::isnan(lo) || std::isnan(hi)) return 0;
  // With lo 0 and hi 10, a value of 5 gives 15.5 and so step 15. Both ends are clamped before the
  // cast, because converting an out-of-range double to int is undefined.
  const double f = (v - lo) / (hi - lo) * 31;
  if (!(f > 0)) return 0;  // also a value that is not a number
  if (f >= 31) return 31;
  return static_cast<int>(f);
}

int contour_colour_map(int n, const uint8_t** red, const uint8_t** green, const uint8_t** blue) {
  // An unknown number falls back to map 0, and the return value tells which map was used. The
  // pointers lead into the static table, so they stay valid and must not be freed.
  if (n < 1 || n >= kContourMaps) n = 0;
  const Map& m = maps()[static_cast<size_t>(n)];
  *red = m.r.data();
  *green = m.g.data();
  *blue = m.b.data();
  return n;
}
