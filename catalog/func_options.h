// The four processing options shared by the catalogue, every module and the
// macro interpreter: which data window, FFT routine and interpolation a run
// uses. The catalogue keeps the values in force as parameter texts of the
// functions SpectralOptions (4200) and BasicOptions (1016); see
// CTovFuncStore::GetOptions / SetOptions.
#pragma once

#include <cstdint>

struct CTovFuncOptions {
  // Data window index of apply_window: 0 Bartlett .. 8 Welch.
  int16_t WindowType = 8;
  // FFT routine: 0 mixed radix, 1 Cooley-Tukey, 2 radix 2.
  int16_t FftType = 0;
  // Interpolation of alignment and resampling: 0 linear (Lagrange order 1),
  // 1 Lagrange of InterpolationOrder, 2 windowed sinc, 3 cubic spline.
  int16_t InterpolationType = 1;
  int16_t InterpolationOrder = 1;

  friend bool operator==(const CTovFuncOptions&, const CTovFuncOptions&) = default;
};

// The options in force when the program starts: the initial parameter texts of
// SpectralOptions ("0" FFT, "8" window) and BasicOptions ("3" spline, order "5").
// They differ from the member defaults above, which a module keeps only when the
// catalogue holds neither options function.
inline constexpr CTovFuncOptions kStartupFuncOptions{8, 0, 3, 5};
