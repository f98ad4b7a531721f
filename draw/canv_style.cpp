/*
 * Maps data coordinates to pixels for the current block and pixels back to data values for a block
 * given by index. Both directions read the block's world window and scales together with the
 * shared plot rectangle, so CalcScale has to run again for a block after its window or the
 * rectangle changes. Band signals are the exception: their inverse mapping uses the origin and
 * scale stored in the band under the pixel.
 */
#include "draw/canv_style.h"

#include <cmath>

#include "draw/pixel.h"
#include "signal/listed_signal.h"

CTovCanvStyle::CTovCanvStyle() = default;
CTovCanvStyle::~CTovCanvStyle() = default;

double CTovCanvStyle::ShiftOf(const CTovSigBlock& b) const { return b.signal ? b.signal->Shift : 0.0; }

int32_t CTovCanvStyle::WorldToPixelX(double x) const {
  const CTovSigBlock& b = Current();
  // With Shift 5 and originX 2, x = 1 is mapped as 4.
  const double v = x + ShiftOf(b) - b.originX;
  return b.style.logX ? LogToPixelX(v) : LinToPixelX(v);
}

int32_t CTovCanvStyle::WorldToPixelY(double y) const { return Current().style.logY ? LogToPixelY(y) : LinToPixelY(y); }

int32_t CTovCanvStyle::WorldToPixelZ(double z) const { return Current().style.logZ ? LogToPixelZ(z) : LinToPixelZ(z); }

int32_t CTovCanvStyle::LinToPixelX(double x) const {
  const CTovSigBlock& b = Current();
  return to_pixel((x - b.worldMin.x) * b.scaleX + 0.5 + plotRect.x);
}

int32_t CTovCanvStyle::LinToPixelY(double y) const {
  const CTovSigBlock& b = Current();
  // Pixel rows grow downward, so the height is taken from the bottom edge: y = 20 in a window from
  // 0 at scale 2, plot top 10 and height 100, gives 110 - 40.5, row 69.
  return to_pixel(plotRect.y + plotRect.h - ((y - b.worldMin.y) * b.scaleY + 0.5));
}

int32_t CTovCanvStyle::LinToPixelZ(double z) const { return LinToPixelY(z); }

int32_t CTovCanvStyle::LogToPixelX(double x) const {
  const CTovSigBlock& b = Current();
  // The negated test also catches NaN, which then lands on the left edge like zero and negative
  // values.
  if (!(x > 0)) return to_pixel(plotRect.x);
  // worldMin.x already holds an exponent here: for base 10, minimum 1, scale 50 and plot left 20,
  // x = 1000 lands on pixel 120.
  return to_pixel((std::log(x) / std::log(b.style.logBaseX) - b.worldMin.x) * b.scaleX + 0.5 + plotRect.x);
}

int32_t CTovCanvStyle::LogToPixelY(double y) const {
  const CTovSigBlock& b = Current();
  if (!(y > 0)) return to_pixel(plotRect.y + plotRect.h);
  return to_pixel(plotRect.y + plotRect.h - ((std::log(y) / std::log(b.style.logBaseY) - b.worldMin.y) * b.scaleY + 0.5));
}

int32_t CTovCanvStyle::LogToPixelZ(double z) const {
  const CTovSigBlock& b = Current();
  if (!(z > 0)) return to_pixel(plotRect.y + plotRect.h);
  return to_pixel(plotRect.y + plotRect.h - ((std::log(z) / std::log(b.style.logBaseZ) - b.worldMin.y) * b.scaleZ + 0.5));
}

int32_t CTovCanvStyle::LinToLengthX(double x) const {
  const CTovSigBlock& b = Current();
  return to_pixel((x - b.worldMin.x) * b.scaleX + 0.5);
}

int32_t CTovCanvStyle::LinToLengthY(double y) const {
  const CTovSigBlock& b = Current();
  return to_pixel((y - b.worldMin.y) * b.scaleY + 0.5);
}

