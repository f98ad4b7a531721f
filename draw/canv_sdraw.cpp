/*
 * Draws each channel of the listed signals in a strip of its own, up to kMaxCanvasAreas strips.
 * Draw lends the samples of one channel at a time to a scratch signal in a spare block, calculates
 * the world window there and draws with the drawers of the owning block. For each strip it notes
 * the owning block, the y range and the plot rectangle, and FocusStrip rebuilds the drawing state
 * from these for hit tests and markers. Those therefore need a finished drawing. Strip and block
 * numbers part as soon as a signal has more than one channel, and stripSignal leads from one to
 * the other.
 */
#include "draw/canv_sdraw.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include <algorithm>
#include <vector>

#include "draw/axis_draw.h"
#include "draw/copy_mode.h"
#include "draw/pixel.h"
#include "draw/draw_prefs.h"
#include "draw/drawer_factory.h"
#include "draw/signal_draw.h"
#include "signal/listed_signal.h"

namespace {

// This index lies just past those of the signals' blocks, so the scratch signal takes no place
// from a real one.
constexpr int16_t kScratchBlock = kMaxBlocks;  // the 31st block
constexpr double kLowestStrip = 80.0;

// The scratch signal of a drawing: it shows one channel of a signal at a
// time through the channel's own samples, and hands them back when it goes.
class ScratchSignal {
 public:
  ScratchSignal(CTovCanvStyle& style) : style_(style) {
    CTovSigBlock& b = style_.blocks[kScratchBlock];
    b.signal = b.listed = &signal_;
  }
  ~ScratchSignal() {
    // The samples belong to the channel, so they are detached before signal_ itself is destroyed.
    // The block's pointers are cleared for the same reason: they would outlive the object they
    // point to.
    signal_.AttachData(nullptr, 0);
    CTovSigBlock& b = style_.blocks[kScratchBlock];
    b.signal = b.listed = nullptr;
  }
  // The scratch block holds the address of signal_ in this one object; a copy going out of scope
  // would clear that entry while the original is still in use.
  ScratchSignal(const ScratchSignal&) = delete;
  ScratchSignal& operator=(const ScratchSignal&) = delete;

  void Show(const CTovSignal& owner, const CTovChannel& channel) {
    signal_.AttachData(channel.Data, channel.Size);
    signal_.MinY = channel.MinY;
    signal_.MaxY = channel.MaxY;
    signal_.ArgMinY = channel.ArgMinY;
    signal_.ArgMaxY = channel.ArgMaxY;
    // The range comes from the channel, but shift and scale belong to the signal and are shared by
    // its channels.
    signal_.Shift = owner.Shift;
    signal_.Scale = owner.Scale;
  }

 private:
  CTovCanvStyle& style_;
  CTovSignal signal_;
};

}  // namespace

CTovCanvSDraw::CTovCanvSDraw(int32_t w, int32_t h, bool multi) : CTovCanvMDraw(w, h, multi) {
  mode = -1;
  style.windowKind = 2;
}

CTovCanvSDraw::~CTovCanvSDraw() = default;

// ------------------------------------------------------------ taking signals

void CTovCanvSDraw::SeriesDrawers(int from) {
  for (int i = from; i < style.signalCount; ++i) {
    CTovDrawerPair pair = make_series_drawers();
    CTovSigBlock& b = style.blocks[static_cast<size_t>(i)];
    b.axisDraw = std::move(pair.axis);
    b.signalDraw = std::move(pair.signal);
  }
}

bool CTovCanvSDraw::SetSignal(CTovSignal* chain) {
  // This calls CTovCanvDraw directly and passes over the version in CTovCanvMDraw, whose drawers
  // SeriesDrawers would only replace.
  if (!CTovCanvDraw::SetSignal(chain)) return false;
  SeriesDrawers(0);
  return true;
}

void CTovCanvSDraw::AddSignal(CTovSignal* chain) {
  const int16_t first = style.signalCount;
  InsertSignal(chain);
  SeriesDrawers(first);
  RefreshCanvas();
}

bool CTovCanvSDraw::ReadWindow(std::istream& in, const std::string& file, std::string* error) {
  const bool read = CTovCanvMDraw::ReadWindow(in, file, error);
  // The drawers are replaced after a failed read too, so the blocks present then also have series
  // drawers.
  SeriesDrawers(0);
  return read;
}

void CTovCanvSDraw::CalcSignal(int16_t block) {
  style.InitOffsets(block);
  style.InitSampling(block);
  style.CalcExtent(block);
  // The page window needs the full extent that CalcExtent has just found, and CalcWorld must
  // follow to take up the new window.
  SetPageWindow(block);
  style.CalcWorld(block);
}

void CTovCanvSDraw::SetPageWindow(int16_t block) {
  CTovSigBlock& b = style.Block(block);
  // Scrolling limits x alone: the window shows the part of the full range given by span and
  // position, while y spans the full range.
  const CTovXWindow x = scroll_x_window(b.fullMinX, b.fullMaxX, scrollSpan, scrollPosition);
  b.style.from.x = x.min;
  b.style.to.x = x.max;
  b.style.from.y = b.fullMinY;
  b.style.to.y = b.fullMaxY;
}

// ------------------------------------------------------------ layout

