// Short vectors through the compiler's vector extensions: four doubles (one
// AVX register or two SSE2 ones) and four floats, with unaligned loads and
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
