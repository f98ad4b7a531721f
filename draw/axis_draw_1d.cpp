/*
 * Lays out and draws the axes of an x-y plot. CalcLayout measures the font, fixes the margins and
 * axis lines and sets the style's plot rectangle; Draw then updates the scale and draws
 * background, axes, ticks and units from it. The scale methods store the tick range they used, and
 * DrawGrid repeats that range, so the order is CalcLayout, Draw, DrawGrid. Tick values include the
 * block's origin, which is taken off again before conversion to pixels.
 */
#include "draw/copy_mode.h"
#include "draw/axis_draw_1d.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw/canv_style.h"
#include "draw/number_format.h"
#include "draw/pixel.h"
#include "draw/smooth_drawing.h"
#include "draw/style_names.h"
#include "draw/text_layout.h"
#include "signal/listed_signal.h"

namespace {

// Divides the unit text: the x unit stands before this byte, the y unit after it.
constexpr char kUnitSeparator = '\xC8';

// A tick value within a millionth of a step of zero is zero: the sum of
// steps that should land on 0 leaves a rounding rest there, which would be
// labelled "-1.4e-17". Zero is judged against the step, so ticks of any
// magnitude (a step of 1e-30) keep their values.
double snap_zero(double v, double step) { return std::fabs(v) < 1e-6 * std::fabs(step) ? 0.0 : v; }

// The step whose multiples are tried for the ticks: the block's step on a
// linear axis, one decade on a logarithmic one (ticks lie on whole decades,
// as many as leave room for their labels).
double tick_unit(bool log, double step) { return log ? 1.0 : step; }

// first = floor(lo / step) * step, last = ceil(hi / step) * step + step / 100;
// false when the step or the bounds are not usable.
bool tick_bounds(double lo, double hi, double step, double* first, double* last) {
  // The negated test also rejects a step that is not a number. For lo = -0.3, hi = 1.2 and step
  // 0.5 the bounds become -0.5 and 1.505; the extra hundredth of a step lets the strict comparison
  // in for_ticks still reach 1.5.
  if (!(step > 0) || !std::isfinite(step)) return false;
  *first = std::floor(lo / step) * step;
  *last = std::ceil(hi / step) * step + 0.01 * step;
  return std::isfinite(*first) && std::isfinite(*last);
}

// Calls f(t) for t = first, first + step, ... below last, at most kMaxTicks
// times and never standing still.
template <class F>
void for_ticks(double first, double last, double step, F f) {
  if (!(step > 0) || !std::isfinite(first) || !std::isfinite(last)) return;
  double prev = first - step;
  for (int k = 0; k < CTovAxisDraw1D::kMaxTicks; ++k) {
    // Multiplying by the index keeps rounding errors from adding up over many steps.
    const double t = first + k * step;
    // With first = 1e20 and step 1 the sum does not change, so t equals prev and the loop ends.
    if (!(t < last) || t == prev) return;
    f(t);
    prev = t;
  }
}

}  // namespace

// With the values of CalcLayout this comes to the top of axisRect plus one character height, which
// leaves a text row above the frame.
int32_t CTovAxisDraw1D::FrameTop() const { return axisY - to_pixel(axisRect.h) + bottomMargin + charHeight; }

int32_t CTovAxisDraw1D::AxisRight() const { return axisX + to_pixel(axisRect.w) - leftMargin; }

// CalcLayout leaves zeroY either at the bottom marker or at 0 as a sign that the axis crosses the
// plot; here the 0 is replaced by the real row. The scale must be up to date, since the row comes
// from LinToPixelY.
int32_t CTovAxisDraw1D::XAxisRow(CTovCanvStyle& style) {
  if (style.Current().style.centerX && zeroY != kZeroAxisAtBottom) {
    zeroY = style.LinToPixelY(0);
    return zeroY;
  }
  return axisY;
}

