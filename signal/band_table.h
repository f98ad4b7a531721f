// The band table of a wavelet signal: one CTovBand per band (Noct*Nvoice for
// a continuous, Noct + 1 for a discrete transform). The signal bar creates it
// when such a signal is listed, the signal owns and releases it, and the
// wavelet drawer fills and reads the bands while it draws. The small value
// type CTovVector3 lives here because the signal store is below the drawing
// code; the drawing code adds its text form as free functions.
#pragma once

#include <cstdint>

struct CTovVector3 {
  double x = 0.0, y = 0.0, z = 0.0;
  void Zero() { x = y = z = 0.0; }
  void Set(double ax, double ay, double az) {
    x = ax;
    y = ay;
    z = az;
  }
  bool operator==(const CTovVector3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const CTovVector3& o) const { return !(*this == o); }
};

// origin: world x of the band's left edge, world y of its lower edge, 0;
// scale: pixels per world unit in x and y, pixel row of the band's top.
struct CTovBand {
  CTovVector3 origin;
  CTovVector3 scale;
};

class CTovPointArray {
 public:
  // n bands with zeroed origins; a count below 1 holds no bands.
  explicit CTovPointArray(int16_t n) : items(n > 0 ? new CTovBand[n] : nullptr), count(n > 0 ? n : 0) {}
  ~CTovPointArray() { delete[] items; }
  CTovPointArray(const CTovPointArray&) = delete;
  CTovPointArray& operator=(const CTovPointArray&) = delete;

  CTovBand* items;
  int16_t count;
  double bandHeight = 0.0;  // pixel height of one band
};
