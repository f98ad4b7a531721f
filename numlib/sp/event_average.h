// Analyses of a signal relative to the peaks (events) of a trigger signal:
// the peri-event time histogram, the post-event scan and the synchronicity
// histogram. Peak parameters are those of peaks.h.
//
// Trigger interval i runs from trigger peak p_i to p_(i+1); its samples in y
// are a = trunc(p_i dt_t/dt_y + D) .. b = trunc(p_(i+1) dt_t/dt_y + D) with
// the delay D = event_delay_samples(offset, dt_y), used only when a >= 0 and
// b < ny.
#pragma once

// The delay `offset` (in x units) rounded to the nearest whole number of y
// samples; 0 for a step that gives no finite number. The result starts at x
// = D dt_y relative to the trigger.
double event_delay_samples(double offset, float dt_y);

// Sum of y over every used interval, aligned at its start, into out (ny
// values), each of the first L positions divided by the number of used
// intervals (L = the longest used interval). Writes "PETH: %d intervals
// averaged.\n". Returns L, or -1 (detection failed, at most 2 trigger
// peaks: "Triggering failed (too few trigger points).\n", or ny < 1).
int peth(const float* trigger, int nt, float dt_t, const float* y, int ny, float dt_y, int mindist,
         short direction, short separation, double threshold, double offset, float* out);

// Column c of the grid (rows[r][c], r < nrows, c < ncols) averages y at r
// samples after the start of the intervals c g .. c g + g - 1, g =
// floor(count/ncols) + 1. Writes "Post Event Scan: %d intervals scanned.\n".
// Returns the number of columns written, or -1 (at most 4 trigger peaks:
// "Post Event Scan failed (too few trigger points).\n"; ncols or nrows < 1).
int post_event_scan(const float* trigger, int nt, float dt_t, const float* y, int ny, float dt_y,
                    int mindist, short direction, short separation, double threshold, double offset,
                    float* const* rows, int ncols, int nrows);

// Histogram of the delays from each trigger peak to the next probe peak
// before the following trigger peak, as a fraction of the trigger interval
// (relative) or of the largest delay (absolute), in nbins bins of width
// *binwidth; bin 0 (delays below one bin width, coincident peaks) is not
// counted. Peak times are refined to sub-sample positions. Returns the
// number of delays; -1 ("Too few trigger points!" below 3 trigger peaks,
// "Too few peaks in signal!" for at most 2 probe peaks, or nbins < 1);
// -3 ("Memory allocation failed.").
int synchro_histogram(const float* trigger, int nt, float dt_t, float t0_t, const float* probe,
                      int np, float dt_p, float t0_p, short direction, double threshold,
                      unsigned short relative, float* hist, int nbins, float* binwidth);
