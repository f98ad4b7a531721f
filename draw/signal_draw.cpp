/*
 * Draws the titles, legends, symbols and value bars of a canvas's signals and clips lines to the
 * plot area. Titles take two passes: with draw false, DrawTitle works out each title rectangle and
 * may take its strip from plotRect; with draw true, it paints into that rectangle. Layout
 * therefore has to come before the painting of titles and of anything placed by plotRect. DrawAll,
 * DrawClipped and DrawValuesAt set the clipping region first and then release it together with the
 * pen, brush and font. Channels count from 0 here, but GetData and GetChannel take them from 1.
 */
#include "draw/copy_mode.h"
#include "draw/signal_draw.h"

#include <wx/dc.h>

#include <algorithm>
#include <string>

#include "draw/canv_style.h"
#include "draw/contour_maps.h"
#include "draw/pixel.h"
#include "draw/smooth_drawing.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"
#include "signal/text_services.h"

namespace {

int32_t trunc_px(double v) { return to_pixel(v); }

size_t entry(int c) { return static_cast<size_t>(c % kStyleChannels); }

bool is_black(const wxColour& c) { return c.Red() + c.Green() + c.Blue() == 0; }

// The legend's row samples are 20 pixels wide and up to 11 tall; a channel
// number follows 4 pixels right of the sample.
constexpr int32_t kSampleWidth = 20, kNameGap = 4, kMinRowPitch = 12;

std::string channel_name(int c) { return std::to_string(c + 1); }

// The width the channel numbers take right of the samples (0: no names).
int32_t legend_names_width(wxDC& dc, const CTovCanvStyle& style, int i) {
  // Only the last number is measured, since it has the most digits: 12 rows measure "12". A single
  // row carries no number and needs no width.
  const int rows = CTovSignalDraw::LegendRows(style, i);
  if (rows < 2) return 0;
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(wxString::FromUTF8(channel_name(rows - 1)), &w, &h);
  return kNameGap + w;
}

int32_t legend_pitch(wxDC& dc) { return std::max<int32_t>(kMinRowPitch, dc.GetCharHeight()); }

}  // namespace

int CTovSignalDraw::LegendRows(const CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const int32_t type = b.signal ? b.signal->Type : kSigSignal;
  // Only channel and complex signals get a row per channel; other types, a missing signal or a
  // dimension below 1 give one row.
  return (type == kSigChannel || type == kSigComplex) && b.signal ? std::max<int>(1, b.signal->Dim) : 1;
}

CTovRect CTovSignalDraw::LegendRect(wxDC& dc, const CTovCanvStyle& style, int i) {
  const CTovTextItem& t = style.Block(i).style.titleText;
  const CTovRect& r = t.rect;
  dc.SetFont(t.font);
  const int rows = LegendRows(style, i);
  // DrawLegend computes its left edge with the same expression. The two must change together, or
  // the samples leave the rectangle DrawArea clips to.
  const double x0 = trunc_px(r.x) + trunc_px(r.w + 4.0);
  const double w = x0 - r.x + kSampleWidth + 4 + legend_names_width(dc, style, i);
  const double h = std::max(r.h, 10.0 + rows * legend_pitch(dc));
  return CTovRect{r.x, r.y, std::max(r.w + 30, w), h};
}

CTovSignalDraw::CTovSignalDraw() { SetStyle(0); }
CTovSignalDraw::~CTovSignalDraw() = default;

void CTovSignalDraw::SetStyle(int n) { colourMap = static_cast<int16_t>(contour_colour_map(n, &red, &green, &blue)); }

void CTovSignalDraw::SetupDC(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigStyle& s = style.Block(i).style;
  use_copy_mode(dc);
  dc.SetPen(s.GetChannelPen());
  dc.SetBrush(CTovSigStyle::GetBrush(s.colour[0]));
}

