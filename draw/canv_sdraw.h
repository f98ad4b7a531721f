// CTovCanvSDraw: the scroll canvas. One strip per channel of every signal,
// each with the axes and the curve of that channel alone, all showing the
// same part of the x range: the range in scrollSpan + 1 equal parts, part
// scrollPosition shown (the sliders of the scroll window set both, then
// call RefreshCanvas).
#pragma once

#include <array>
#include <cstdint>

#include "draw/canv_mdraw.h"

class CTovCanvSDraw : public CTovCanvMDraw {
 public:
  CTovCanvSDraw(int32_t w, int32_t h, bool multi = true);
  ~CTovCanvSDraw() override;

  void Draw(wxDC& dc, bool flag) override;
  // Nothing: the strips draw their titles into the picture.
  void DrawTitles(wxDC& dc) override;
  // A block's markers in every strip of its channels, clipped to the strip.
  void DrawZoomMarkers(wxDC& dc) override;
  void DrawPosMarkers(wxDC& dc) override;
  bool SetSignal(CTovSignal* chain) override;
  void AddSignal(CTovSignal* chain) override;
  int16_t FindArea(double x, double y) override;
  // The multiple-signal canvas's text; every block then draws as a series.
  bool ReadWindow(std::istream& in, const std::string& file, std::string* error = nullptr) override;
  void CalcSignal(int16_t block) override;
  void LayoutAreas(wxDC& dc) override;
  // Block i's title line and its axis drawer's rectangle inside strip s.
  virtual void PlaceStrip(wxDC& dc, int16_t block, int16_t strip);
  // The y window of a block is its full extent, the x window the part of
  // the x range the sliders choose.
  void SetPageWindow(int16_t block);

  int16_t StripCount() const { return stripCount; }
  // The block shown in strip s at the last drawing.
  int16_t StripSignal(int s) const { return stripSignal[static_cast<size_t>(s)]; }

  double scrollSpan = 20;
  int32_t scrollPosition = 0;

 protected:
  // Strip s's block becomes current with the strip's plot rectangle, its x
  // page and its channel's y window; answers the block.
  int16_t FocusStrip(int16_t s);
  void DrawStripMarkers(wxDC& dc, bool zoom);
  // Every block's drawers replaced by the single-channel pair.
  void SeriesDrawers(int from);

  int16_t stripCount = 0;
  std::array<int16_t, kMaxCanvasAreas> stripSignal{};
  // The y window each strip was drawn with (its channel's own), so that a
  // read-out in the strip gives that channel's values.
  std::array<double, kMaxCanvasAreas> stripMinY{}, stripMaxY{};
};
