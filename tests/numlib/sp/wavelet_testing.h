// Shared set-up of the wavelet tests: make a wavelet current with a mode.
#pragma once

#include <gtest/gtest.h>

#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"

// Creates the wavelet (type 0 Daubechies n, type 1 spline n-m) and sets the
// boundary mode; fails the test when either step fails.
inline void use_wavelet(short type, short n, short m, unsigned short mode) {
  ASSERT_EQ(create_wavelet(type, n, m, nullptr), 1);
  ASSERT_EQ(set_boundary_treatment(mode), 1);
}