void CTovSignalDraw::SelectChannel(wxDC& dc, const CTovCanvStyle& style, int i, int c) {
  const CTovSigStyle& s = style.Block(i).style;
  const int32_t colour = s.colour[entry(c)];
  use_copy_mode(dc);
  dc.SetPen(s.GetChannelPenAt(colour, static_cast<int>(entry(c))));
  dc.SetBrush(CTovSigStyle::GetBrush(colour));
}

void CTovSignalDraw::ResetDC(wxDC& dc) {
  // The null objects select the current pen, brush and font out of the DC, so it no longer holds
  // on to them.
  dc.SetPen(wxNullPen);
  dc.SetBrush(wxNullBrush);
  dc.SetFont(wxNullFont);
}

void CTovSignalDraw::ClipToPlot(wxDC& dc, const CTovCanvStyle& style) {
  const CTovRect& p = style.plotRect;
  // Leaves 6 pixels around the plot so that lines and symbols on its edge aren't cut; the size
  // grows by 12 because the origin moves by 6.
  dc.SetClippingRegion(trunc_px(p.x) - 6, trunc_px(p.y) - 6, trunc_px(p.w) + 12, trunc_px(p.h) + 12);
}

void CTovSignalDraw::DrawAll(wxDC& dc, CTovCanvStyle& style) {
  ClipToPlot(dc, style);
  for (int i = 0; i < style.signalCount; ++i) {
    style.current = static_cast<int16_t>(i);
    DrawSignal(dc, style, i);
  }
  dc.DestroyClippingRegion();
  ResetDC(dc);
}

void CTovSignalDraw::DrawClipped(wxDC& dc, CTovCanvStyle& style, int i) {
  ClipToPlot(dc, style);
  DrawSignal(dc, style, i);
  dc.DestroyClippingRegion();
  ResetDC(dc);
}

void CTovSignalDraw::DrawArea(wxDC& dc, CTovCanvStyle& style, int i, bool draw) {
  const CTovSmoothDrawing smooth(dc);
  const CTovTextItem& t = style.Block(i).style.titleText;
  const CTovRect& r = t.rect;
  // The region uses the rectangle as the last layout pass left it, so a paint before any layout is
  // clipped to a stale area.
  dc.SetClippingRegion(trunc_px(r.x), trunc_px(r.y), trunc_px(r.w), trunc_px(r.h));
  DrawTitle(dc, style, i, draw);
  dc.DestroyClippingRegion();
  if (t.legend && draw) {
    const CTovRect l = LegendRect(dc, style, i);  // the title may have moved
    dc.SetClippingRegion(trunc_px(l.x), trunc_px(l.y), trunc_px(l.w), trunc_px(l.h));
    DrawLegend(dc, style, i);
    dc.DestroyClippingRegion();
  }
}

// Each layout pass (draw false) can shrink plotRect again, so plotRect has to be set afresh before
// a new one.
void CTovSignalDraw::DrawAreas(wxDC& dc, CTovCanvStyle& style, bool draw) {
  for (int i = 0; i < style.signalCount; ++i) DrawArea(dc, style, i, draw);
}

