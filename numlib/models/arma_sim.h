// Simulation of AR, ARMA and ARMAX processes driven by a given noise signal
// (and input signal), with the coefficients given as texts of numbers
// separated by ',' or ';' (the "C" number form).
//   AR (model 1):    y_t = sum a_i y_{t-i} + e_t + g
//   ARMA (model 2):  y_t = sum a_i y_{t-i} + sum_{k=0..q} b_k e_{t-k} + g
//   ARMAX (model 3): the ARMA sum plus sum_{l=0..r} c_l u_{t-l}
// for t = 1..N from a zero start (N = n, or min(n, nu) for ARMAX).
#pragma once

#include <cstdint>

// The value a failed number read gives (the largest float, as a double).
inline constexpr double kMissingCoefficient = 3.4028234663852886e38;

// Reads one number at text + *pos (leading blanks skipped). On success the
// position moves past the next ',' or ';' (or stops on the terminating
// zero) and the number is returned; otherwise kMissingCoefficient, position
// unchanged.
double next_coefficient(const char* text, int32_t* pos);

// Fills a[1..p] from a_list, g from g_text, b[0..q] (models 2 and 3) and
// c[0..r] (model 3). Returns 0; -3 after "Coefficient is not a number!"
// when a list holds fewer numbers than needed or a number is unreadable.
int16_t GetCoefficients(int16_t model, int p, const char* a_list, int q, const char* b_list, int r,
                        const char* c_list, const char* g_text, double* a, double* b, double* c,
                        double* g);

// Simulates into out[0 .. nout-1] (y_1 .. y_nout). Returns 0; -1 after
// "Memory allocation failed in armasim()!"; -3 after "Invalid model number
// in armasim()!", "Size of data is too small in armasim()!" (N < 1, or nout
// above N), "A problem occured in GetCoefficients()!" or "Result is
// infinite or not-a-number in armasim()!" (values before it stay in out).
int armasim(const float* e, int n, const float* u, int nu, int16_t model, int p, const char* a_list,
            int q, const char* b_list, int r, const char* c_list, const char* g_text, float* out,
            int nout);
