/*
 * Checks the Fourier transforms against references computed in double precision. Seeded random
 * signals pass through transform, which also checks the status, and the result is compared by
 * relative RMS error with direct sums over chosen bins or, for long signals, with an independent
 * fast transform over all bins. Other tests use inputs with known spectra, round trips, refused
 * arguments, the resampling path of fft_pow2, the Carray interface and two concurrent threads. A
 * direction of -1 is forward and 1 is inverse, and neither divides by n.
 */
#include "numlib/sp/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "numlib/sp/resample.h"

namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// Real and imaginary parts lie in separate arrays, as the transforms expect. Both start at zero
// and must keep equal length, since n() looks at re alone.
struct Signal {
  std::vector<float> re, im;
  explicit Signal(int n) : re(n), im(n) {}
  int n() const { return static_cast<int>(re.size()); }
};

// The same n and seed reproduce the same signal, so a failure can be repeated.
Signal random_signal(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  Signal s(n);
  for (int i = 0; i < n; ++i) {
    s.re[i] = u(gen);
    s.im[i] = u(gen);
  }
  return s;
}

// The roots e^(2 pi i t / n), t < n, each from its own cos and sin.
std::vector<cd> unit_roots(int64_t n) {
  // Separate evaluation keeps rounding from building up, as it would if each root were multiplied
  // from the last.
  std::vector<cd> w(n);
  for (int64_t t = 0; t < n; ++t) {
    const double a = 2.0 * kPi * static_cast<double>(t) / static_cast<double>(n);
    w[t] = cd(std::cos(a), std::sin(a));
  }
  return w;
}

// One bin of the DFT by direct summation in double; the angle j k mod n is
// reduced exactly in integers.
cd reference_bin(const Signal& x, const std::vector<cd>& roots, int k, int dir) {
  // Plain doubles through pointers, so that unoptimised sanitizer builds
  // run it in seconds.
  const int64_t n = x.n();
  const float* xr = x.re.data();
  const float* xi = x.im.data();
  // The standard lets an array of std::complex<double> be read as pairs of doubles, so root t sits
  // at w[2t] and w[2t + 1].
  const double* w = reinterpret_cast<const double*>(roots.data());
  const double sign = dir < 0 ? -1.0 : 1.0;  // the conjugate root for the forward direction
  double sr = 0, si = 0;
  int64_t t = 0;  // j k mod n
  for (int64_t j = 0; j < n; ++j) {
    const double wr = w[2 * t], wi = sign * w[2 * t + 1];
    sr += xr[j] * wr - xi[j] * wi;
    si += xr[j] * wi + xi[j] * wr;
    t += k;
    // One subtraction is enough only while 0 <= k < n, because then t + k < 2n. For n = 6 and k =
    // 4, t runs 0, 4, 2, 0, 4, 2.
    if (t >= n) t -= n;
  }
  return cd(sr, si);
}

// Builds a new root table on each call, which suits short signals; reference shares one table
// among its bins.
cd reference_bin(const Signal& x, int k, int dir) { return reference_bin(x, unit_roots(x.n()), k, dir); }

Signal transform(fft_function f, const Signal& x, int dir) {
  Signal y(x.n());
  // EXPECT rather than ASSERT, because a googletest ASSERT cannot be used in a function that
  // returns a value.
  EXPECT_EQ(f(x.re.data(), x.im.data(), x.n(), y.re.data(), y.im.data(), dir), 0);
  return y;
}

// values[i] belongs to bins[i]; the order is free and a bin may occur twice.
struct Reference {
  std::vector<int> bins;
  std::vector<cd> values;
};

Reference reference(const Signal& x, std::vector<int> bins, int dir) {
  Reference r{std::move(bins), {}};
  const std::vector<cd> roots = unit_roots(x.n());
  // The loop must read r.bins, since the parameter bins has been moved from.
  for (int k : r.bins) r.values.push_back(reference_bin(x, roots, k, dir));
  return r;
}

// sqrt(sum |y - ref|^2 / sum |ref|^2) over the reference's bins.
double relative_rms(const Signal& y, const Reference& ref) {
  double err = 0, norm = 0;
  for (size_t i = 0; i < ref.bins.size(); ++i) {
    const int k = ref.bins[i];
    err += std::norm(cd(y.re[k], y.im[k]) - ref.values[i]);
    norm += std::norm(ref.values[i]);
  }
  // A repeated bin counts as often as it is listed. The reference must not be zero in all of its
  // bins, or this divides by zero.
  return std::sqrt(err / norm);
}

