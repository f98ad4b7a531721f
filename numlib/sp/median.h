// Median filter and the median of an array.
//
// The routines keep no shared state (the selection's pivot generator is one
// value per thread), so they may run in several threads at once. Failures are
// reported through msg_error (numlib/bridge.h).
#pragma once

// Running median: y[i] is the median of x[i-w .. i+w] with w = min(i, n-1-i, L),
// so the window shrinks symmetrically at both ends and y[0] = x[0],
// y[n-1] = x[n-1]. O(n log L): the window is kept in two heaps.
// Returns 0; -3 when n <= 2L+1 ("Window length too large!\n") or L < 0
// ("Invalid window length for median filter!\n"); -1 when the work memory
// fails ("Couldn't allocate memory for medianfilter!/n").
int medianfilter(const float* x, int n, int L, float* y);

// Median of x[0..n-1]: the middle element for odd n, the mean of the two
// middle ones for even n. -1.0 when the work copy cannot be made
// ("Couldn't allocate memory for median()!/n") or n < 1 (no message).
double median(const float* x, int n);

// The k-th smallest (k from 0) of a[0..n-1]; a is reordered in place.
// Quickselect with a pseudo-random pivot, insertion sort below 9 elements.
float select_element(float* a, int n, int k);

// Partitions a[lo..hi] around a pseudo-randomly chosen element v: afterwards
// a[lo..j] < v, a[j+1..i-1] == v (never empty) and a[i..hi] > v.
void select_partition(float* a, int lo, int hi, int& j, int& i);

// Sorts a[lo..hi] ascending; equal elements keep their order.
void insertion_sort(float* a, int lo, int hi);
