// CTovSigBlock: one signal of a canvas: the signal drawn and the listed
// signal it came from (neither owned), the block's two drawers (owned), its
// style, world window, tick steps, origins, scales, full data extent and its
// zoom and position markers.
//
// Drawers are owned by exactly one block: assigning a block copies every
// other field (of each marker list only the markers in use) and leaves the
// target's drawers in place; moving a block also moves its drawers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "draw/marker.h"
#include "draw/sig_style.h"

class CTovSignal;
class CTovAxisDraw;
class CTovSignalDraw;

inline constexpr int kZoomMarkers = 50;
inline constexpr int kPosMarkers = 100;

class CTovSigBlock {
 public:
  CTovSigBlock();
  ~CTovSigBlock();
  CTovSigBlock(const CTovSigBlock&) = delete;
  CTovSigBlock& operator=(const CTovSigBlock& other);
  CTovSigBlock& operator=(CTovSigBlock&& other) noexcept;

  // The data value of a world coordinate: pow(base, v) on a logarithmic axis.
  double ToValueX(double x) const;
  double ToValueY(double y) const;
  double ToValueZ(double z) const;

  // Apply the drawing preferences ("Default values for channel", resp. "for
  // XY-plot"): colour (start + channel + preferred) % 126, the preferred width
  // and, with setTypes, line type and point; capture, fonts and axis settings.
  void SetDefaults(int16_t colourStart, bool setTypes);
  void SetDefaultsAlt(int16_t colourStart, bool setTypes);

  CTovSignal* signal = nullptr;
  CTovSignal* listed = nullptr;
  std::unique_ptr<CTovAxisDraw> axisDraw;
  std::unique_ptr<CTovSignalDraw> signalDraw;
  CTovSigStyle style;
  CTovVector3 worldMin, worldMax;
  CTovVector3 selMin, selMax;
  double stepY = 1.0, stepX = 1.0, stepZ = 1.0;
  double originX = 0.0;
  double sampleStep = 1.0;
  double scaleX = 1.0, scaleY = 1.0;
  double originY = 0.0;
  double scaleZ = 1.0;
  double fullMinY = 0.0, fullMaxY = 1.0, fullMinX = 0.0, fullMaxX = 1.0, fullMinZ = 0.0, fullMaxZ = 0.0;
  // The smallest positive y value of the data (0: none): where a
  // logarithmic y axis starts.
  double lowestPositiveY = 0.0;
  int32_t sampleCount = 0;
  int32_t titleY = 0;
  bool zoomed = false;
  int16_t zoomCount = 0;
  int16_t posCount = 0;
  std::array<CTovMarker, kZoomMarkers> zoomMarkers;
  std::array<CTovMarker, kPosMarkers> posMarkers;

 private:
  void CopyFields(const CTovSigBlock& other);
  void ApplyDefaults(int16_t colourStart, bool setTypes, int32_t type, int32_t width, int32_t colour, int32_t point);
};
