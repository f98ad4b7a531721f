// Shared by the drawing benchmarks: wxWidgets without a display, and the
// timing of one drawer drawing a whole signal into a 1600 x 1200 image.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "draw/canv_style.h"
#include "draw/image_dc.h"
#include "signal/listed_signal.h"

inline void init_wx() {
  static const bool done = [] {
    unsetenv("DISPLAY");
    static wxInitializer init;
    draw_init_headless();
    return true;
  }();
  (void)done;
}

// The signal shown whole on the plot (60, 20, 1520, 1140), drawn with the
// line type and width of channel 0 into a fresh image context each time.
template <class Drawer>
void draw_whole(benchmark::State& state, CTovSignal& sig, int lineType, int width = 1) {
  init_wx();
  CTovCanvStyle style;
  style.signalCount = 1;
  CTovSigBlock& b = style.blocks[0];
  b.signal = b.listed = &sig;
  b.style.lineType[0] = lineType;
  b.style.drawWidth[0] = width;
  style.plotRect.Set(60, 20, 1520, 1140);
  style.CalcExtent(0);
  style.ResetZoom(0);
  style.CalcWorld(0);
  style.CalcScale();
  Drawer draw;
  wxImage img(1600, 1200);
  for (auto _ : state) {
    img.Clear(255);
    CTovImageDC dc(img);
    draw.DrawClipped(dc.dc(), style, 0);
  }
  state.SetItemsProcessed(state.iterations() * sig.GetSize());
}

// An n x n grid of a smooth bump.
inline std::unique_ptr<CTovSignal> make_bump_grid(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  float** rows = s->Grid.Alloc(n, n);
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c) rows[r][c] = std::sin(0.01f * static_cast<float>(r)) * std::cos(0.013f * static_cast<float>(c));
  s->Grid.yscale = 1.0;
  s->Type = kSigGrid;
  s->Scale = 1.0f;
  return s;
}