// Needs charWidth and charHeight, so CalcLayout measures the font first. An x unit "s" before the
// separator and "mV" after it reserve two character widths on the right and two text rows at the
// top. Without a separator both units start out empty.
void CTovAxisDraw1D::SplitUnits(wxDC&, const CTovCanvStyle& style) {
  const CTovSigBlock& b = style.Current();
  yUnitHeight = xUnitWidth = 0;
  xUnit.clear();
  yUnit.clear();
  const std::string& text = b.style.unitText.text;
  const size_t sep = text.find(kUnitSeparator);
  if (sep != std::string::npos) {
    xUnit = text.substr(0, sep);
    // Room at the right end of the x axis only for a unit to show there.
    xUnitWidth = xUnit.empty() ? 0 : charWidth * (text_chars(xUnit) + 1);
    yUnit = text.substr(sep + 1);
    yUnitHeight = 2 * charHeight;
  }
  const int32_t type = b.style.lineType[0];
  const std::string unitZ = b.listed ? b.listed->UnitZ : std::string();
  if (type == kSurfaceX) {
    yUnit = unitZ;
  } else if (type == kSurfaceY) {
    // This surface runs along y, so the y unit moves to the horizontal axis and the z unit takes
    // the vertical one.
    xUnit = yUnit;
    yUnit = unitZ;
  }
}

// Formats the tick values and takes the longest label without its leading blanks, plus one spare
// character. The y unit has to fit as well. The limit of 20 keeps long numbers from using up the
// plot; DrawYTick shortens labels to this count.
int16_t CTovAxisDraw1D::CalcLabelChars(const CTovCanvStyle& style) const {
  const CTovSigBlock& b = style.Current();
  int widest = 4;
  double first, last;
  const double step = tick_unit(b.style.logY, b.stepY);
  if (tick_bounds(b.worldMin.y, b.worldMax.y, step, &first, &last)) {
    for_ticks(first, last, step, [&](double t) {
      const std::string label = format_number(b.style.formatY, b.ToValueY(snap_zero(t, step)));
      const int blanks = static_cast<int>(label.size() - strip_leading_blanks(label).size());
      widest = std::max(widest, text_chars(label) - blanks + 1);
    });
  }
  const std::string& unit = b.style.unitText.text;
  const size_t sep = unit.find(kUnitSeparator);
  if (sep != std::string::npos) widest = std::max(widest, text_chars(unit.substr(sep + 1)));
  return static_cast<int16_t>(std::min(widest, 20));
}

// The order matters: the font gives the character size, which the units and margins need, and the
// label width must be known before axisX. With charHeight 16, an axisRect from y = 10 with height
// 200 and the axis at the bottom, bottomMargin is 28 and axisY 182.
void CTovAxisDraw1D::CalcLayout(wxDC& dc, CTovCanvStyle& style) {
  const CTovSigBlock& b = style.Current();
  dc.SetFont(b.style.unitText.GetFont());
  charWidth = std::max(1, dc.GetCharWidth());
  charHeight = std::max(1, dc.GetCharHeight());
  SplitUnits(dc, style);
  bottomMargin = charHeight + 12;
  if (b.style.centerX) {
    zeroY = kZeroAxisAtBottom;
    // The x axis lies at y = 0 when zero falls inside the world window.
    if (!b.style.logY && b.worldMin.y < 0 && b.worldMax.y > 0) {
      zeroY = 0;
      // The numbers then stand at the zero line, so no text row is needed below the frame.
      bottomMargin = 12;
    }
  }
  axisY = to_pixel(axisRect.y) + to_pixel(axisRect.h) - bottomMargin;
  labelChars = CalcLabelChars(style);
  leftMargin = labelChars * charWidth + 10;
  axisX = to_pixel(axisRect.x) + leftMargin;
  const int32_t a = b.style.axisWidth;
  CTovRect p = axisRect;
  // The curves stay clear of the axis lines: the plot ends axisWidth + 4 pixels above axisY and 4
  // pixels before the right edge. yUnitHeight is taken from the height and added to y, so it
  // lowers the top without moving the bottom.
  p.x += leftMargin + a + 4;
  p.w -= leftMargin + a + 8;
  p.h -= bottomMargin + a + 8 + yUnitHeight;
  p.y += yUnitHeight + 4;
  style.plotRect = p;
}

void CTovAxisDraw1D::Draw(wxDC& dc, CTovCanvStyle& style) {
  // The tick distances and the zero row are found through LinToPixel calls, so the scale has to be
  // current before anything is drawn.
  style.CalcScale();
  const CTovSmoothDrawing smooth(dc);
  const CTovSigStyle& s = style.Current().style;
  if (s.drawAxes) {
    SetupDC(dc, style);
    // The background comes first, since it would paint over axis lines drawn earlier.
    DrawBackground(dc, style);
    DrawXAxis(dc, style);
    DrawYAxis(dc, style);
    DrawXScale(dc, style);
    DrawYScale(dc, style);
    DrawXUnit(dc, style);
    DrawYUnit(dc, style);
  } else if (s.frame) {
    SetupDC(dc, style);
    DrawBackground(dc, style);
    DrawXAxis(dc, style);
    DrawYAxis(dc, style);
  }
}

