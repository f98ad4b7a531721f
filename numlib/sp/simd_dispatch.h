// Wider vector units through function multi-versioning with a run-time
// choice. SSE2 is the x86-64 baseline every build may use; a kernel written
// once as an always-inline template body is compiled again inside functions
// marked HALVARIND_TARGET_AVX2 (AVX2 and FMA) or HALVARIND_TARGET_AVX512
// (AVX-512 F/VL/DQ/BW besides: the same eight-float vectors, but 32 vector
// registers instead of 16), and callers pick a version by what
// cpu_has_avx2() and cpu_has_avx512() say of the processor.
#pragma once

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define HALVARIND_HAS_AVX2_VERSION 1
#define HALVARIND_TARGET_AVX2 __attribute__((target("avx2,fma")))
#define HALVARIND_TARGET_AVX512 \
  __attribute__((target("avx2,fma,avx512f,avx512vl,avx512dq,avx512bw")))
#define HALVARIND_INLINE_KERNEL inline __attribute__((always_inline))
#define HALVARIND_INLINE_LAMBDA __attribute__((always_inline))
#else
#define HALVARIND_HAS_AVX2_VERSION 0
#define HALVARIND_TARGET_AVX2
#define HALVARIND_TARGET_AVX512
#define HALVARIND_INLINE_KERNEL inline
#define HALVARIND_INLINE_LAMBDA
#endif

// True when the AVX2 versions may run on this processor (never on other
// architectures).
inline bool cpu_has_avx2() {
#if HALVARIND_HAS_AVX2_VERSION
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
#else
  return false;
#endif
}

// True when the AVX-512 versions may run (the processor has AVX2 and FMA
// too, and the system saves the wider register file).
inline bool cpu_has_avx512() {
#if HALVARIND_HAS_AVX2_VERSION
  static const bool has = cpu_has_avx2() && __builtin_cpu_supports("avx512f") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
  return has;
#else
  return false;
#endif
}