void CTovCanvSDraw::LayoutAreas(wxDC& /*dc*/) {
  int32_t channels = 0;
  for (int i = 0; i < style.signalCount; ++i) {
    const CTovSignal* s = style.blocks[static_cast<size_t>(i)].listed;
    // A negative dimension counts as no channels. Signals with 3 and 2 channels ask for 5 strips.
    if (s) channels += std::max<int16_t>(s->Dim, 0);
  }
  const std::vector<CTovRect> strips = scroll_strips(std::min(channels, kMaxCanvasAreas), width, height);
  // On this canvas areaRects is indexed by strip and not by block.
  std::copy(strips.begin(), strips.end(), areaRects.begin());
  stripCount = static_cast<int16_t>(strips.size());
}

void CTovCanvSDraw::PlaceStrip(wxDC& dc, int16_t block, int16_t strip) {
  if (strip < 0 || strip >= kMaxCanvasAreas) return;
  const CTovRect r = TitledArea(dc, block, areaRects[static_cast<size_t>(strip)]);
  CTovSigBlock& b = style.Block(block);
  if (b.axisDraw) b.axisDraw->SetAxisRect(r);
}

int16_t CTovCanvSDraw::FocusStrip(int16_t s) {
  const int16_t block = stripSignal[static_cast<size_t>(s)];
  CTovSigBlock& b = style.Block(block);
  CalcSignal(block);
  // CalcSignal has set the y range of the whole signal, so the strip's own range has to replace it
  // afterwards, and before CalcScale works out the factors.
  b.worldMin.y = stripMinY[static_cast<size_t>(s)];
  b.worldMax.y = stripMaxY[static_cast<size_t>(s)];
  style.current = block;
  style.plotRect = plotRects[static_cast<size_t>(s)];
  style.CalcScale();
  return block;
}

int16_t CTovCanvSDraw::FindArea(double x, double y) {
  // The plot is tested without the 5 pixel margin of CTovCanvMDraw, and a hit focuses the strip as
  // well as finding it.
  for (int16_t s = 0; s < stripCount; ++s)
    if (rect_holds(plotRects[static_cast<size_t>(s)], x, y)) return FocusStrip(s);
  return -1;
}

void CTovCanvSDraw::DrawStripMarkers(wxDC& dc, bool zoom) {
  use_copy_mode(dc);
  const int16_t previous = style.current;
  const CTovRect plot = style.plotRect;
  for (int16_t s = 0; s < stripCount; ++s) {
    if (!MarkersAllowed(stripSignal[static_cast<size_t>(s)])) continue;
    const int16_t block = FocusStrip(s);
    const CTovRect& p = style.plotRect;
    // The extra 7 pixels of height leave room for the 5 pixel marker ticks below the plot. A
    // negative size is raised to 0 first.
    dc.SetClippingRegion(to_pixel(p.x), to_pixel(p.y), std::max(0, to_pixel(p.w)) + 1, std::max(0, to_pixel(p.h)) + 7);
    if (zoom) DrawZoomMarkersOf(dc, block);
    else DrawPosMarkersOf(dc, block);
    dc.DestroyClippingRegion();
  }
  style.current = previous;
  style.plotRect = plot;
}

void CTovCanvSDraw::DrawZoomMarkers(wxDC& dc) { DrawStripMarkers(dc, true); }
void CTovCanvSDraw::DrawPosMarkers(wxDC& dc) { DrawStripMarkers(dc, false); }

// ------------------------------------------------------------ drawing

void CTovCanvSDraw::DrawTitles(wxDC& /*dc*/) {
  // The strips' titles are part of the picture.
}

void CTovCanvSDraw::Draw(wxDC& dc, bool flag) {
  // The scratch signal lives for the whole drawing and is taken out of its block on the early
  // returns as well.
  ScratchSignal scratch(style);
  if (style.signalCount < 1) {
    use_copy_mode(dc);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    return;
  }
  DrawBackground(dc, flag);
  LayoutAreas(dc);
  if (stripCount > 0 && areaRects[0].h < kLowestStrip) {
    dc.SetFont(default_draw_font());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText("Window size is to small. Please resize the window.", 10, 10);
    return;
  }
  CTovSigBlock& shown = style.blocks[kScratchBlock];
  int16_t s = 0;
  for (int16_t i = 0; i < style.signalCount; ++i) {
    CTovSigBlock& b = style.blocks[static_cast<size_t>(i)];
    if (!b.listed || !b.axisDraw) continue;
    style.current = i;
    // The strips work on a copy of the style, so that LiftTitle moves the title of the copy and
    // not the one stored with the signal.
    shown.style = b.style;
    for (const CTovChannel* c : b.listed->ChannelList()) {
      // This leaves only the channel loop, but s stays at the limit, so later signals draw nothing
      // either.
      if (s >= kMaxCanvasAreas) break;
      scratch.Show(*b.listed, *c);
      CalcSignal(kScratchBlock);
      ClearRect(dc, areaRects[static_cast<size_t>(s)], i);
      PlaceStrip(dc, i, s);
      // PlaceStrip notes the title line in block i, while the drawing reads the scratch block.
      shown.titleY = b.titleY;
      // The strip is laid out and drawn with the channel's own world window.
      style.current = kScratchBlock;
      // Block i lends its drawers and the scratch block, now current, supplies the samples. The
      // titles are drawn at once, as DrawTitles does nothing here.
      DrawBlock(dc, i, static_cast<size_t>(s), true);
      style.current = i;
      stripSignal[static_cast<size_t>(s)] = i;
      // The range is noted now because the next channel overwrites the scratch block; FocusStrip
      // reads it back.
      stripMinY[static_cast<size_t>(s)] = shown.worldMin.y;
      stripMaxY[static_cast<size_t>(s)] = shown.worldMax.y;
      ++s;
    }
  }
}