void CTovAxisDraw1D::DrawBackground(wxDC& dc, CTovCanvStyle& style) {
  const CTovSigStyle& s = style.Current().style;
  if (s.bgColourArea == s.bgColour) return;
  use_copy_mode(dc);
  const wxPen saved = dc.GetPen();
  dc.SetPen(CTovSigStyle::GetPen(s.bgColourArea, 1));
  const int32_t right = AxisRight();
  for (int32_t row = FrameTop(); row < axisY; ++row) dc.DrawLine(axisX, row, right, row);
  // The axis lines drawn next need the pen that SetupDC selected.
  dc.SetPen(saved);
}

void CTovAxisDraw1D::DrawXAxis(wxDC& dc, CTovCanvStyle& style) {
  const CTovSigStyle& s = style.Current().style;
  const int32_t e = AxisRight();
  if (s.frame) dc.DrawLine(axisX, FrameTop(), e, FrameTop());
  int32_t row = axisY;
  if (s.centerX && zeroY != kZeroAxisAtBottom) {
    // When the axis lies at y = 0, the frame still needs its lower edge at the bottom.
    if (s.frame) dc.DrawLine(axisX, axisY, e, axisY);
    row = XAxisRow(style);
  }
  dc.DrawLine(axisX, row, e, row);
}

void CTovAxisDraw1D::DrawYAxis(wxDC& dc, CTovCanvStyle& style) {
  dc.DrawLine(axisX, axisY, axisX, FrameTop());
  if (style.Current().style.frame) dc.DrawLine(AxisRight(), axisY, AxisRight(), FrameTop());
}

// Tries 1 to 40 times the unit until neighbouring ticks are far enough apart for a number. With
// first = 0, "%f" gives 8 characters, so 6 are required; at 8 pixels each that is 48 pixels, and a
// unit 20 pixels wide leads to k = 3. A step not below worldMax.x falls back to the unit. If no
// multiple fits, the result is false and DrawXScale draws nothing.
bool CTovAxisDraw1D::CalcTicksX(const CTovCanvStyle& style, double* first, double* last, double* step) const {
  const CTovSigBlock& b = style.Current();
  const double unit = tick_unit(b.style.logX, b.stepX);
  const double lo = b.worldMin.x + b.originX, hi = b.worldMax.x + b.originX;
  if (!tick_bounds(lo, hi, unit, first, last)) return false;
  // Large enough for "%f" of the largest double, which has 309 digits before the point.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", *first);
  const int c = std::max(4, static_cast<int>(std::string(buf).size()) - 2);
  for (int k = 1; k <= 40; ++k) {
    const double s = k * unit;
    // The distance between s and 2s is the pixel length of one step. The 64-bit subtraction cannot
    // overflow for far-off pixels.
    if (std::abs(static_cast<int64_t>(style.LinToPixelX(2 * s)) - style.LinToPixelX(s)) >= c * charWidth) {
      *step = b.worldMax.x > s ? s : unit;
      // Every k-th decade from a multiple of k.
      if (b.style.logX) tick_bounds(lo, hi, *step, first, last);
      return true;
    }
  }
  *step = unit;
  return false;
}

// Works like CalcTicksX, but numbers are stacked here, so one character height between ticks is
// enough.
bool CTovAxisDraw1D::CalcTicksY(const CTovCanvStyle& style, double* first, double* last, double* step) const {
  const CTovSigBlock& b = style.Current();
  const double unit = tick_unit(b.style.logY, b.stepY);
  const double lo = b.worldMin.y + b.originY, hi = b.worldMax.y + b.originY;
  if (!tick_bounds(lo, hi, unit, first, last)) return false;
  for (int k = 1; k <= 40; ++k) {
    const double s = k * unit;
    if (std::abs(static_cast<int64_t>(style.LinToPixelY(2 * s)) - style.LinToPixelY(s)) >= charHeight) {
      *step = s;
      // Rounds the bounds again to multiples of the chosen step: with k = 3, a first decade of 1
      // moves down to 0.
      if (b.style.logY) tick_bounds(lo, hi, *step, first, last);
      return true;
    }
  }
  *step = unit;
  return false;
}

