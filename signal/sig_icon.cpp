/*
 * Draws a signal as a small icon of 22 by 22 cells. Curves are mapped into a virtual square of 150
 * by 150, their lines counted in Cells, and Paint colours the cells hit most; grids mark their
 * cells directly. Painting the first channel clears the background, so a second channel is laid
 * over it, and the wavelet frame comes last.
 */
#include "signal/sig_icon.h"

#include <algorithm>
#include <cmath>

#include "signal/listed_signal.h"

namespace {

// Colours as the GUI library's colour database names them.
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBrown = 0xA52A2A;
constexpr uint32_t kPink = 0xFFC0CB;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kKhaki = 0x9F9F5F;

constexpr int kN = CTovSigIcon::kSize;  // 22 cells a side
constexpr double kSquare = 150.0;       // the virtual square the pictures plot into

// Only complex signals tell their two channels apart by colour; for the other kinds first changes
// nothing.
uint32_t PenColour(int32_t type, bool first) {
  switch (type) {
    case kSigContour:
    case kSigGrid: return kBrown;
    case kSigPlot: return kPink;
    case kSigChannel: return kBlue;
    case kSigComplex: return first ? kRed : kGreen;
    case kSigIbi: return kKhaki;
    default: return kRed;
  }
}

// A coordinate of the virtual square, truncated toward zero (and kept in
// the range of an int).
int Trunc(double v) {
  if (!(v == v)) return -1;  // not a number: off the square
  return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

// Hit counts of the 22 x 22 cells.
struct Cells {
  int count[kN][kN] = {};
  int largest = 0;
  int hits = 0;

  void Hit(int x, int y) {
    // Scales 150 units to 22 cells: 75 gives cell 11 and 149 gives 21, while 150 gives 22, which
    // lies outside and is not counted.
    int cx = static_cast<int>(std::trunc(x * static_cast<double>(kN) / kSquare));
    int cy = static_cast<int>(std::trunc(y * static_cast<double>(kN) / kSquare));
    if (cx < 0 || cx >= kN || cy < 0 || cy >= kN) return;
    largest = std::max(largest, ++count[cy][cx]);
    ++hits;
  }

  // The line walk: only lines that go right, with no negative coordinate.
  void Line(int x0, int y0, int x1, int y1) {
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x1 > 300 || x0 >= x1) return;
    int dx = x1 - x0, dy = std::abs(y1 - y0), sy = y1 > y0 ? 1 : -1;
    // The sign of err decides whether a step goes sideways or up or down, not both. The walk stops
    // on reaching x1 without hitting it; a following line starts there. The step limit bounds
    // steep lines, as y has no upper limit here.
    int err = dx - dy, x = x0, y = y0;
    for (int steps = 0; x < x1 && steps < 484; ++steps) {
      Hit(x, y);
      if (err >= 0) {
        err -= dy;
        ++x;
      } else {
        err += dx;
        y += sy;
      }
    }
  }
};

void Fill(CTovSigIcon& icon, uint32_t colour) { std::fill(std::begin(icon.pixels), std::end(icon.pixels), colour); }

// Paints the cells with the most hits, lowering the threshold until at
// least one is drawn.
void Paint(CTovSigIcon& icon, const Cells& cells, int largest, int hits, int32_t type, bool first) {
  if (first) Fill(icon, kLightGrey);
  uint32_t pen = PenColour(type, first);
  int m = largest;
  if (m < 1) return;
  // Hits spread over few cells lower the bar: a largest count of 40 with 300 hits gives 7, so m
  // becomes 10 and the threshold 2. With 800 hits the quotient is 20, m stays 40 and the threshold
  // is 10.
  if (hits / m <= 9) m /= 4;
  int threshold = std::max(m / 4, 1);
  for (int pass = 1; pass <= 21; ++pass) {
    bool drawn = false;
    for (int r = 0; r < kN; ++r)
      for (int c = 0; c < kN; ++c)
        if (cells.count[r][c] > 0 && cells.count[r][c] >= threshold) {
          icon.pixels[r * kN + c] = pen;
          drawn = true;
        }
    if (drawn || threshold == 1) break;
    --threshold;
  }
}

// The value range of an inter-beat-interval series: its record keeps no
// extremes (both are 0), so they come from the samples.
void SampleRange(const CTovChannel& ch, double& lower, double& upper) {
  bool any = false;
  for (int32_t i = 0; i < ch.Size; ++i) {
    const float v = ch.Data[i];
    // Undefined and infinite samples would ruin the scale. If no sample is left, the caller's
    // bounds stay as they were.
    if (v == kUndefined || !std::isfinite(v)) continue;
    lower = any ? std::min<double>(lower, v) : v;
    upper = any ? std::max<double>(upper, v) : v;
    any = true;
  }
}

void Waveform(const CTovSignal& sig, int16_t n, CTovSigIcon& icon) {
  double lower = 0, upper = 0;
  const CTovChannel* ch = sig.GetChannel(n);
  if (ch && !sig.GetRange(n, lower, upper, true)) return;
  if (ch && ch->Data && sig.Type == kSigIbi) SampleRange(*ch, lower, upper);
  Cells cells;
  if (ch && ch->Data && sig.GetSize() > 0) {
    // A constant signal gets a range of 1 around its value, which avoids a division by zero and
    // puts the line in the middle: a constant 5 gives 4.5 to 5.5 and y = 75.
    if (lower == upper) {
      upper += 0.5;
      lower -= 0.5;
    }
    float yf = static_cast<float>(kSquare / (upper - lower));
    if (yf == 0.0f || yf < 1e-7f) yf = 0.001f;
    float xf = static_cast<float>(kSquare / sig.GetSize());
    int32_t i = 0;
    while (i < ch->Size && ch->Data[i] == kUndefined) ++i;
    if (i < ch->Size) {
      // Rows count downwards, so the scaled value is taken from 150: the upper extreme lands at 0,
      // the lower one at 150.
      int px = 0, py = Trunc(kSquare - (ch->Data[i] - lower) * yf);
      for (++i; i < ch->Size; ++i) {
        // The previous point is kept, so the next line bridges the gap.
        if (ch->Data[i] == kUndefined) continue;
        int x = Trunc(i * static_cast<double>(xf)), y = Trunc(kSquare - (ch->Data[i] - lower) * yf);
        cells.Line(px, py, x, y);
        // Moves on even when Line drew nothing. With 1500 samples about ten share one x, and the
        // next line to the right starts from the last of them.
        px = x;
        py = y;
      }
    }
  }
  Paint(icon, cells, cells.largest, cells.hits, sig.Type, n == 1);
}

void XyPicture(const CTovSignal& sig, CTovSigIcon& icon) {
  Cells cells;
  double yl = 0, yu = 0, xl = 0, xu = 0;
  const float* xs = sig.GetData(-2);
  const float* ys = sig.GetData(-1);
  if (xs && ys && sig.GetRange(-1, yl, yu, true) && sig.GetRange(-2, xl, xu, true)) {
    double yf = yu - yl == 0 ? 0.01 : kSquare / (yu - yl);
    if (yf <= 0 || yf < 1e-7) yf = 0.001;
    double xf = xu - xl == 0 ? 0.01 : kSquare / (xu - xl);
    int32_t n = std::min(sig.GetChannel(1)->Size, sig.GetChannel(2)->Size);
    bool have = false;
    int px = 0, py = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (xs[i] == kUndefined || ys[i] == kUndefined) continue;
      int x = Trunc((xs[i] - xl) * xf), y = Trunc(kSquare - (ys[i] - yl) * yf);
      // Line ignores steps that do not go right, so the parts of a curve that run back leave no
      // hits.
      if (have) cells.Line(px, py, x, y);
      px = x;
      py = y;
      have = true;
    }
  }
  Paint(icon, cells, cells.largest, cells.hits, sig.Type, true);
}

