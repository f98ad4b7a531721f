/*
 * Brings two sampled signals onto one grid and compares the results with values worked out from a
 * known function. A wrapper adds both signals to a fresh module, runs AlignInputs and copies the
 * buffers into vectors before the module goes out of scope; tests check the status before they
 * read samples. Mode 0 pairs samples by index, 1 takes the overlap, 2 the whole span of both, 3
 * pads with zeros beyond the longer input. Further tests cover padding to a power of two, derived
 * units and gaps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "catalog/module.h"
#include "module_fixture.h"
#include "recording_bridge.h"

namespace {

struct Aligned {
  short status = 0;
  long len = 0;
  float scale = 0, start = 0;
  short sel = -1;
  std::vector<float> a, b;
};

Aligned Align(const CTovSignal& s0, const CTovSignal& s1, short interp, short mode, short order = 1) {
  ProbeModule m;
  m.AddInput(const_cast<CTovSignal*>(&s0));
  m.AddInput(const_cast<CTovSignal*>(&s1));
  m.FuncOptions.InterpolationOrder = order;
  Aligned r;
  float* bufs[2] = {nullptr, nullptr};
  r.status = m.AlignInputs(&r.len, &r.scale, &r.start, bufs, &r.sel, 0, interp, mode);
  if (r.status == 0) {
    r.a.assign(bufs[0], bufs[0] + r.len);
    r.b.assign(bufs[1], bufs[1] + r.len);
  }
  return r;
}

// Samples of f at shift + i * step.
std::vector<float> Sampled(double (*f)(double), int n, double step, double shift) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<float>(f(shift + i * step));
  return v;
}

// Linear interpolation reproduces a straight line exactly, so only rounding is left in the
// results. Slow has a period of about 31, some 63 samples at step 0.5, so it bends little between
// two samples.
double Line(double x) { return 3 * x - 2; }
double Slow(double x) { return std::sin(0.2 * x); }

TEST(AlignInputs, OverlapOfDifferentStepsIsLinearInterpolationOnTheFineGrid) {
  RecordingBridge bridge;
  auto fine = MakeSignal({Ramp(100, 100)}, 0.25f, 0);
  // The fine input covers 0 to 24.75, this one 8 to 27.5. The overlap is 8 to 24.75, so there are
  // 16.75 / 0.25 + 1 = 68 results, and the fine input starts at its sample 8 / 0.25 = 32, with the
  // value 100 + 32.
  auto coarse = MakeSignal({Sampled(Slow, 40, 0.5, 8)}, 0.5f, 8);
  Aligned r = Align(*fine, *coarse, 0, 1);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.sel, 1);
  EXPECT_FLOAT_EQ(r.scale, 0.25f);
  EXPECT_FLOAT_EQ(r.start, 8);
  ASSERT_EQ(r.len, 68);
  EXPECT_EQ(r.a[0], 132);  // input 0 from its sample 32
  for (long j = 0; j < r.len; ++j) {
    // Linear interpolation between the coarse samples around x = 8 + j/4.
    const double x = 8 + 0.25 * j;
    // Both steps are powers of two, so the division is exact and the cast cannot slip to the
    // sample before. The last j = 67 gives k = 33 and t = 0.5, and k + 1 = 34 is still inside the
    // 40 samples.
    const long k = static_cast<long>((x - 8) / 0.5);
    const double t = (x - 8) / 0.5 - k;
    const double lo = Slow(8 + 0.5 * k), hi = Slow(8 + 0.5 * (k + 1));
    EXPECT_NEAR(r.b[static_cast<size_t>(j)], lo + t * (hi - lo), 1e-5) << j;
  }
}

TEST(AlignInputs, ShiftedInputsOfOneStep) {
  RecordingBridge bridge;
  auto a = MakeSignal({Ramp(100)}, 1, 0);
  auto b = MakeSignal({Ramp(100, 1000)}, 1, 10);
  // Input a covers 0 to 99 and b covers 10 to 109, so the overlap has 90 samples and the whole
  // span 110. In the whole span b starts at index 10, a ends at 99, and zeros fill the rest.
  Aligned overlap = Align(*a, *b, 0, 1);
  ASSERT_EQ(overlap.status, 0);
  EXPECT_EQ(overlap.sel, 1);
  EXPECT_EQ(overlap.len, 90);
  EXPECT_FLOAT_EQ(overlap.start, 10);
  EXPECT_EQ(overlap.a[0], 10);
  EXPECT_EQ(overlap.b[0], 1000);

  Aligned both = Align(*a, *b, 0, 2);
  ASSERT_EQ(both.status, 0);
  EXPECT_EQ(both.len, 110);
  EXPECT_FLOAT_EQ(both.start, 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(both.b[static_cast<size_t>(i)], 0);
  EXPECT_EQ(both.b[10], 1000);
  for (int i = 100; i < 110; ++i) EXPECT_EQ(both.a[static_cast<size_t>(i)], 0);
  EXPECT_EQ(bridge.errors(), "Warning: Shift errors might occur!");
}

TEST(AlignInputs, ModesOnOneGrid) {
  RecordingBridge bridge;
  auto a = MakeSignal({Ramp(100, 1)}, 0.01f, 0);
  auto b = MakeSignal({Ramp(30, 1)}, 0.010000001f, 0);  // one grid within 1e-5
  Aligned padded = Align(*a, *b, 0, 3);
  ASSERT_EQ(padded.status, 0);
  // This is 100 + 30 - 1, the length of a full linear convolution of the two inputs, each followed
  // by zeros. Mode 0 below reaches only as far as the longer input, 100.
  EXPECT_EQ(padded.len, 129);
  EXPECT_FLOAT_EQ(padded.start, 0);
  EXPECT_EQ(padded.a[99], 100);
  EXPECT_EQ(padded.a[100], 0);
  EXPECT_EQ(padded.b[29], 30);
  EXPECT_EQ(padded.b[30], 0);
  Aligned index = Align(*a, *b, 0, 0);
  EXPECT_EQ(index.len, 100);
  EXPECT_EQ(index.b[50], 0);
  EXPECT_EQ(Align(*a, *b, 0, 5).status, -3);
}

TEST(AlignInputs, BadMethodsAndNoOverlap) {
  RecordingBridge bridge;
  auto fine = MakeSignal({Ramp(10)}, 0.5f, 0);
  auto coarse = MakeSignal({Ramp(10)}, 1, 0);
  EXPECT_EQ(Align(*fine, *coarse, 4, 1).status, kRunFailed);
  EXPECT_EQ(Align(*fine, *coarse, 4, 0).status, -3);
  auto far = MakeSignal({Ramp(10)}, 1, 100);
  EXPECT_EQ(Align(*fine, *far, 0, 1).status, -3);
  EXPECT_NE(bridge.errors().find("Missing overlap!"), std::string::npos);
}

// Every method puts the resampled input on the fine grid itself, also at the
// far end, in the overlap and in the other modes.
TEST(AlignInputs, EveryMethodPlacesSamplesOnTheCommonGrid) {
  struct Case {
    short interp, mode, order;
    double (*f)(double);
    double tolerance;
  };
  const Case cases[] = {
      {0, 0, 1, Line, 1e-4}, {1, 0, 3, Line, 1e-4}, {3, 0, 1, Line, 1e-3}, {3, 1, 1, Line, 1e-3},
      {2, 0, 1, Slow, 2e-3}, {2, 3, 1, Slow, 2e-3}, {3, 2, 1, Slow, 1e-3},  {1, 1, 4, Slow, 1e-4},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto fine = MakeSignal({Sampled(c.f, 200, 0.25, 0)}, 0.25f, 0);
    auto coarse = MakeSignal({Sampled(c.f, 100, 0.5, 0)}, 0.5f, 0);
    Aligned r = Align(*fine, *coarse, c.interp, c.mode, c.order);
    ASSERT_EQ(r.status, 0) << c.interp << " " << c.mode;
    EXPECT_EQ(r.sel, 1);
    // The coarse input covers 0 .. 49.5: 199 fine samples (the overlap ends there too).
    const long valid = 199;
    const long skipTail = c.interp == 2 ? 20 : 0;  // the windowed sinc tapers at its ends
    // For the windowed sinc this leaves j = 20 to 178, that is x from 5 to 44.5. The last point of
    // the fine grid, 49.75, lies past the coarse input and is left out for every method.
    for (long j = skipTail; j < valid - skipTail; ++j)
      ASSERT_NEAR(r.b[static_cast<size_t>(j)], c.f(0.25 * j), c.tolerance)
          << "method " << c.interp << " mode " << c.mode << " sample " << j;
  }
}

TEST(PadToPow2, MirroredContinuation) {
  auto s = MakeSignal({{1, 2, 3, 4, 5}});
  ProbeModule m;
  m.AddInput(s.get());
  float* out = nullptr;
  ASSERT_EQ(m.PadToPow2(0, &out), 8);
  // The tail runs backwards from the last sample, which therefore appears twice: 5, then 5, 4, 3.
  // A single sample is padded to 2 below, not left at 1.
  EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{1, 2, 3, 4, 5, 5, 4, 3}));
  auto one = MakeSignal({{7}});
  ProbeModule n;
  n.AddInput(one.get());
  ASSERT_EQ(n.PadToPow2(0, &out), 2);
  EXPECT_EQ(out[1], 7);
  // Windowed padding: Boxcar keeps the samples, the padding becomes zero.
  ASSERT_EQ(m.PadAndWindow(0, &out, 2), 8);
  EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{1, 2, 3, 4, 5, 0, 0, 0}));
  ASSERT_EQ(m.CopyToBuffer(s->Data, 5, &out, 7), 0);
  EXPECT_EQ(out[4], 5);
  EXPECT_EQ(out[6], 0);
}

TEST(ModuleUnits, FromTheInputSlots) {
  RecordingBridge bridge;
  auto a = MakeSignal({{1}});
  auto b = MakeSignal({{1}});
  a->UnitX = "s";
  a->UnitY = "V";
  b->UnitY = "mV";
  ProbeModule m;
  m.AddInput(a.get());
  m.AddInput(b.get());
  EXPECT_EQ(m.ReciprocalUnitX(0), "Hz");
  EXPECT_EQ(m.ReciprocalUnitY(0), "1/V");
  EXPECT_EQ(m.SquaredUnitY(0), wxString::FromUTF8("V\xC2\xB2"));
  EXPECT_EQ(m.ProductUnit(), "Vs");
  EXPECT_EQ(m.CrossProductUnit(), "V mV s");
  ProbeModule empty;
  // Without an input in the slot the unit is empty and an internal error is reported. The exact
  // comparison below also shows that the calls on m reported nothing.
  EXPECT_EQ(empty.ReciprocalUnitX(0), "");
  EXPECT_EQ(bridge.errors(), "Internal error signal pointer are zero");
}

}  // namespace

namespace {

// A gap (the undefined marker) in the resampled input stays a gap at the
// results next to it and spoils no other result: the line 3x - 2 at step 1
// with x = 5 undefined, brought onto step 0.5, for every method and for the
// overlap as well as the index-by-index arrangement.
TEST(AlignInputs, GapsInTheResampledInputStayLocal) {
  RecordingBridge bridge;
  std::vector<float> coarse = Sampled(Line, 12, 1, 0);
  coarse[5] = kUndefined;
  auto s1 = MakeSignal({coarse}, 1, 0);
  auto s0 = MakeSignal({Ramp(23)}, 0.5f, 0);
  for (short mode : {0, 1}) {
    for (short interp : {0, 1, 2, 3}) {
      Aligned r = Align(*s0, *s1, interp, mode, 3);
      ASSERT_EQ(r.status, 0) << mode << interp;
      ASSERT_GE(r.len, 23) << mode << interp;
      for (long j = 0; j < 23; ++j) {
        const double x = 0.5 * static_cast<double>(j);
        // On the 0.5 grid this picks x = 4.5, 5 and 5.5, the points that need the missing sample.
        // At x = 4 and 6 a defined sample sits right on the grid, so every method but the sinc
        // must give the line again, 10 and 16.
        if (std::fabs(x - 5) < 1) {
          EXPECT_EQ(r.b[j], kUndefined) << "mode " << mode << " method " << interp << " x " << x;
        } else if (interp != 2) {  // the windowed sinc is exact on lines only far from the ends
          EXPECT_NEAR(r.b[j], Line(x), 1e-3) << "mode " << mode << " method " << interp << " x " << x;
        } else {
          EXPECT_LT(std::fabs(r.b[j]), 100) << "mode " << mode << " sinc x " << x;
        }
      }
    }
  }
}

}  // namespace
