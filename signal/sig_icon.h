// The 22 x 22 icon of a listed signal, as plain pixels so that the signal
// store needs no display: the signal bar display turns it into a bitmap.
#pragma once

#include <cstdint>

struct CTovSigIcon {
  static constexpr int kSize = 22;
  // 0xRRGGBB per pixel, row after row from the top.
  uint32_t pixels[kSize * kSize] = {};
  uint32_t At(int x, int y) const { return pixels[y * kSize + x]; }
};

class CTovSignal;

// Draws the icon of a signal from its samples (light grey background, the
// picture of its kind).
void draw_signal_icon(const CTovSignal& sig, CTovSigIcon& icon);