namespace {

bool is_band_kind(int32_t type) { return type == kSigCwt || type == kSigDwt; }

// The band whose pixel rows hold py (strictly inside), or null.
const CTovBand* band_at(const CTovSignal* s, int32_t py) {
  const CTovPointArray* bands = s ? s->GetBands() : nullptr;
  if (!bands) return nullptr;
  for (int16_t i = 0; i < bands->count; ++i) {
    const CTovBand& b = bands->items[i];
    if (b.scale.z < py && py < b.scale.z + bands->bandHeight) return &b;
  }
  return nullptr;
}

}  // namespace

double CTovCanvStyle::BandPixelToWorldX(int32_t px, int n, int32_t py) const {
  const CTovBand* b = band_at(Block(n).signal, py);
  return b && b->scale.x != 0 ? (px - plotRect.x) / b->scale.x + b->origin.x : 0.0;
}

double CTovCanvStyle::BandPixelToWorldY(int32_t py, int n) const {
  const CTovSignal* s = Block(n).signal;
  const CTovBand* b = band_at(s, py);
  // scale.z is the band's top row: with top 100, height 40, scale.y 2 and origin.y 5, row 130
  // gives 10 / 2 + 5 = 10.
  return b && b->scale.y != 0 ? (b->scale.z + s->GetBands()->bandHeight - py) / b->scale.y + b->origin.y : 0.0;
}

double CTovCanvStyle::PixelToWorldX(int32_t px, int n, int32_t py) const {
  const CTovSigBlock& b = Block(n);
  const int32_t type = b.signal ? b.signal->Type : kSigSignal;
  double x;
  if (is_band_kind(type)) x = BandPixelToWorldX(px, n, py);
  else if (type == kSigWpd) x = 0.0;
  else x = (px - plotRect.x) / b.scaleX + b.worldMin.x;
  return b.ToValueX(x);
}

double CTovCanvStyle::PixelToWorldY(int32_t py, int n, int32_t) const {
  const CTovSigBlock& b = Block(n);
  const int32_t type = b.signal ? b.signal->Type : kSigSignal;
  double y;
  if (is_band_kind(type)) y = BandPixelToWorldY(py, n);
  else if (type == kSigWpd) y = 0.0;
  else y = (plotRect.y + plotRect.h - py) / b.scaleY + b.worldMin.y;
  return b.ToValueY(y);
}

void CTovCanvStyle::CalcScale() {
  CTovSigBlock& b = Current();
  const double rx = b.worldMax.x - b.worldMin.x;
  const double ry = b.worldMax.y - b.worldMin.y;
  const double rz = b.worldMax.z - b.worldMin.z;
  b.scaleX = rx != 0 ? plotRect.w / rx : 0.001;
  b.scaleY = ry != 0 ? plotRect.h / ry : 0.001;
  b.scaleZ = rz > 0 ? plotRect.h / rz : 0.001;
  // Catches an empty plot rectangle and NaN ranges too; the inverse mappings divide by scaleX and
  // scaleY.
  for (double* s : {&b.scaleX, &b.scaleY, &b.scaleZ})
    if (*s == 0 || !std::isfinite(*s)) *s = 0.001;
}

void CTovCanvStyle::ResetZoom(int n) {
  CTovSigBlock& b = Block(n);
  // Only the requested window changes here; CalcWorld and then CalcScale carry it into the
  // mapping.
  b.style.from.Set(b.fullMinX, b.fullMinY, b.fullMinZ);
  b.style.to.Set(b.fullMaxX, b.fullMaxY, b.fullMaxZ);
  b.zoomed = false;
}

wxColour CTovCanvStyle::GetBackgroundColour(int n) const { return CTovSigStyle::GetColour(Block(n).style.bgColour); }

int32_t CTovCanvStyle::ChannelsBefore(int n) const {
  // An index at or past signalCount gives 0, not the total.
  if (n < 1 || n >= signalCount) return 0;
  int32_t sum = 0;
  for (int i = 0; i < n; ++i)
    if (blocks[static_cast<size_t>(i)].listed) sum += blocks[static_cast<size_t>(i)].listed->Dim;
  return sum;
}
