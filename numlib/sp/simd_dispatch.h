// Wider vector units through function multi-versioning with a run-time
// choice. SSE2 is the x86-64 baseline every build may use; a kernel written
// once as an always-inline template body is compiled a second time inside a
// function marked HALVARIND_TARGET_AVX2 (AVX2 and FMA), and callers pick that
// version when cpu_has_avx2() says the processor has both.
#pragma once

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define HALVARIND_HAS_AVX2_VERSION 1
#define HALVARIND_TARGET_AVX2 __attribute__((target("avx2,fma")))
#define HALVARIND_INLINE_KERNEL inline __attribute__((always_inline))
#else
#define HALVARIND_HAS_AVX2_VERSION 0
#define HALVARIND_TARGET_AVX2
#define HALVARIND_INLINE_KERNEL inline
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