// Makes no pixel test and returns true in all cases. Unusable bounds give first = last = 0, an
// empty range for a loop that stops below last. A linear axis gets a tick at every second stepZ.
bool CTovAxisDraw1D::CalcTicksZ(const CTovCanvStyle& style, double* first, double* last, double* step) const {
  const CTovSigBlock& b = style.Current();
  if (!tick_bounds(b.worldMin.z, b.worldMax.z, b.stepZ, first, last)) {
    *first = *last = 0.0;
    *step = b.stepZ;
    return true;
  }
  *step = b.style.logZ ? b.stepZ : 2 * b.stepZ;
  return true;
}

namespace {

// The minor ticks of a logarithmic axis inside one decade: f(offset, labelled).
template <class F>
void for_minor_ticks(double first, double last, double base, F f) {
  // The range in decades decides the density. For base 10, one decade (r = 1.01) gives labelled
  // ticks at 2, 3 to 9, and six decades give unlabelled ones at 2, 5 and 8. Above 10.1 decades the
  // count starts at 10, so base 10 has none.
  const double r = last - first;
  const int start = r > 10.1 ? 10 : 2;
  const int inc = r > 10.1 ? 5 : r > 5.1 ? 3 : 1;
  const int end = to_pixel(base);
  for (int j = start; j < end && j < 10000; j += inc) f(std::log(j) / std::log(base), std::fabs(r) < 1.9);
}

}  // namespace

void CTovAxisDraw1D::DrawXScale(wxDC& dc, CTovCanvStyle& style) {
  double first, last, step;
  if (!CalcTicksX(style, &first, &last, &step)) return;
  // Stored before the ticks are drawn, because DrawXTick judges zero against xStep; DrawXGrid uses
  // the same range later.
  xFirst = first;
  xLast = last;
  xStep = step;
  const CTovSigStyle& s = style.Current().style;
  for_ticks(first, last, step, [&](double t) {
    DrawXTick(dc, s.formatX, t, 8, style);
    // Minor ticks make sense only when each decade has its own main tick.
    if (s.logX && step == 1.0)
      for_minor_ticks(first, last, s.logBaseX, [&](double off, bool labelled) {
        DrawXTick(dc, labelled ? s.formatX : std::string(), t + off, 4, style);
      });
  });
}

void CTovAxisDraw1D::DrawYScale(wxDC& dc, CTovCanvStyle& style) {
  double first, last, step;
  if (!CalcTicksY(style, &first, &last, &step)) return;
  yFirst = first;
  yLast = last;
  yStep = step;
  const CTovSigStyle& s = style.Current().style;
  for_ticks(first, last, step, [&](double t) {
    DrawYTick(dc, s.formatY, t, 8, style);
    if (s.logY && step == 1.0)
      for_minor_ticks(first, last, s.logBaseY, [&](double off, bool) { DrawYTick(dc, std::string(), t + off, 4, style); });
  });
}

void CTovAxisDraw1D::DrawXTick(wxDC& dc, const std::string& format, double v, double length, CTovCanvStyle& style) {
  const CTovSigBlock& b = style.Current();
  v = snap_zero(v, xStep);
  const int32_t px = style.LinToPixelX(v - b.originX);
  // Ticks on the y axis line or in the room kept for the x unit are left out. The bounds of
  // CalcTicksX may lie outside the window, so such ticks do arrive here.
  if (!(axisX < px && px < axisRect.x + axisRect.w - xUnitWidth)) return;
  const int32_t row = XAxisRow(style);
  dc.DrawLine(px, row, px, row + to_pixel(length));
  if (format.empty()) return;
  // On a logarithmic axis v is an exponent: base 10, v = 3 and origin 0 are labelled as 1000.
  const double value = b.style.logX ? std::pow(b.style.logBaseX, v - b.originX) + b.originX : v;
  const std::string label = strip_leading_blanks(format_number(format, value));
  // Centred below the tick: four characters of 8 pixels at px = 200 start at 184.
  dc_draw_text(dc, label, px - text_chars(label) * charWidth / 2, row + 12);
}

