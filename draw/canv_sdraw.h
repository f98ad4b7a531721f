// CTovCanvSDraw: the scroll canvas. One strip per channel of every signal,
// each with the axes and the curve of that channel alone, all showing the
// same part of the x range: the range in scrollSpan + 1 equal parts, part
// scrollPosition shown (the sliders of the scroll window set both).
#pragma once

#include <array>
#include <cstdint>

#include "draw/canv_mdraw.h"

class CTovCanvSDraw : public CTovCanvMDraw {
 public:
  CTovCanvSDraw(int32_t w, int32_t h, bool multi = true);
  ~CTovCanvSDraw() override;

  void Draw(wxDC& dc, bool flag) override;
  bool SetSignal(CTovSignal* chain) override;
  void AddSignal(CTovSignal* chain) override;
  int16_t FindArea(double x, double y) override;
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
  // Every block's drawers replaced by the single-channel pair.
  void SeriesDrawers(int from);
  void DrawStrips(wxDC& dc, CTovSignal& scratch);

  int16_t stripCount = 0;
  std::array<int16_t, kMaxCanvasAreas> stripSignal{};
};
