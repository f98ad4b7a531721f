// Peak detection and what is built on it: envelopes, inter-beat-interval
// (IBI) series and the peak-to-peak interval curve.
//
// A peak list is an int array of sample indices in increasing order,
// allocated with malloc (room for n entries); the caller frees it with free.
// An IBI series holds the time origin t0 in sample 0, the time of the first
// beat in sample 1 and the intervals between consecutive beats after that.
// Errors go to the Error window, summaries to the Message window.
#pragma once

// Local maxima (direction 0) or minima (otherwise) at or beyond the
// threshold; on a plateau the last sample before the turn. The last sample
// is never a peak. Returns the count (*peaks set), or -1 ("Memory allocation
// failed.\n").
int find_peaks(const float* x, int n, short direction, double threshold, int** peaks);

// Of peaks at most mindist samples apart the more extreme stays. Returns the
// new count.
int merge_close_peaks(const float* x, int mindist, short direction, int* peaks, int count);

// Of consecutive peaks not separated by a threshold crossing (a sample below
// the threshold between maxima, above it between minima) the more extreme
// stays. Returns the new count.
int merge_unseparated_peaks(const float* x, short direction, double threshold, int* peaks, int count);

// find_peaks, then merge_close_peaks (mindist > 0, more than 2 peaks) and
// merge_unseparated_peaks (separation set, at least 3 peaks); writes
// "%d peaks found.\n". Returns the count or -1.
int detect_peaks(const float* x, int n, int mindist, short direction, short separation,
                 double threshold, int** peaks);

// Sub-sample offsets of the peaks: for 0 < p < n-1,
// |x[p] - x[p-1]| / (|x[p+1] - x[p]| + |x[p] - x[p-1]|) - 0.5 (0 when both
// differences are 0); a peak at 0 or n-1 keeps the offset of the one before.
void peak_offsets(const float* x, int n, const int* peaks, int count, double* delta);

// Envelope through the peaks (and both end samples), linear (interpolation
// 0; the last sample repeats the one before) or cubic spline (3). Returns 0,
// -1 (memory) or -3 (no peaks: "Signal function is monotonous\nand has no
// envelope.\n"; another interpolation type).
int envelope(const float* x, int n, short direction, double threshold, int interpolation, float* out);

// The IBI series of the detected peaks (times (p + delta) dt): a new array
// of *count values (malloc; the caller frees it), or nullptr after a message.
float* signal_to_ibi(const float* x, int n, float dt, float t0, int mindist, short direction,
                     short separation, double threshold, int* count);

// An event signal from an IBI series: a new zeroed array (malloc) of *count
// samples of step dt with 1 at the sample nearest each beat; *t0 = ibi[0].
// Returns 0; -1 for dt <= 0 or an interval that is not positive ("IBI series
// has an interval that is not positive at sample %d.\n"); -2 when the length
// is out of range; -3 when the array cannot be allocated.
int ibi_to_signal(const float* ibi, int n, float dt, float** out, int* count, float* t0);

// Overwrites x with the peak-to-peak intervals: per beat (per_beat set) the
// first count values, else a curve of n samples running linearly from each
// interval to the next. Returns the number of peaks, or -1 (memory, or at
// most 2 peaks: "Peak detection failed (too few peaks).\n").
int peak_intervals(float* x, int n, float dt, int mindist, short direction, short separation,
                   double threshold, short per_beat);
