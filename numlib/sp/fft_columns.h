// Whole forward DFTs of N = 8, 16, 32 or 64 points of eight columns side by
// side, held in registers (or the stack): the radix-8 butterfly, and for
// longer N an even/odd split with roots computed at compile time.
#pragma once

#include <array>

#include "numlib/sp/fft_butterflies.h"
#include "numlib/sp/simd_vector.h"

namespace fft_engine {

namespace columns_detail {

// sin x and cos x for |x| <= pi/4 by their series, at compile time in
// double (the terms fall below 2^-60 long before the last one).
constexpr double sin_small(double x) {
  double term = x, sum = x;
  for (int k = 1; k < 14; ++k) {
    term *= -x * x / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}
constexpr double cos_small(double x) {
  double term = 1.0, sum = 1.0;
  for (int k = 1; k < 14; ++k) {
    term *= -x * x / ((2 * k - 1) * (2 * k));
    sum += term;
  }
  return sum;
}

// cos and -sin of 2 pi k / N for k < N/2, reduced by octants so that the
// series only sees angles up to pi/4.
template <int N>
constexpr std::array<float, N> forward_roots() {
  constexpr double kPi = 3.14159265358979323846264338327950288;
  std::array<float, N> out{};  // cos at 2k, -sin at 2k + 1
  for (int k = 0; k < N / 2; ++k) {
    // 2 pi k / N = (pi/4) (8k/N): octant o = floor(8k/N), rest r in [0, 1).
    const int e = 8 * k;
    const int o = e / N;
    const double r = static_cast<double>(e % N) / N * (kPi / 4);
    const double rc = (kPi / 4) - r;
    double c = 0, s = 0;
    switch (o) {
      case 0: c = cos_small(r); s = sin_small(r); break;
      case 1: c = sin_small(rc); s = cos_small(rc); break;
      case 2: c = -sin_small(r); s = cos_small(r); break;
      case 3: c = -cos_small(rc); s = sin_small(rc); break;
      default: break;
    }
    out[2 * k] = static_cast<float>(c);
    out[2 * k + 1] = static_cast<float>(-s);
  }
  return out;
}

template <int N>
inline constexpr std::array<float, N> kForwardRoots = forward_roots<N>();

}  // namespace columns_detail

// ColumnDft<N>::apply(in_r, in_i, step, out_r, out_i): the DFTs of eight
// columns, input row j at in_r + j step (eight floats), into out_r[k],
// out_i[k]; each half is the transform of the even or odd rows, written in
// place, then combined with the roots.
template <int N>
struct ColumnDft {
  static HALVARIND_INLINE_KERNEL void apply(const float* in_r, const float* in_i, int step,
                                            simd::Float8* out_r, simd::Float8* out_i) {
    constexpr int H = N / 2;
    ColumnDft<H>::apply(in_r, in_i, 2 * step, out_r, out_i);
    ColumnDft<H>::apply(in_r + step, in_i + step, 2 * step, out_r + H, out_i + H);
    const auto& w = columns_detail::kForwardRoots<N>;
    for (int k = 0; k < H; ++k) {
      const float c = w[2 * k], s = w[2 * k + 1];
      const simd::Float8 orr = out_r[k + H], oi = out_i[k + H];
      const simd::Float8 tr = orr * c - oi * s, ti = orr * s + oi * c;
      const simd::Float8 er = out_r[k], ei = out_i[k];
      out_r[k] = er + tr;
      out_i[k] = ei + ti;
      out_r[k + H] = er - tr;
      out_i[k + H] = ei - ti;
    }
  }
};

template <>
struct ColumnDft<8> {
  static HALVARIND_INLINE_KERNEL void apply(const float* in_r, const float* in_i, int step,
                                            simd::Float8* out_r, simd::Float8* out_i) {
    for (int j = 0; j < 8; ++j) {
      out_r[j] = simd::load8(in_r + j * step);
      out_i[j] = simd::load8(in_i + j * step);
    }
    Butterfly<8>::apply<simd::Float8>(out_r, out_i);
  }
};

}  // namespace fft_engine