void CTovSignalDraw::DrawTitle(wxDC& dc, CTovCanvStyle& style, int i, bool draw) {
  CTovSigBlock& b = style.Block(i);
  CTovTextItem& t = b.style.titleText;
  if (!t.show) return;
  const int32_t type = b.signal ? b.signal->Type : kSigSignal;
  // These transform types ignore the chosen vertical position and put the title at the block's
  // titleY.
  const int32_t v = (type & (kSigCwt | kSigWpd | kSigDwt)) ? 2 : t.posV;
  const wxColour bg = style.GetBackgroundColour(style.windowKind == 0 ? 0 : i);
  wxColour fg = t.sameColour ? b.style.GetDrawColour(b.style.colour[0]) : t.textColour;
  // Black text would vanish on a black background, so it turns white.
  if (is_black(fg) && is_black(bg)) fg = wxColour(255, 255, 255);
  use_copy_mode(dc);
  dc.SetFont(t.font);
  dc.SetTextForeground(fg);
  dc.SetTextBackground(bg);
  const int32_t cw = dc.GetCharWidth();
  const int32_t ch = dc.GetCharHeight();
  int32_t tw = CTovCanvStyle::TextColumns(t.text) * cw;
  CTovRect& r = t.rect;
  CTovRect& p = style.plotRect;
  int32_t x, y;
  // The position comes back out of the stored rectangle, undoing the 5 pixel border that r.Set
  // adds below. A title with extraFlag keeps its own rectangle even during layout.
  if (t.extraFlag || draw) {
    x = trunc_px(r.x) + 5;
    y = trunc_px(r.y) + 5;
    tw = trunc_px(r.w - 10);
  } else {
    // A right-aligned title leaves 25 pixels plus the channel numbers free for its legend.
    if (t.posH == 0) x = trunc_px(p.x) + 5;
    else if (t.posH == 1) x = trunc_px(p.x + p.w * 0.5 - tw / 2);
    else x = trunc_px(p.x + p.w - tw - 5) - (t.legend ? 25 + legend_names_width(dc, style, i) : 0);
    // The last choice stacks the titles by signal number: with a character height of 12, signal 2
    // starts (12 + 4) * 2 + 2 = 34 pixels below the plot's top.
    if (v == 0) y = trunc_px(p.y) + 2;
    else if (v == 1) y = trunc_px(p.y + p.h) - ch;
    else if (v == 2) y = b.titleY;
    else y = trunc_px(p.y) + (ch + 4) * i + 2;
    // A title too wide for the plot would start left of it; it is moved back to the left edge.
    if (x < p.x + 5) x = trunc_px(p.x) + 5;
  }
  if (draw) {
    CTovCanvStyle::DrawMultiLineText(dc, x, y, tw, trunc_px(r.h), t.text, t.align, 0);
    if (t.framed) {
      const int32_t x0 = trunc_px(r.x), y0 = trunc_px(r.y);
      const int32_t x1 = x0 + trunc_px(r.w) - 1, y1 = y0 + trunc_px(r.h) - 1;
      dc.DrawLine(x0, y0, x1, y0);
      dc.DrawLine(x0, y1, x1, y1);
      dc.DrawLine(x0, y0, x0, y1);
      dc.DrawLine(x1, y0, x1, y1);
    }
    return;
  }
  // A title with extraFlag takes no room from the plot.
  if (t.extraFlag) return;
  const int32_t n = count_lines(t.text);
  r.Set(x - 5, y - 5, tw + 10, ch + 10);
  // Moving the top down and cutting the height by the same amount keeps the bottom edge in place:
  // two lines of 12 pixels take 30. A bottom title only cuts the height, and the other positions
  // lie over the plot.
  if (v == 0) {
    p.y += n * ch + 6;
    p.h -= n * ch + 6;
  } else if (v == 1) {
    p.h -= ch + 6;
  }
}

