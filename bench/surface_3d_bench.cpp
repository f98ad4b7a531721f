// The 3D surface of a 2000 x 2000 grid drawn into a 1600 x 1200 image
// without a display, in each colour mode: the view changes that a key press
// makes (projection, face order, drawing) and a first drawing that builds
// the mesh as well. Target: about a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/draw_bench_support.h"
#include "draw/style_names.h"
#include "draw/surface_3d.h"

namespace {

void draw_surface(benchmark::State& st, bool build) {
  init_wx();
  const int32_t n = static_cast<int32_t>(st.range(0));
  auto grid = make_bump_grid(n);
  CTovCanvStyle style;
  style.signalCount = 1;
  CTovSigBlock& b = style.blocks[0];
  b.signal = b.listed = grid.get();
  b.style.lineType[0] = kGrid3D;
  b.style.from.Set(0, 0, 0);
  b.style.to.Set(n - 1, n - 1, 0);
  CTovView3D view;
  view.drawStyle = static_cast<int32_t>(st.range(1));
  wxImage img(1600, 1200);
  CTovPlot3D engine;
  for (auto _ : st) {
    if (build) engine.Clear();
    engine.BuildMesh(style, 0);
    engine.SetViewport(0, 0, 1600, 1200);
    engine.SetView(view);
    img.Clear(255);
    CTovImageDC dc(img);
    dc.dc().SetPen(*wxBLACK_PEN);
    dc.dc().SetBrush(*wxWHITE_BRUSH);
    engine.Render(dc.dc(), &style);
    view.azimuth += 0.0872664626;  // one key step
  }
  st.SetItemsProcessed(st.iterations() * int64_t{n} * n);
}

void BM_SurfaceRedraw(benchmark::State& st) { draw_surface(st, false); }
void BM_SurfaceBuildAndDraw(benchmark::State& st) { draw_surface(st, true); }

}  // namespace

// Arguments: grid size, colour mode (0 wire frame, 1 hidden line, 2 surface grid, 3 smooth).
BENCHMARK(BM_SurfaceRedraw)->Args({300, 2})->Args({2000, 0})->Args({2000, 1})->Args({2000, 2})->Args({2000, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceBuildAndDraw)->Args({2000, 2})->Unit(benchmark::kMillisecond);