void CTovAxisDraw1D::DrawYTick(wxDC& dc, const std::string& format, double v, double length, CTovCanvStyle& style) {
  const CTovSigBlock& b = style.Current();
  v = snap_zero(v, yStep);
  const int32_t py = style.LinToPixelY(v - b.originY);
  // Keeps numbers below the y unit and off the x axis corner.
  if (!(axisRect.y + yUnitHeight + 12 < py && py < axisY)) return;
  dc.DrawLine(axisX - to_pixel(length), py, axisX, py);
  if (format.empty()) return;
  std::string label = format_number(format, b.ToValueY(v));
  const wxString w = wxString::FromUTF8(label);
  // FromUTF8 returns an empty string for bytes that are not valid UTF-8; the label is then
  // converted with the default encoding.
  wxString cut = w.empty() ? wxString(label) : w;
  while (static_cast<int>(cut.length()) > labelChars) cut.erase(0, 1);
  // Right-aligned to end 10 pixels left of the axis, clear of the 8-pixel tick. The label has at
  // most labelChars characters by now, so it starts no further left than axisRect.
  dc.DrawText(cut, axisX - (static_cast<int>(cut.length()) * charWidth + 10), py - charHeight / 2);
}

void CTovAxisDraw1D::DrawXUnit(wxDC& dc, CTovCanvStyle& style) {
  if (xUnit.empty()) return;
  const int32_t row = XAxisRow(style);
  // Shares the row of the numbers and lies in the room that xUnitWidth keeps free of ticks.
  dc_draw_text(dc, xUnit, to_pixel(axisRect.x + axisRect.w - 2) - (text_chars(xUnit) - 1) * charWidth, row + 12);
}

void CTovAxisDraw1D::DrawYUnit(wxDC& dc, CTovCanvStyle&) {
  if (yUnit.empty()) return;
  dc_draw_text(dc, yUnit, axisX - text_chars(yUnit) * charWidth - 10, to_pixel(charHeight + axisRect.y + 2));
}

// Redraws the y scale and writes the value centred below the x axis, where the x numbers would
// stand. CalcScale is not called here, so the style's scale is used as it is.
void CTovAxisDraw1D::DrawValue(wxDC& dc, CTovCanvStyle& style, double value) {
  const CTovSigStyle& s = style.Current().style;
  if (!s.drawAxes) return;
  const CTovSmoothDrawing smooth(dc);
  SetupDC(dc, style);
  DrawYAxis(dc, style);
  DrawYScale(dc, style);
  DrawXAxis(dc, style);
  const std::string text = format_number(s.formatY, value);
  dc_draw_text(dc, text, to_pixel(axisRect.x + axisRect.w * 0.5 - (text_chars(text) * charWidth) / 2.0), axisY + 12);
}

void CTovAxisDraw1D::DrawGrid(wxDC& dc, CTovCanvStyle& style) {
  const CTovSigStyle& s = style.Current().style;
  if (!s.drawAxes) return;
  SetupDC(dc, style);
  use_copy_mode(dc);
  dc.SetPen(s.GetGridPen());
  if (s.gridX) DrawXGrid(dc, style);
  if (s.gridY) DrawYGrid(dc, style);
  // Deselects the grid pen from the drawing context.
  dc.SetPen(wxNullPen);
}

// Before any x scale has been drawn xStep is 0 and for_ticks does nothing. Unlike the ticks, the
// lines may run above the x unit, since that room matters only below the axis.
void CTovAxisDraw1D::DrawXGrid(wxDC& dc, CTovCanvStyle& style) {
  const double origin = style.Current().originX;
  for_ticks(xFirst, xLast, xStep, [&](double t) {
    const int32_t px = style.LinToPixelX(t - origin);
    if (axisX < px && px < axisRect.x + axisRect.w) dc.DrawLine(px, axisY, px, FrameTop());
  });
}

void CTovAxisDraw1D::DrawYGrid(wxDC& dc, CTovCanvStyle& style) {
  const double origin = style.Current().originY;
  for_ticks(yFirst, yLast, yStep, [&](double t) {
    // Takes the origin off as DrawYTick does, so the line meets its tick.
    const int32_t py = style.LinToPixelY(t - origin);
    if (py < axisY && py > axisRect.y + yUnitHeight) dc.DrawLine(axisX, py, AxisRight(), py);
  });
}