void CTovSignalDraw::DrawLegend(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const CTovTextItem& t = b.style.titleText;
  if (!t.show) return;
  const int32_t x0 = trunc_px(t.rect.x) + trunc_px(t.rect.w + 4.0);
  dc.SetFont(t.font);
  const int32_t ch = dc.GetCharHeight();
  const int32_t pitch = legend_pitch(dc);
  // The first row on the middle of the title's first line (drawn 5 pixels
  // into its rectangle), the others one text line apart.
  int32_t y = trunc_px(t.rect.y) + 5 + ch / 2;
  const int rows = LegendRows(style, i);
  for (int c = 0; c < rows; ++c, y += pitch) {
    const size_t e = entry(c);
    SelectChannel(dc, style, i, c);
    if (rows > 1) {
      dc.SetTextForeground(b.style.GetDrawColour(b.style.colour[e]));
      // Raised by half the text height, so the number is centred on its sample line.
      dc.DrawText(wxString::FromUTF8(channel_name(c)), x0 + kSampleWidth + kNameGap, y - ch / 2);
    }
    const int32_t kind = b.style.pointType[e];
    switch (b.style.lineType[e]) {
      case kLine:
      case kLineDash:
        // DrawLine leaves out its end point, so this covers exactly the 20 pixels of kSampleWidth.
        dc.DrawLine(x0, y, x0 + 20, y);
        break;
      case kLinePoint:
        dc.DrawLine(x0, y, x0 + 20, y);
        [[fallthrough]];
      case kPoint:
        // Three symbols, at both ends and the middle of the sample; kLinePoint falls through to
        // here after its line.
        for (int32_t dx : {1, 10, 19}) DrawSmallSymbol(dc, x0 + dx, y, kind);
        break;
      case kPulse:
        dc.DrawLine(x0, y - 5, x0, y + 5);
        break;
      case kBar:
        for (int32_t dy = 0; dy < 3; ++dy) dc.DrawLine(x0, y + dy, x0 + 20, y + dy);
        break;
      case kSteps:
        dc.DrawLine(x0, y - 5, x0 + 8, y - 5);
        dc.DrawLine(x0 + 8, y, x0 + 12, y);
        dc.DrawLine(x0 + 12, y + 5, x0 + 20, y + 5);
        break;
      case kStem:
        dc.DrawLine(x0, y - 5, x0, y + 5);
        dc.DrawPoint(x0 - 1, y - 5);
        dc.DrawPoint(x0 + 1, y - 5);
        break;
      case kBoxes:
        dc.DrawLine(x0, y, x0 + 20, y);
        dc.DrawLine(x0, y + 2, x0 + 20, y + 2);
        break;
      case kBoxBar:
        for (int32_t dy = 0; dy < 3; ++dy) dc.DrawLine(x0, y + dy, x0 + 10, y + dy);
        break;
      default:
        break;
    }
  }
}

void CTovSignalDraw::DrawBox3D(wxDC&, CTovCanvStyle&, const double*) {}
void CTovSignalDraw::SetView3D(CTovCanvStyle&) {}

// Draws a symbol around (x, y) with the current pen and brush; s is the distance from the centre
// to an edge, except in the default ellipse, which is about s across. The polygon kinds are filled
// with the brush, the line kinds stay outlines.
void CTovSignalDraw::DrawSymbol(wxDC& dc, int32_t x, int32_t y, int32_t s, int32_t kind) {
  switch (kind) {
    case 1:
      // Each side starts where the last one ended, which fills in the end point DrawLine omits.
      dc.DrawLine(x - s, y + s, x - s, y - s);
      dc.DrawLine(x - s, y - s, x + s, y - s);
      dc.DrawLine(x + s, y - s, x + s, y + s);
      dc.DrawLine(x + s, y + s, x - s, y + s);
      break;
    case 2:
      dc.DrawLine(x - s, y + s, x, y - s);
      dc.DrawLine(x, y - s, x + s, y + s);
      dc.DrawLine(x + s, y + s, x - s, y + s);
      break;
    case 3: {
      const wxPoint p[4] = {{x - s, y + s}, {x - s, y - s}, {x + s, y - s}, {x + s, y + s}};
      dc.DrawPolygon(4, p, 0, 0, wxODDEVEN_RULE);
      break;
    }
    case 4: {
      const wxPoint p[3] = {{x - s, y + s}, {x, y - s}, {x + s, y + s}};
      dc.DrawPolygon(3, p, 0, 0, wxODDEVEN_RULE);
      break;
    }
    case 5:
      // The extra pixel at the far end makes the cross symmetrical, because DrawLine omits its end
      // point.
      dc.DrawLine(x, y + s, x, y - s - 1);
      dc.DrawLine(x - s, y, x + s + 1, y);
      break;
    case 6:
      dc.DrawLine(x - s, y - s, x + s + 1, y + s + 1);
      dc.DrawLine(x - s, y + s, x + s + 1, y - s - 1);
      break;
    case 7:
      DrawCircle(dc, x, y, s + 1);
      break;
    case 8:
      dc.DrawLine(x - s, y - s, x, y + s);
      dc.DrawLine(x, y + s, x + s, y - s);
      dc.DrawLine(x + s, y - s, x - s, y - s);
      break;
    case 9: {
      const wxPoint p[3] = {{x - s, y - s}, {x, y + s}, {x + s, y - s}};
      dc.DrawPolygon(3, p, 0, 0, wxODDEVEN_RULE);
      break;
    }
    default: {
      const int32_t h = s / 2;
      dc.DrawEllipse(x - h, y - h, s + 1, s + 1);
      break;
    }
  }
}

