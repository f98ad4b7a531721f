// Scaling functions and mother wavelets of the current wavelet drawn by the
// cascade algorithm (no normalisation).
#pragma once

// mode 0: iterates lo_syn from lo_syn (synthesis scaling function);
// mode 1: iterates lo_ana from lo_ana (analysis scaling function).
// Another mode leaves out at 0. out holds `length` values (size it with
// wavelet_support). Returns length; 0 after "Wavelet is not set\n", "Could
// not allocate memory for auxiliar pointer\n" or "Error in function
// cascade_algorithm\n" (length < 1).
int scaling_function(short mode, float* out, int length, short octaves);

// mode 2: iterates lo_syn from hi_syn (synthesis mother wavelet);
// mode 3: iterates lo_ana from hi_ana (analysis mother wavelet).
int mother_wavelet(short mode, float* out, int length, short octaves);

// octaves - 1 cascade iterations on cur (length n): the values go to the
// positions c, c + 2, ... of an upsampled array, which is filtered with f
// (length L, centre c). Returns n.
int cascade_algorithm(float* cur, int n, const double* f, short L, short c, short octaves);
