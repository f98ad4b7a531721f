// Classical significance tests over float samples: Student's t tests, the F
// test, chi-square tests, Kolmogorov-Smirnov tests (also against the
// standard normal distribution), the Wilcoxon rank-sum test and the
// portmanteau white-noise test.
//
// Every test writes its statistic and its significance (a probability in
// [0, 1]) through out-parameters and returns a status: 0, -1 when memory is
// short (with a message), -2 for degenerate input (see each test). The
// caller's arrays are never changed; routines that sort work on a copy.
// No state is kept between calls: every test may run in any thread.
#pragma once

#include <cstdint>

// mean = sum / n; variance by the corrected two-pass formula with n - 1.
int16_t mean_variance(const float* x, int32_t n, double* mean, double* variance);

// qsort order of floats: -1, 1, or 0 when equal or unordered.
int compare_float(const void* a, const void* b);

// Significance of a Kolmogorov-Smirnov distance for the effective argument
// lambda: 2 sum_j (-1)^(j-1) exp(-2 j^2 lambda^2); 1 when the sum does not settle.
double ks_probability(double lambda);

// Standard normal distribution function 0.5 (1 + erf(x / sqrt 2)).
double gauss_cdf(double x);

// Two-sample t test of the means: pooled variance (unequal == 0, df = nx + ny - 2)
// or Welch's test (unequal != 0). -2 when the pooled variance (or the sum of
// the variances) is 0, or a sample has fewer than 2 values.
int16_t ttest(const float* x, int32_t nx, const float* y, int32_t ny, int16_t unequal, double* t,
              double* significance);

// Test of the mean of x against mean_tested. sample_variance != 0: t test
// with the sample variance (df = n - 1; -2 when it is 0 or n < 2).
// sample_variance == 0: z test with known_variance, two-sided normal
// significance (-2 when the known variance is not above 0); it also writes
// "\n test value: %f\n" with that significance to the Message window.
int16_t ttest_mean(const float* x, int32_t n, double mean_tested, int16_t sample_variance,
                   double known_variance, double* t, double* significance);

// F test of two variances, larger over smaller (y's counts as larger when
// equal), two-sided significance. -2 with "bad statistics in ttest() " when
// a variance is 0 or a sample has fewer than 2 values.
int16_t ftest(const float* x, int32_t nx, const float* y, int32_t ny, double* f,
              double* significance);

// Chi-square of binned data against expected bins; df = bins - constraints.
// Each expected value <= 0 writes "Bad expected number in reference
// distribution" (the bin still counts). Returns 0.
int16_t chi2_reference(const float* observed, const float* expected, int32_t bins,
                       int32_t constraints, int32_t* df, double* chi2, double* significance);

// Chi-square of two binned data sets (totals may differ); bins that are 0 in
// both sets are skipped and lower df by one. Returns 0.
int16_t chi2_two(const float* bins1, const float* bins2, int32_t bins, int32_t constraints,
                 int32_t* df, double* chi2, double* significance);

// chi2 = (n - 1) var / variance_tested and its lower-tail probability
// P(chi-square with n - 1 df < chi2). -2 when variance_tested is 0 or n < 2.
int16_t chi2_variance(const float* x, int32_t n, double variance_tested, double* chi2,
                      double* probability);

// One-sample Kolmogorov-Smirnov distance to the distribution function cdf.
// -1 after "Memory allocation in ksone() failed!\n"; -2 when n < 1.
int16_t ksone(const float* x, int32_t n, double (*cdf)(double), double* d, double* significance);

// Two-sample Kolmogorov-Smirnov distance. -1 after "Memory allocation in
// kstwo() failed!\n"; -2 when a sample is empty.
int16_t kstwo(const float* x, int32_t nx, const float* y, int32_t ny, double* d,
              double* significance);

// Kolmogorov-Smirnov test of the raw samples against the standard normal
// distribution N(0, 1) (the samples are not standardised). -1 when ksone fails.
int16_t gauss_test(const float* x, int32_t n, double* d, double* significance);

// Wilcoxon rank-sum (Mann-Whitney) test, normal approximation without tie
// correction. U counts the pairs with the y value below the x value, a tie
// counting one half. Returns |U - nx ny / 2| and the two-sided significance
// of z = (U - nx ny / 2) / sqrt(nx ny (nx + ny + 1) / 12).
// -1 after "Memory allocation in kstwo() failed!\n"; -2 when a sample is empty.
int16_t wilcoxon(const float* x, int32_t nx, const float* y, int32_t ny, double* u,
                 double* significance);

// Portmanteau white-noise test with Ljung-Box weights over h lags of the
// circular autocorrelation r_k (numlib/sp/correlation.h):
// Q = sum_{k=1..h} n (n + 2) / (n - k) r_k^2, significance Q(h/2, Q/2);
// h = 10, or n - 1 for signals of 10 samples or fewer. -1 after "Memory
// allocation in ptstat() failed!\n" or "calling autocorr in ptstat()
// failed!\n"; -2 for a constant signal (after the same text) or n < 2.
int16_t ptstat(const float* x, int32_t n, double* q, double* significance);