// Plots the circle by integer steps over one eighth of it and mirrors each point into the other
// seven. The sign of d tells whether b stays or drops by one: for r = 3, (a, b) goes from (0, 3)
// to (1, 3) and (2, 2), then stops. A radius of 0 leaves a single point.
void CTovSignalDraw::DrawCircle(wxDC& dc, int32_t x, int32_t y, int32_t r) {
  dc.DrawPoint(x + r, y);
  dc.DrawPoint(x - r, y);
  dc.DrawPoint(x, y + r);
  dc.DrawPoint(x, y - r);
  if (r <= 0) return;
  int32_t a = 0, b = r, d = 3 - 2 * r;
  while (a < b) {
    if (d < 0) {
      d += 4 * a + 6;
      a += 1;
    } else {
      d += 4 * (a - b) + 10;
      a += 1;
      b -= 1;
    }
    for (int32_t sx : {-1, 1})
      for (int32_t sy : {-1, 1}) {
        dc.DrawPoint(x + sx * a, y + sy * b);
        dc.DrawPoint(x + sx * b, y + sy * a);
      }
  }
}

namespace {

struct ClipBox {
  int32_t left, right, top, bottom;
  // One bit per side: 1 right, 2 left, 4 below, 8 above, 0 inside. Two ends sharing a bit lie
  // beyond the same side, so their line can't cross the box.
  int code(int32_t x, int32_t y) const {
    int c = x > right ? 1 : x < left ? 2 : 0;
    c |= y > bottom ? 4 : y < top ? 8 : 0;
    return c;
  }
};

}  // namespace

// Clips a line to the plot in place and returns false when it misses. The ends may come back
// swapped, so a caller can't count on their order.
bool CTovSignalDraw::ClipLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, const CTovCanvStyle& style) {
  const CTovRect& p = style.plotRect;
  // The box is a few pixels larger than the plot, while outside ends are moved onto the plot's own
  // edges. A moved end thus passes the test for that side despite pixel rounding, and lines barely
  // past the edge stay untouched.
  const ClipBox box{trunc_px(p.x - 4), trunc_px(p.x + p.w + 8), trunc_px(p.y - 4), trunc_px(p.y + p.h + 8)};
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int c1 = box.code(x1, y1), c2 = box.code(x2, y2);
  if (c1 == 0 && c2 == 0) return true;
  // Each end can lie outside two sides, so four moves are enough.
  for (int round = 0; round < 4; ++round) {
    if (c1 == 0 && c2 == 0) return true;
    if (c1 & c2) return false;
    // The end to be moved is always held in x1, y1, so the cases below handle only one end.
    if (c1 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(c1, c2);
    }
    // Converting before subtracting keeps far-apart coordinates from overflowing. The divisor
    // below isn't zero, because the other end doesn't share the side being clipped.
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    if (c1 & 2) {
      // y1 needs the old x1, so it is computed first: a line from (0, 0) to (100, 100) with the
      // plot's left edge at 50 gives y1 = 50, then x1 = 50.
      y1 = trunc_px(y1 + dy * (p.x - x1) / dx);
      x1 = trunc_px(p.x);
    } else if (c1 & 1) {
      y1 = trunc_px(y1 + (p.x + p.w - x1) * dy / dx);
      x1 = trunc_px(p.x + p.w);
    } else if (c1 & 4) {
      x1 = trunc_px(x1 + (p.y + p.h - y1) * dx / dy);
      y1 = trunc_px(p.y + p.h);
    } else if (c1 & 8) {
      x1 = trunc_px(x1 + dx * (p.y - y1) / dy);
      y1 = trunc_px(p.y);
    }
    c1 = box.code(x1, y1);
  }
  return true;
}

