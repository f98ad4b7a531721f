// Whole forward DFTs of N = 8, 16, 32 or 64 points of eight columns side by
// side, held in registers (or the stack): the radix-8 butterfly, and for
// longer N two steps of radix 4 or 8 with roots computed at compile time.
// N = 128, 256 or 512 add one radix-2, 4 or 8 step through a scratch block
// that stays in the first-level cache.
#pragma once

#include <array>
#include <utility>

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

// cos and -sin of 2 pi t / N for 0 <= t < N: the root of t - N/2 with its
// sign flipped by the half turn.
template <int N>
constexpr std::pair<float, float> forward_root(int t) {
  const auto& w = kForwardRoots<N>;
  const float sign = t < N / 2 ? 1.0f : -1.0f;
  const int u = t < N / 2 ? t : t - N / 2;
  return {sign * w[2 * u], sign * w[2 * u + 1]};
}

// The twiddles of the first step of ColumnDftLarge<N>: cos and -sin of
// 2 pi b k1 / N for b < 64 and 1 <= k1 < N/64, at 2 ((k1 - 1) 64 + b).
template <int N>
constexpr std::array<float, 2 * (N - 64)> large_twiddles() {
  std::array<float, 2 * (N - 64)> out{};
  for (int k1 = 1; k1 < N / 64; ++k1)
    for (int b = 0; b < 64; ++b) {
      const auto [c, s] = forward_root<N>(b * k1);
      out[2 * ((k1 - 1) * 64 + b)] = c;
      out[2 * ((k1 - 1) * 64 + b) + 1] = s;
    }
  return out;
}

template <int N>
inline constexpr std::array<float, 2 * (N - 64)> kLargeTwiddles = large_twiddles<N>();

}  // namespace columns_detail

// The two radices of a register transform of N = A B points: A-point
// butterflies first (over rows b, b + B, ...), then B-point ones.
template <int N>
struct ColumnRadices;
template <>
struct ColumnRadices<16> {
  static constexpr int A = 4, B = 4;
};
template <>
struct ColumnRadices<32> {
  static constexpr int A = 8, B = 4;
};
template <>
struct ColumnRadices<64> {
  static constexpr int A = 8, B = 8;
};

// ColumnDft<N>::apply(in_r, in_i, step, out_r, out_i): the DFTs of eight
// columns, input row j at in_r + j step (eight floats), into out_r[k],
// out_i[k]. With j = B a + b and k = k1 + A k2: the A-point transforms over
// a of each b, times e^(-2 pi i b k1 / N), then the B-point transforms over
// b of each k1.
template <int N>
struct ColumnDft {
  static HALVARIND_INLINE_KERNEL void apply(const float* in_r, const float* in_i, int step,
                                            simd::Float8* out_r, simd::Float8* out_i) {
    constexpr int A = ColumnRadices<N>::A, B = ColumnRadices<N>::B;
    simd::Float8 yr[N], yi[N];  // A-point results of b at b A + k1
    const auto first = [&](int b) HALVARIND_INLINE_LAMBDA {
      simd::Float8* xr = yr + b * A;
      simd::Float8* xi = yi + b * A;
#pragma GCC unroll 8
      for (int a = 0; a < A; ++a) {
        xr[a] = simd::load8(in_r + (B * a + b) * step);
        xi[a] = simd::load8(in_i + (B * a + b) * step);
      }
      Butterfly<A>::template apply<simd::Float8>(xr, xi);
#pragma GCC unroll 8
      for (int k1 = 1; k1 < A; ++k1) {
        const int t = b * k1;  // below N
        if (t == 0) continue;
        const auto [c, s] = columns_detail::forward_root<N>(t);
        const simd::Float8 vr = xr[k1], vi = xi[k1];
        xr[k1] = vr * c - vi * s;
        xi[k1] = vr * s + vi * c;
      }
    };
    const auto second = [&](int k1) HALVARIND_INLINE_LAMBDA {
      simd::Float8 zr[B], zi[B];
#pragma GCC unroll 8
      for (int b = 0; b < B; ++b) {
        zr[b] = yr[b * A + k1];
        zi[b] = yi[b * A + k1];
      }
      Butterfly<B>::template apply<simd::Float8>(zr, zi);
#pragma GCC unroll 8
      for (int k2 = 0; k2 < B; ++k2) {
        out_r[k1 + A * k2] = zr[k2];
        out_i[k1 + A * k2] = zi[k2];
      }
    };
    if constexpr (N == 64) {
      // The 64-point transform keeps its loops over the butterflies rolled:
      // with all eight radix-8 butterflies unrolled the scheduler spreads
      // them over more values than 16 AVX2 registers hold, and the spills
      // cost more than the loop (about 10 % at 512 and 1024 points).
#pragma GCC unroll 1
      for (int b = 0; b < B; ++b) first(b);
#pragma GCC unroll 1
      for (int k1 = 0; k1 < A; ++k1) second(k1);
    } else {
#pragma GCC unroll 8
      for (int b = 0; b < B; ++b) first(b);
#pragma GCC unroll 8
      for (int k1 = 0; k1 < A; ++k1) second(k1);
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

// ColumnDftLarge<N>::apply(in_r, in_i, step, scratch, store) for N = R 64
// (R = 2, 4, 8): the DFTs of eight columns, input row j at in_r + j step,
// bin k handed to store(k, re, im). With j = 64 a + b and k = k1 + R k2: the
// R-point transforms over a of each b, times e^(-2 pi i b k1 / N), into
// scratch (2 N 8 floats), then the 64-point transforms over b of each k1.
template <int N>
struct ColumnDftLarge {
  static constexpr int R = N / 64;
  template <class Store>
  static HALVARIND_INLINE_KERNEL void apply(const float* in_r, const float* in_i, int step,
                                            float* scratch, Store store) {
    const auto& w = columns_detail::kLargeTwiddles<N>;
    float* const sr = scratch;
    float* const si = scratch + N * 8;
#pragma GCC unroll 1
    for (int b = 0; b < 64; ++b) {
      simd::Float8 xr[R], xi[R];
#pragma GCC unroll 8
      for (int a = 0; a < R; ++a) {
        xr[a] = simd::load8(in_r + (64 * a + b) * step);
        xi[a] = simd::load8(in_i + (64 * a + b) * step);
      }
      Butterfly<R>::template apply<simd::Float8>(xr, xi);
      simd::store8(sr + b * 8, xr[0]);
      simd::store8(si + b * 8, xi[0]);
#pragma GCC unroll 8
      for (int k1 = 1; k1 < R; ++k1) {
        const float c = w[2 * ((k1 - 1) * 64 + b)], s = w[2 * ((k1 - 1) * 64 + b) + 1];
        const simd::Float8 vr = xr[k1], vi = xi[k1];
        simd::store8(sr + (k1 * 64 + b) * 8, vr * c - vi * s);
        simd::store8(si + (k1 * 64 + b) * 8, vr * s + vi * c);
      }
    }
#pragma GCC unroll 1
    for (int k1 = 0; k1 < R; ++k1) {
      simd::Float8 zr[64], zi[64];
      ColumnDft<64>::apply(sr + k1 * 64 * 8, si + k1 * 64 * 8, 8, zr, zi);
#pragma GCC unroll 8
      for (int k2 = 0; k2 < 64; ++k2) store(k1 + R * k2, zr[k2], zi[k2]);
    }
  }
};

}  // namespace fft_engine
