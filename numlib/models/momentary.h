// Momentary (adaptive) estimates of mean, frequency, power and band power by
// first-order exponential smoothing, and the difference filter used before
// ARIMA and ARIMAX fits. No state outside a call.
#pragma once

// m + (x - m) lambda.
double exp_smooth(float x, double m, double lambda);
// m + lambda (x^2 - m).
double exp_smooth_power(float x, double m, double lambda);
// 2 tan(pi f / fs) / (tan(pi f / fs) + tan(pi g / 2)).
double smoothing_coefficient(double f, double g, double fs);

// Running mean (n outputs, the first equals x[0]). Returns 0.
int mom_mean(const float* x, int n, double lambda, float* out);
// Half the smoothed rate of crossings of the running mean, in cycles per
// sample (n - 2 outputs; out[t-2] belongs to sample t). Returns 0.
int mom_freq(const float* x, int n, double lambda_a, double lambda_b, double lambda_c, float* out);
// Running variance about the running mean (n - 1 outputs). Returns 0.
int mom_power(const float* x, int n, double lambda_1, double lambda_2, float* out);
// Power of the band fa..fb (two smoothers, then power; n - 1 outputs).
int mom_bandpower(const float* x, int n, double fs, double fa, double fb, double g,
                  double lambda_p, float* out);

// d-th difference in place of x into out (n values): out[j] is the d-th
// difference for j >= d, the j-th difference for j < d (out[0] = x[0]).
// Returns 0; -3 after "Order of difference filter is incorrect!" when
// d < 1 or n <= d (out not written).
int difference_filter(const float* x, int n, int d, float* out);