// Moves j to the next defined sample. It stops at end when none is left, so j has to be compared
// with end before data[j] is read.
void CTovSignalDraw::SkipUndefined(const float* data, int32_t& j, int32_t end) {
  while (j < end && data[j] == kUndefined) ++j;
}

// Draws a bar for each enabled channel's value at world position x. The first loop counts the
// enabled channels, because the bar width has to be known before any bar is placed.
void CTovSignalDraw::DrawValuesAt(wxDC& dc, CTovCanvStyle& style, double x) {
  ClipToPlot(dc, style);
  int n = 0;
  for (int i = 0; i < style.signalCount; ++i) {
    const CTovSigBlock& b = style.Block(i);
    if (!b.signal) continue;
    for (int c = 0; c < b.signal->Dim; ++c) n += b.style.drawChannel[entry(c)] ? 1 : 0;
  }
  if (n > 0) {
    const CTovRect& p = style.plotRect;
    // Each channel gets a slot of bw + 4 pixels: a plot 400 wide with 5 channels gives bars of 76
    // pixels, 80 apart.
    const int32_t bw = trunc_px(p.w - 4 * n) / n;
    // The first block's valueMode decides for all signals.
    const bool bars = style.Block(0).style.valueMode != 1;
    int k = 0;
    for (int i = 0; i < style.signalCount; ++i) {
      const CTovSigBlock& b = style.Block(i);
      const CTovSignal* s = b.signal;
      if (!s || s->Scale == 0) continue;
      // Sample index of x: with a shift of 10 and a scale of 0.5, x = 12 gives index 4. A zero
      // scale was skipped above because it would divide by zero.
      const int32_t j = trunc_px((x - s->Shift) / s->Scale);
      if (j < 0 || j >= s->Size) continue;
      for (int c = 0; c < s->Dim; ++c) {
        channel = static_cast<int16_t>(c);
        const float* data = s->GetData(static_cast<int16_t>(c + 1));
        // A channel can be shorter than its signal, so the index is checked against the channel's
        // own size too.
        if (b.style.drawChannel[entry(c)] && data && j < s->GetChannel(static_cast<int16_t>(c + 1))->Size &&
            data[j] != kUndefined) {
          SelectChannel(dc, style, i, c);
          const int32_t xl = trunc_px(p.x) + k * (bw + 4);
          const int32_t yv = style.WorldToPixelY(data[j]);
          const int32_t y0 = style.WorldToPixelY(0.0);
          if (bars) {
            // The bar spans from the value to the zero line, so negative values hang below it; the
            // clipping region cuts off what lies outside the plot.
            const wxPoint q[4] = {{xl, yv}, {xl + bw, yv}, {xl + bw, y0}, {xl, y0}};
            dc.DrawPolygon(4, q, 0, 0, wxODDEVEN_RULE);
          }
        }
        // Counts an enabled channel even when its value is undefined or missing, which leaves its
        // slot blank and the following bars in place.
        if (b.style.drawChannel[entry(c)]) ++k;
      }
    }
  }
  dc.DestroyClippingRegion();
  ResetDC(dc);
}
