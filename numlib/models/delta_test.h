// Delta test: how far a reference signal (signal 0) depends continuously on
// the input signals 1..S-1 taken in an order.
//
// Over all N(N-1)/2 pairs of time points the reference distance delta (of the
// normalised reference) and, for the first k inputs of the order, the
// maximum-norm distance eps are sorted into 19 logarithmic bins (bin b holds
// distances up to e^(-6 + 0.5 b); bin 0 also 0, bin 18 everything above
// e^2.5). The probability that delta is small given that eps is small, against
// the unconditional one, gives per input its dependability index (the share
// of the reference's unexplained variation it explains beyond the inputs
// before it) and a noise level of the reference. Counts are 64-bit.
//
// Outputs: index_out[k] = index of the k-th input of the final order,
// k = 1..S-1; index_out[0] = the noise level; signal_out[k] = the 1-based
// number of that input among the caller's signals (2..S).
// Results: 0; -2 when a signal has no variance ("Variance of one time series
// is zero, Delta test not possible"; the test still runs); -1 when memory is
// short or the user aborted. Every pair count shows a progress bar (ID 6015).
#pragma once

#include <cstdint>

// The given order. "User-aborted Delta test." on abort.
int delta_test_standard(const float* const* signals, int32_t S, int32_t N, float* index_out);

// Greedy order: each step adds the input with the largest index. count is
// not used.
int delta_test_greedy(int32_t count, const float* const* signals, int32_t S, int32_t N, float* index_out,
                      int32_t* signal_out);

// Threshold accepting over random input sets, 11 passes; the outputs hold the
// set accepted last. count is not used. Draws from the process-wide random
// generator (numlib/sp/noise.h).
int delta_test_threshold(int32_t count, const float* const* signals, int32_t S, int32_t N, float* index_out,
                         int32_t* signal_out);

// Bin of a distance (0..18).
int32_t delta_bin(double distance);