std::vector<int> all_bins(int n) {
  std::vector<int> b(n);
  for (int i = 0; i < n; ++i) b[i] = i;
  return b;
}

// fft_pow2 is left out because it resamples lengths that are not powers of two and so does not
// give their exact DFT.
const fft_function kExact[] = {fft_mixed_radix, fft_recursive};

TEST(FftExact, EveryLengthUpTo256MatchesTheDirectDft) {
  for (fft_function f : kExact) {
    for (int n = 1; n <= 256; ++n) {
      const Signal x = random_signal(n, n);
      for (int dir : {-1, 1}) {
        const Signal y = transform(f, x, dir);
        EXPECT_LT(relative_rms(y, reference(x, all_bins(n), dir)), 1e-5)
            << "n=" << n << " dir=" << dir;
      }
    }
  }
}

// Lengths that reach every kind of stage (large prime factors after other
// factors, two Bluestein stages, general odd radices). The error is the RMS
// over a random sample of bins, each summed directly.
TEST(FftExact, MixedLengthsWithLargePrimeFactorsMatchTheDirectDft) {
  const int lengths[] = {67 * 71, 2 * 4099, 3 * 61 * 8, 7 * 11 * 13 * 5, 1009 * 1024};
  std::mt19937 gen(7);
  for (int n : lengths) {
    const Signal x = random_signal(n, n);
    std::uniform_int_distribution<int> pick(0, n - 1);
    std::vector<int> bins = {0, 1, n - 1};
    // A direct sum costs n steps per bin. For 1009 * 1024 = 1033216 points, 24 samples and the
    // three fixed bins already take about 28 million steps.
    const int samples = n > 100000 ? 24 : 64;
    for (int i = 0; i < samples; ++i) bins.push_back(pick(gen));
    // Computed once per length, because the direct sums are the slow part and both algorithms can
    // share them.
    const Reference ref = reference(x, bins, -1);
    for (fft_function f : kExact) EXPECT_LT(relative_rms(transform(f, x, -1), ref), 1e-5) << "n=" << n;
  }
}

// A double-precision reference transform written independently of the
// library: an iterative radix-2 FFT for powers of two and Bluestein's
// convolution through it for every other length.
void reference_pow2(std::vector<cd>& v, int dir) {
  // Plain doubles through a pointer (the layout of a complex array), so that
  // unoptimised sanitizer builds run it in seconds.
  const size_t n = v.size();
  double* a = reinterpret_cast<double*>(v.data());
  // Puts the input in bit-reversed order. j counts along with i, but its carry moves from the top
  // bit down: for n = 8, i = 1, 2, 3, 4 gives j = 4, 2, 6, 1. Swapping only when i < j exchanges
  // each pair once; without that test the second visit would undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      const double r = a[2 * i], m = a[2 * i + 1];
      a[2 * i] = a[2 * j];
      a[2 * i + 1] = a[2 * j + 1];
      a[2 * j] = r;
      a[2 * j + 1] = m;
    }
  }
  std::vector<double> wr, wi;
  // Each pass joins pairs of transforms of length len / 2 into one of length len. The sign of dir
  // enters through the roots, and nothing is scaled, so forward then inverse multiplies by n. A
  // single point skips both loops.
  for (size_t len = 2; len <= n; len <<= 1) {
    const size_t half = len / 2;
    wr.resize(half);
    wi.resize(half);
    for (size_t k = 0; k < half; ++k) {
      const cd w = std::polar(1.0, dir * 2 * kPi * static_cast<double>(k) / len);
      wr[k] = w.real();
      wi[k] = w.imag();
    }
    const double* cr = wr.data();
    const double* ci = wi.data();
    for (size_t i = 0; i < n; i += len)
      for (size_t k = 0; k < half; ++k) {
        double* u = a + 2 * (i + k);
        double* t = a + 2 * (i + k + half);
        const double vr = t[0] * cr[k] - t[1] * ci[k], vi = t[0] * ci[k] + t[1] * cr[k];
        // The lower half is written first, because it needs u before vr and vi are added.
        t[0] = u[0] - vr;
        t[1] = u[1] - vi;
        u[0] += vr;
        u[1] += vi;
      }
  }
}

