// CTovAxisDraw1D: the axes of a plain x-y plot: a y axis with numbers on the
// left, an x axis with numbers below (or at y = 0), unit texts, an optional
// frame and dashed grid lines. The base of the IBI, 3D-curve and grid axis
// drawers.
//
// Ticks lie at multiples of the block's steps (of whole decades on a
// logarithmic axis); a value within a millionth of a step of zero is 0. The
// tick loops are bounded (kMaxTicks) and count by index, so no window,
// however degenerate, can make them run away.
#pragma once

#include "draw/axis_draw.h"

class CTovAxisDraw1D : public CTovAxisDraw {
 public:
  static constexpr int kMaxTicks = 100000;

  void Draw(wxDC& dc, CTovCanvStyle& style) override;
  void DrawGrid(wxDC& dc, CTovCanvStyle& style) override;
  void CalcLayout(wxDC& dc, CTovCanvStyle& style) override;
  void DrawValue(wxDC& dc, CTovCanvStyle& style, double value) override;

  // format empty: no label.
  virtual void DrawXTick(wxDC& dc, const std::string& format, double v, double length, CTovCanvStyle& style);
  virtual void DrawYTick(wxDC& dc, const std::string& format, double v, double length, CTovCanvStyle& style);
  virtual void DrawXScale(wxDC& dc, CTovCanvStyle& style);
  virtual void DrawYScale(wxDC& dc, CTovCanvStyle& style);
  virtual void DrawXAxis(wxDC& dc, CTovCanvStyle& style);
  virtual void DrawYAxis(wxDC& dc, CTovCanvStyle& style);
  virtual void DrawXGrid(wxDC& dc, CTovCanvStyle& style);
  virtual void DrawYGrid(wxDC& dc, CTovCanvStyle& style);
  virtual void DrawBackground(wxDC& dc, CTovCanvStyle& style);

  // The y label width in characters, 4..20.
  int16_t CalcLabelChars(const CTovCanvStyle& style) const;
  void SplitUnits(wxDC& dc, const CTovCanvStyle& style);
  // First tick, end bound and distance; false when no usable ticks.
  bool CalcTicksX(const CTovCanvStyle& style, double* first, double* last, double* step) const;
  bool CalcTicksY(const CTovCanvStyle& style, double* first, double* last, double* step) const;
  bool CalcTicksZ(const CTovCanvStyle& style, double* first, double* last, double* step) const;
  void DrawXUnit(wxDC& dc, CTovCanvStyle& style);
  void DrawYUnit(wxDC& dc, CTovCanvStyle& style);

 protected:
  // The row of the top of the axis frame.
  int32_t FrameTop() const;
  // The right end of the x axis.
  int32_t AxisRight() const;
  // The row of the x axis: axisY, or the row of y = 0 when the axis lies there.
  int32_t XAxisRow(CTovCanvStyle& style);
};
