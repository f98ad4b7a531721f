// Short vectors through the compiler's vector extensions: four doubles (one
// AVX register or two SSE2 ones), four floats and eight floats, with unaligned loads and
// stores, so that the kernels vectorise the same way in every build.
//
// The helpers are always inlined, and the vectors never cross a real call:
// GCC's note that passing 32-byte vectors by value changes the calling
// convention (-Wpsabi) does not concern them, so it is off in every file that
// includes this header.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace simd {

typedef double Double4 __attribute__((vector_size(32)));
typedef long long Mask4 __attribute__((vector_size(32)));
typedef float Float4 __attribute__((vector_size(16)));
typedef float Float8 __attribute__((vector_size(32)));

// Eight floats at any float-aligned address, read or written as one vector
// (a copy through memcpy may be split into 16-byte pieces when the value sits
// on the stack).
typedef float UnalignedFloat8 __attribute__((vector_size(32), aligned(4), may_alias));

inline __attribute__((always_inline)) Float8 load8(const float* p) {
  return *reinterpret_cast<const UnalignedFloat8*>(p);
}

inline __attribute__((always_inline)) void store8(float* p, const Float8& v) {
  *reinterpret_cast<UnalignedFloat8*>(p) = v;
}

inline __attribute__((always_inline)) Float8 splat8(float x) { return Float8{} + x; }

// The eight rows r[0..7] as columns: afterwards r[c][i] holds the old r[i][c].
inline __attribute__((always_inline)) void transpose8(Float8* r) {
  Float8 t[8], u[8];
  for (int i = 0; i < 8; i += 2) {
    t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
    t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
  }
  for (int i = 0; i < 8; i += 4)
    for (int j = 0; j < 2; ++j) {
      u[i + 2 * j] = __builtin_shufflevector(t[i + j], t[i + j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
      u[i + 2 * j + 1] = __builtin_shufflevector(t[i + j], t[i + j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    }
  for (int c = 0; c < 4; ++c) {
    r[c] = __builtin_shufflevector(u[c], u[c + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    r[c + 4] = __builtin_shufflevector(u[c], u[c + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

inline __attribute__((always_inline)) Double4 load4(const double* p) {
  Double4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// Four floats from p, widened to double.
inline __attribute__((always_inline)) Double4 load4(const float* p) {
  Float4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return __builtin_convertvector(v, Double4);
}

// p[0], p[2], p[4], p[6] widened to double (reads p[0..7]).
inline __attribute__((always_inline)) Double4 load4_even(const float* p) {
  Float4 lo, hi;
  __builtin_memcpy(&lo, p, sizeof lo);
  __builtin_memcpy(&hi, p + 4, sizeof hi);
  return __builtin_convertvector(__builtin_shufflevector(lo, hi, 0, 2, 4, 6), Double4);
}

inline __attribute__((always_inline)) void store4(double* p, const Double4& v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// Rounded to float and stored at p[0], p[stride], p[2 stride], p[3 stride].
inline __attribute__((always_inline)) void store4(float* p, int stride, const Double4& v) {
  const Float4 f = __builtin_convertvector(v, Float4);
  if (stride == 1) {
    __builtin_memcpy(p, &f, sizeof f);
    return;
  }
  for (int q = 0; q < 4; ++q) p[q * stride] = f[q];
}

inline __attribute__((always_inline)) Double4 abs4(const Double4& v) {
  const Mask4 magnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL,
                           0x7fffffffffffffffLL};
  return reinterpret_cast<Double4>(reinterpret_cast<Mask4>(v) & magnitude);
}

}  // namespace simd