std::vector<cd> reference_dft(const Signal& x, int dir) {
  const int64_t n = x.n();
  std::vector<cd> a(n);
  for (int64_t j = 0; j < n; ++j) a[j] = cd(x.re[j], x.im[j]);
  // Length 1 also passes this test and comes back unchanged.
  if ((n & (n - 1)) == 0) {
    reference_pow2(a, dir);
    return a;
  }
  // At least 2n - 1 points keep the circular convolution from wrapping onto the n wanted results:
  // n = 3 takes M = 8, and n = 1000003 takes 2^21.
  size_t M = 1;
  while (M < static_cast<size_t>(2 * n - 1)) M <<= 1;
  std::vector<cd> chirp(n), y(M), b(M);
  // The chirp exp(i pi k^2 / n) repeats when k^2 grows by 2n, so the remainder is taken in
  // integers to keep the angle small and exact. k must be 64-bit, as k^2 reaches about 10^12 here.
  for (int64_t k = 0; k < n; ++k)
    chirp[k] = std::polar(1.0, dir * kPi * static_cast<double>((k * k) % (2 * n)) / static_cast<double>(n));
  for (int64_t k = 0; k < n; ++k) y[k] = a[k] * chirp[k];
  // Since j k = (j^2 + k^2 - (k - j)^2) / 2, the DFT is a convolution with the conjugate chirp.
  // Negative lags go to the end of b: n = 3 and M = 8 fill 0, 1, 2, 7 and 6. The remainder modulo
  // M maps k = 0 back to index 0.
  for (int64_t k = 0; k < n; ++k) b[k] = b[(M - k) % M] = std::conj(chirp[k]);
  // These directions are fixed whatever dir is, because they only carry out the convolution; dir
  // acts through the chirp alone.
  reference_pow2(y, -1);
  reference_pow2(b, -1);
  for (size_t k = 0; k < M; ++k) y[k] *= b[k];
  reference_pow2(y, 1);
  // The division by M undoes the gain of the unscaled pair of transforms, not that of the DFT
  // itself.
  for (int64_t k = 0; k < n; ++k) a[k] = y[k] * chirp[k] / static_cast<double>(M);
  return a;
}

TEST(FftExact, BenchmarkLengthsMatchADoublePrecisionTransformOverAllBins) {
  // The first three are powers of two; 59049 = 3^10, 1000000 = 2^6 5^6 and the prime 1000003 take
  // the convolution route in reference_dft.
  for (int n : {1 << 10, 1 << 16, 1 << 20, 59049, 1000000, 1000003}) {
    const Signal x = random_signal(n, n + 7);
    const std::vector<cd> want = reference_dft(x, -1);
    for (fft_function f : kExact) {
      const Signal y = transform(f, x, -1);
      double err = 0, norm = 0;
      for (int k = 0; k < n; ++k) {
        err += std::norm(cd(y.re[k], y.im[k]) - want[k]);
        norm += std::norm(want[k]);
      }
      EXPECT_LT(std::sqrt(err / norm), 1e-5) << "n=" << n;
    }
  }
}

TEST(FftEdgeCases, LengthOneIsTheIdentity) {
  Signal x(1);
  x.re[0] = 2.5f;
  x.im[0] = -1.5f;
  for (fft_function f : fft_table)
    for (int dir : {-1, 1}) {
      const Signal y = transform(f, x, dir);
      EXPECT_EQ(y.re[0], 2.5f);
      EXPECT_EQ(y.im[0], -1.5f);
    }
}

// Clearing the lowest set bit leaves zero for a power of two, including 1. Zero would pass as
// well, so n must be positive.
bool power_of_two(int n) { return (n & (n - 1)) == 0; }

TEST(FftEdgeCases, ImpulseGivesOnesEverywhere) {
  for (int n : {1, 2, 3, 7, 12, 14, 16, 37, 64, 97, 100, 256, 1024}) {
    Signal x(n);
    x.re[0] = 1;
    for (int a = 0; a < fft_algorithm::kCount; ++a) {
      // At other lengths this entry transforms a resampled signal, so an impulse would not give
      // exact ones.
      if (a == fft_algorithm::kRadix2 && !power_of_two(n)) continue;
      for (int dir : {-1, 1}) {
        const Signal y = transform(fft_table[a], x, dir);
        for (int k = 0; k < n; ++k) {
          ASSERT_NEAR(y.re[k], 1.0f, 1e-6) << "alg " << a << " n=" << n << " k=" << k;
          ASSERT_NEAR(y.im[k], 0.0f, 1e-6) << "alg " << a << " n=" << n << " k=" << k;
        }
      }
    }
  }
}

