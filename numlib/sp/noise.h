// Random numbers and noise signals.
//
// Every random value comes from one process-wide generator, the standard
// library's rand() (values 0 .. 2147483647). The program never seeds it, so a
// run repeats the same sequence from program start; all users (noise
// functions, surrogate data, permutations, the Delta test) draw from that one
// sequence. The generator and the cached second Gaussian deviate are guarded
// by one lock, so every routine here may be called from any thread; with
// several threads drawing at once the split of the sequence among them is not
// defined.
#pragma once

#include <cstdint>

// Restarts the sequence: srand(seed) and the Gaussian cache emptied. seed 1 is
// the sequence of program start. The program itself never calls it.
void seed_random(unsigned seed);

// a + (r mod 2147483647) / 2147483647 * (b - a) with r = rand(): a value in
// [a, b); a when r is 0 or 2147483647.
double uniform_random(double a, double b);

// A normal deviate of the given mean and variance (polar method). Each polar
// pair gives two deviates: the second is kept and returned by the next call
// with exactly the same mean and variance; a call with another mean or
// variance discards it.
double gauss_random(double mean, double variance);

// A Poisson deviate of expectation lambda: product of uniforms below 42,
// transformed rejection (exact) from 42 to 1e7, a rounded normal deviate
// above. lambda <= 0 (or NaN) gives 0. 64-bit, since expectations beyond the
// int range are allowed.
int64_t poisson_random(double lambda);

// A binomial deviate: the number of successes among n trials of probability p
// (counted for n <= 41, rejection against a normal envelope above).
int binomial_random(double p, int n);

// The sum of k+1 exponential deviates of rate a, capped at 2147483647.
double erlang_random(double a, int k);

// Permutes x[0..n-1] in place at random (each value gets a key from rand(),
// the values are sorted by their keys). Returns 0; -1 with
// "Memory allocation failed for permutation.\n" (x unchanged).
int random_permutation(float* x, int n);
// The same operation under the name the surrogate-data routine uses.
int shuffle_samples(float* x, int n);

// Fractional Brownian motion by random midpoint displacement with random
// additions at every level: L = ceil(levels) (0 when levels <= 0), out holds
// 2^L + 1 values, out[0] starts at 0, out[2^L] at gauss_random(0, variance).
// Levels 1 .. floor(levels) are displaced with the Hurst exponent H.
// Returns 0; -3 when levels exceeds 40 (no array could hold the result).
int fractal_noise(double H, double variance, double levels, float* out);

// First-order autoregressive ("grey") noise with correlation time tau in
// samples: out[0] = 0, out[i] = a out[i-1] + s g_i with a = exp(-1/tau),
// s = sqrt(tau (1 - a^2) / 2) and g_i standard normal; the stationary variance
// is tau / 2. Returns 0; -2 for tau = 0 ("Noise correlation time is 0!" and
// "Division by zero in routine grey_noise()!") or an infinite tau (the second
// message only).
int grey_noise(double tau, float* out, int n);

// out[i] = uniform_random(a, b) and out[i] = poisson_random(lambda). Return 0.
int uniform_noise(double a, double b, float* out, int n);
int poisson_noise(double lambda, float* out, int n);

// Supporting routines.
double factorial(int n);                      // n!, 1 for n < 2
double binomial_coefficient(int n, int k);    // n over k, in double
double normal_density(double x, double mu, double variance);
double binomial_probability(int k, double p, int n);  // 0 for k outside 0..n
double poisson_probability(int k, double lambda);     // 0 for k < 0

// Sort comparator of the permutation pairs: key of the first minus key of the
// second (qsort form).
struct random_key_pair {
  float value;
  int32_t key;
};
int compare_random_keys(const void* a, const void* b);

// Histogram counters: counts[0] counts every call; bin b = floor((x - lo) /
// ((hi - lo) / bins)) + 1 is counted when 1 <= b <= bins, anything else in
// counts[bins + 1]. Returns the slot counted (1 .. bins + 1). The integer form
// uses b = v - lo + 1 with bins 1 .. hi - lo + 1 and the overflow slot
// hi - lo + 2.
int histogram_add(double x, int* counts, double lo, double hi, int bins);
int histogram_add_int(int v, int* counts, int lo, int hi);