void GridPicture(const CTovSignal& sig, CTovSigIcon& icon) {
  Cells cells;
  double lower = 0, upper = 0;
  const CTovSigGrid& g = sig.Grid;
  if (g.GetValueRange(lower, upper) && g.xsize > 0 && g.ysize > 0) {
    // Only values above the middle of the range are marked.
    double mid = (lower + upper) / 2;
    for (int32_t r = 0; r < g.ysize; ++r)
      for (int32_t c = 0; c < g.xsize; ++c)
        if (g.rows[r][c] > mid) {
          // Computed in 64 bits so that the product cannot overflow. In a grid 44 wide, column 43
          // falls into cell 21.
          int64_t cx = static_cast<int64_t>(c) * kN / g.xsize;
          // Grid row 0 goes to the bottom of the icon, cell row 21.
          int64_t cy = kN - 1 - static_cast<int64_t>(r) * kN / g.ysize;
          cells.count[cy][cx] = 10;
        }
  }
  // With these fixed counts Paint gets 105 / 10 = 10, keeps m at 10 and starts at threshold 2, so
  // every marked cell, holding 10, is painted.
  Paint(icon, cells, 10, 105, sig.Type, true);
}

// A black line of width 1 without its last point, as the GUI library draws it.
void BlackLine(CTovSigIcon& icon, int x0, int y0, int x1, int y1) {
  // Handles upright lines going down and level lines going right; the ends must lie inside the
  // icon, as nothing is clipped. From (1,1) to (1,21) it fills rows 1 to 20.
  if (x0 == x1)
    for (int y = y0; y < y1; ++y) icon.pixels[y * kN + x0] = kBlack;
  else
    for (int x = x0; x < x1; ++x) icon.pixels[y0 * kN + x] = kBlack;
}

void WaveletFrame(CTovSigIcon& icon) {
  BlackLine(icon, 1, 1, 1, 21);
  BlackLine(icon, 21, 1, 21, 21);
  BlackLine(icon, 1, 1, 21, 1);
  BlackLine(icon, 1, 21, 21, 21);
  // Rows 7 and 14 divide the frame into three bands.
  BlackLine(icon, 1, 7, 21, 7);
  BlackLine(icon, 1, 14, 21, 14);
}

}  // namespace

void draw_signal_icon(const CTovSignal& sig, CTovSigIcon& icon) {
  switch (sig.Type) {
    case kSigContour:
    case kSigPlot:
      XyPicture(sig, icon);
      break;
    case kSigGrid:
      GridPicture(sig, icon);
      break;
    default:
      Waveform(sig, 1, icon);
      if (sig.Dim >= 2) Waveform(sig, 2, icon);
      break;
  }
  if (sig.Type == kSigCwt || sig.Type == kSigDwt || sig.Type == kSigWpd) WaveletFrame(icon);
  // Column 11 halves the bands, which sets this kind apart from the other framed ones.
  if (sig.Type == kSigWpd) BlackLine(icon, 11, 1, 11, 21);
}