TEST(FftEdgeCases, ComplexExponentialLandsInOneBin) {
  for (int n : {5, 12, 16, 37, 128, 210, 1000}) {
    Signal x(n);
    for (int j = 0; j < n; ++j) {
      x.re[j] = static_cast<float>(std::cos(2 * kPi * j / n));
      x.im[j] = static_cast<float>(std::sin(2 * kPi * j / n));
    }
    for (int a = 0; a < fft_algorithm::kCount; ++a) {
      if (a == fft_algorithm::kRadix2 && !power_of_two(n)) continue;
      for (int dir : {-1, 1}) {
        const Signal y = transform(fft_table[a], x, dir);
        // The input has frequency 1. The forward kernel cancels it at k = 1; the inverse kernel
        // adds k to it, so the sum is a multiple of n at k = n - 1, which is bin 4 for n = 5.
        const int peak = dir < 0 ? 1 : n - 1;
        for (int k = 0; k < n; ++k) {
          const double want = k == peak ? n : 0.0;
          ASSERT_NEAR(y.re[k], want, 2e-5 * n) << "alg " << a << " n=" << n << " k=" << k;
          ASSERT_NEAR(y.im[k], 0.0, 2e-5 * n) << "alg " << a << " n=" << n << " k=" << k;
        }
      }
    }
  }
}

TEST(FftEdgeCases, ForwardThenInverseGivesNTimesTheInput) {
  for (int n : {2, 6, 12, 14, 16, 37, 64, 101, 360, 4096, 6007}) {
    const Signal x = random_signal(n, 3 * n);
    for (int a = 0; a < fft_algorithm::kCount; ++a) {
      if (a == fft_algorithm::kRadix2 && !power_of_two(n)) continue;
      const Signal y = transform(fft_table[a], transform(fft_table[a], x, -1), 1);
      for (int k = 0; k < n; ++k) {
        // The bound grows with n because the round trip leaves values n times as large as the
        // input.
        ASSERT_NEAR(y.re[k], n * x.re[k], 1e-5 * n) << "alg " << a << " n=" << n;
        ASSERT_NEAR(y.im[k], n * x.im[k], 1e-5 * n) << "alg " << a << " n=" << n;
      }
    }
  }
}

TEST(FftEdgeCases, InvalidLengthsAndAlgorithmsAreRefused) {
  float v[2] = {0, 0}, o[2];
  for (fft_function f : fft_table) {
    EXPECT_EQ(f(v, v, 0, o, o + 1, -1), -3);
    EXPECT_EQ(f(v, v, -4, o, o + 1, -1), -3);
  }
  // Length 1 is valid here, so the refusal comes from the algorithm number alone.
  EXPECT_EQ(fft_run(3, v, v, 1, o, o + 1, -1), -3);
  EXPECT_EQ(fft_run(-1, v, v, 1, o, o + 1, -1), -3);
  EXPECT_STREQ(fft_algorithm_name(0), "Mixed Radix");
  EXPECT_STREQ(fft_algorithm_name(1), "Cooley-Tukey");
  EXPECT_STREQ(fft_algorithm_name(2), "Radix 2");
  EXPECT_EQ(fft_algorithm_name(3), nullptr);
}

// Non-power-of-two lengths: the input is resampled onto N2 points, and the
// n bins nearest frequency 0 come back in natural order, scaled by n/N2.
TEST(FftPow2, OtherLengthsUseTheResampledTransform) {
  const Signal x = random_signal(6, 11);
  Signal r(8);
  sinc_resample(x.re.data(), 6, r.re.data(), 8);
  sinc_resample(x.im.data(), 6, r.im.data(), 8);
  const Signal y = transform(fft_pow2, x, -1);
  const Signal yi = transform(fft_pow2, x, 1);
  // Pairs of signed frequency k and its bin in the 8-point transform, where negative k sits at 8 +
  // k. For k = -3 the source is bin 5 and the target bin is (-3 + 6) % 6 = 3, so the middle bin
  // takes the negative frequency.
  const int mapping[6][2] = {{-3, 5}, {-2, 6}, {-1, 7}, {0, 0}, {1, 1}, {2, 2}};
  for (const auto& [k, src] : mapping) {
    const int dst = (k + 6) % 6;
    // Only the forward direction is scaled by 6/8; the inverse expectation below uses the 8-point
    // sum as it is.
    const cd want = reference_bin(r, src, -1) * (6.0 / 8.0);
    EXPECT_NEAR(y.re[dst], want.real(), 1e-5) << "k=" << k;
    EXPECT_NEAR(y.im[dst], want.imag(), 1e-5) << "k=" << k;
    const cd want_inv = reference_bin(r, src, 1);
    EXPECT_NEAR(yi.re[dst], want_inv.real(), 1e-5) << "k=" << k;
    EXPECT_NEAR(yi.im[dst], want_inv.imag(), 1e-5) << "k=" << k;
  }
}

