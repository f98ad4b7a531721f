// In-place DFTs of P = 2, 3, 4, 5 and 8 values in the forward direction, on
// split real and imaginary parts, written once for any arithmetic type T:
// float for single butterflies, a short vector for several side by side.
#pragma once

#include "numlib/sp/simd_dispatch.h"

namespace fft_engine {

inline constexpr float kSqrtHalf = 0.70710678118654752f;

template <int P>
struct Butterfly;

template <>
struct Butterfly<2> {
  template <class T>
  static HALVARIND_INLINE_KERNEL void apply(T* xr, T* xi) {
    const T r = xr[0] - xr[1], i = xi[0] - xi[1];
    xr[0] += xr[1];
    xi[0] += xi[1];
    xr[1] = r;
    xi[1] = i;
  }
};

template <>
struct Butterfly<3> {
  template <class T>
  static HALVARIND_INLINE_KERNEL void apply(T* xr, T* xi) {
    constexpr float kHalf = 0.5f;
    constexpr float kSin = 0.86602540378443865f;  // sin(2 pi / 3)
    const T tr = xr[1] + xr[2], ti = xi[1] + xi[2];
    const T dr = xr[1] - xr[2], di = xi[1] - xi[2];
    const T mr = xr[0] - kHalf * tr, mi = xi[0] - kHalf * ti;
    xr[0] += tr;
    xi[0] += ti;
    // -i sin * d
    xr[1] = mr + kSin * di;
    xi[1] = mi - kSin * dr;
    xr[2] = mr - kSin * di;
    xi[2] = mi + kSin * dr;
  }
};

template <>
struct Butterfly<4> {
  template <class T>
  static HALVARIND_INLINE_KERNEL void apply(T* xr, T* xi) {
    const T t0r = xr[0] + xr[2], t0i = xi[0] + xi[2];
    const T t1r = xr[0] - xr[2], t1i = xi[0] - xi[2];
    const T t2r = xr[1] + xr[3], t2i = xi[1] + xi[3];
    const T t3r = xi[1] - xi[3], t3i = xr[3] - xr[1];  // -i (x1 - x3)
    xr[0] = t0r + t2r;
    xi[0] = t0i + t2i;
    xr[2] = t0r - t2r;
    xi[2] = t0i - t2i;
    xr[1] = t1r + t3r;
    xi[1] = t1i + t3i;
    xr[3] = t1r - t3r;
    xi[3] = t1i - t3i;
  }
};

template <>
struct Butterfly<5> {
  template <class T>
  static HALVARIND_INLINE_KERNEL void apply(T* xr, T* xi) {
    constexpr float c1 = 0.30901699437494742f;   // cos(2 pi / 5)
    constexpr float c2 = -0.80901699437494742f;  // cos(4 pi / 5)
    constexpr float s1 = 0.95105651629515357f;   // sin(2 pi / 5)
    constexpr float s2 = 0.58778525229247313f;   // sin(4 pi / 5)
    const T ar = xr[1] + xr[4], ai = xi[1] + xi[4];
    const T br = xr[2] + xr[3], bi = xi[2] + xi[3];
    const T dar = xr[1] - xr[4], dai = xi[1] - xi[4];
    const T dbr = xr[2] - xr[3], dbi = xi[2] - xi[3];
    const T p1r = xr[0] + c1 * ar + c2 * br, p1i = xi[0] + c1 * ai + c2 * bi;
    const T p2r = xr[0] + c2 * ar + c1 * br, p2i = xi[0] + c2 * ai + c1 * bi;
    const T q1r = s1 * dar + s2 * dbr, q1i = s1 * dai + s2 * dbi;
    const T q2r = s2 * dar - s1 * dbr, q2i = s2 * dai - s1 * dbi;
    xr[0] += ar + br;
    xi[0] += ai + bi;
    // X1 = p1 - i q1, X4 = p1 + i q1, X2 = p2 - i q2, X3 = p2 + i q2
    xr[1] = p1r + q1i;
    xi[1] = p1i - q1r;
    xr[4] = p1r - q1i;
    xi[4] = p1i + q1r;
    xr[2] = p2r + q2i;
    xi[2] = p2i - q2r;
    xr[3] = p2r - q2i;
    xi[3] = p2i + q2r;
  }
};

template <>
struct Butterfly<8> {
  template <class T>
  static HALVARIND_INLINE_KERNEL void apply(T* xr, T* xi) {
    T er[4] = {xr[0], xr[2], xr[4], xr[6]}, ei[4] = {xi[0], xi[2], xi[4], xi[6]};
    T orr[4] = {xr[1], xr[3], xr[5], xr[7]}, oi[4] = {xi[1], xi[3], xi[5], xi[7]};
    Butterfly<4>::apply<T>(er, ei);
    Butterfly<4>::apply<T>(orr, oi);
    // o1 *= (1 - i)/sqrt2, o2 *= -i, o3 *= (-1 - i)/sqrt2
    const T o1r = kSqrtHalf * (orr[1] + oi[1]), o1i = kSqrtHalf * (oi[1] - orr[1]);
    const T o2r = oi[2], o2i = -orr[2];
    const T o3r = kSqrtHalf * (oi[3] - orr[3]), o3i = -kSqrtHalf * (orr[3] + oi[3]);
    xr[0] = er[0] + orr[0];
    xi[0] = ei[0] + oi[0];
    xr[4] = er[0] - orr[0];
    xi[4] = ei[0] - oi[0];
    xr[1] = er[1] + o1r;
    xi[1] = ei[1] + o1i;
    xr[5] = er[1] - o1r;
    xi[5] = ei[1] - o1i;
    xr[2] = er[2] + o2r;
    xi[2] = ei[2] + o2i;
    xr[6] = er[2] - o2r;
    xi[6] = ei[2] - o2i;
    xr[3] = er[3] + o3r;
    xi[3] = ei[3] + o3i;
    xr[7] = er[3] - o3r;
    xi[7] = ei[3] - o3i;
  }
};

}  // namespace fft_engine