TEST(FftPow2, ConstantKeepsItsExactTransform) {
  for (int n : {3, 6, 100, 1000}) {
    Signal x(n);
    for (int j = 0; j < n; ++j) x.re[j] = 2.0f;
    const Signal y = transform(fft_pow2, x, -1);
    // For n = 6 the 8-point sum is 2 * 8 = 16, and the factor 6/8 brings it to 12 = 2n.
    EXPECT_NEAR(y.re[0], 2.0 * n, 1e-5 * n) << "n=" << n;
    for (int k = 1; k < n; ++k) ASSERT_NEAR(std::hypot(y.re[k], y.im[k]), 0.0, 1e-4 * n);
  }
}

TEST(ComplexFft, TransformsACarrayWithTheChosenAlgorithm) {
  const int n = 12;
  Carray<float_complex> in(n), out(n), shorter(5), longer(n + 1), empty(0);
  Signal x = random_signal(n, 5);
  for (int i = 0; i < n; ++i) in.data[i] = float_complex(x.re[i], x.im[i]);
  for (short a : {fft_algorithm::kMixedRadix, fft_algorithm::kCooleyTukey}) {
    ASSERT_EQ(complex_fft(in, out, -1, a), 0);
    for (int k = 0; k < n; ++k) {
      const cd want = reference_bin(x, k, -1);
      EXPECT_NEAR(out.data[k].re, want.real(), 1e-5);
      EXPECT_NEAR(out.data[k].im, want.imag(), 1e-5);
    }
  }
  // A shorter output receives the first 5 bins of the full 12-point transform, not a 5-point
  // transform.
  ASSERT_EQ(complex_fft(in, shorter, 1, fft_algorithm::kMixedRadix), 0);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(shorter.data[k].re, reference_bin(x, k, 1).real(), 1e-5);
  // An output longer than the input is refused, as are empty arrays and an unknown algorithm
  // number.
  EXPECT_EQ(complex_fft(in, longer, -1, 0), -3);
  EXPECT_EQ(complex_fft(empty, empty, -1, 0), -3);
  EXPECT_EQ(complex_fft(in, out, -1, 7), -3);
}

// Two threads transform at once (each with its own tables) and get exactly
// the result of a transform run alone.
TEST(FftThreads, ConcurrentTransformsAgree) {
  const int lengths[] = {4096, 1009, 3000, 12};
  std::vector<Signal> inputs, alone;
  for (int n : lengths) {
    inputs.push_back(random_signal(n, n + 1));
    // The expected results are finished before either thread starts, and the threads only read
    // them.
    alone.push_back(transform(fft_mixed_radix, inputs.back(), -1));
  }
  auto worker = [&](int offset, bool* ok) {
    *ok = true;
    for (int round = 0; round < 20; ++round)
      for (size_t i = 0; i < inputs.size(); ++i) {
        // The offset makes the threads go through the lengths in different order: one starts with
        // 4096 points, the other with 1009.
        const size_t c = (i + offset) % inputs.size();
        const Signal y = transform(fft_mixed_radix, inputs[c], -1);
        // Exact comparison is meant here: the same code on the same input must give identical
        // floats, so any difference points to shared state.
        if (y.re != alone[c].re || y.im != alone[c].im) *ok = false;
      }
  };
  bool ok1 = false, ok2 = false;
  std::thread a(worker, 0, &ok1), b(worker, 1, &ok2);
  // Both joins must come before the flags are read, since each thread writes its own flag while it
  // runs.
  a.join();
  b.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
}

}  // namespace
