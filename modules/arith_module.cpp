/*
 * Computes sample-by-sample arithmetic on one or two signals: sums, products, constants,
 * reciprocals, thresholding, polar conversion and a table of pointwise functions. Execute finds
 * the ID in kDispatch, whose entry calls one method with its parameters. That method reads Inputs,
 * fills a new buffer and hands it to the output, then adjusts title, unit, type or axis where they
 * differ from the input's. Methods with two inputs first bring them onto one grid through
 * AlignForArithmetic. The marker kUndefined stands for a gap and is carried through as a gap, not
 * calculated with.
 */
#include "modules/arith_module.h"

#include <cmath>
#include <complex>
#include <vector>

#include "modules/module_dispatch.h"
#include "modules/module_factory.h"

HALVARIND_MODULE_CLASS(2, CTovCModulArith)

namespace {

constexpr const char* kAlignFailed = "Unification of different scales and / or shifts failed!\n";

// One row of the function table: Pointwise calls value in double and rounds the result to float,
// and unit selects what becomes of the Y unit. With kKeep the output retains the unit it already
// has.
struct PointwiseFunction {
  double (*value)(double);
  const char* title;
  enum Unit { kEmpty, kSquared, kDecibel, kKeep } unit;
};

double Square(double x) { return x * x; }
// Negative values and NaN give 0 here, whereas Decibel and LnOrUndefined answer them with a gap.
double RootOrZero(double x) { return (x < 0 || std::isnan(x)) ? 0.0 : std::sqrt(x); }
double Decibel(double x) {
  constexpr float kFactor = 8.685889f;  // 20 / ln 10, held as a float
  // The factor turns the natural logarithm into 20 log10(x): x = 10 gives 8.685889 * 2.302585,
  // about 20 dB. Zero and negative values have no logarithm and become gaps.
  return (x <= 0 || std::isnan(x)) ? kUndefined : kFactor * std::log(x);
}
// The two cut-offs differ in kind: from 100 upwards, infinity included, the result is a gap, while
// from -100 downwards it is exactly 0.
double ExpLimited(double x) {
  if (x >= 100 || std::isnan(x)) return kUndefined;
  if (x <= -100) return 0.0;
  return std::exp(x);
}
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }
// Arguments outside -1 to 1 give NaN, for Acos too, and that NaN is passed on as it is.
double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }
double Atan(double x) { return std::atan(x); }
// The inverse hyperbolic functions in extended precision, arsinh and artanh on
// |x| with the sign restored.
double Arsinh(double x) {
  // For a large negative x the sum x + sqrt(x * x + 1) would cancel almost to 0, so the positive
  // side is computed and mirrored. For x = -0.75, a = 0.75, the root is 1.25 and the result -ln 2,
  // about -0.693.
  const long double a = std::fabs(static_cast<long double>(x));
  const long double r = std::log(a + std::sqrt(a * a + 1));
  return static_cast<double>(x < 0 ? -r : r);
}
double Arcosh(double x) {
  const long double v = x;
  // Two separate roots avoid squaring v and losing digits close to 1. For x = 1.25 they are 0.5
  // and 1.5, so the result is ln(1.25 + 0.75) = ln 2. Below 1 the root of v - 1 is NaN.
  return static_cast<double>(std::log(v + std::sqrt(v - 1) * std::sqrt(v + 1)));
}
double Artanh(double x) {
  const long double a = std::fabs(static_cast<long double>(x));
  // For x = 0.6 this is 0.5 ln(1.6 / 0.4) = 0.693. At |x| = 1 the quotient is infinite, and beyond
  // it the logarithm of a negative number gives NaN.
  const long double r = 0.5L * std::log((1 + a) / (1 - a));
  return static_cast<double>(x < 0 ? -r : r);
}
double Erf(double x) { return std::erf(x); }
double LnOrUndefined(double x) { return (x <= 0 || std::isnan(x)) ? kUndefined : std::log(x); }

// The position in this table is the function's identity: PointwiseAt<K> runs row K, so inserting
// or reordering rows silently gives IDs another function. A new function belongs at the end, with
// its own dispatch entry.
const PointwiseFunction kPointwise[] = {
    {Square, "Square", PointwiseFunction::kSquared},  {RootOrZero, "Sqrt", PointwiseFunction::kEmpty},
    {Decibel, "Log (dB)", PointwiseFunction::kDecibel}, {ExpLimited, "Exp", PointwiseFunction::kEmpty},
    {Sin, "Sin", PointwiseFunction::kEmpty},           {Cos, "Cos", PointwiseFunction::kEmpty},
    {Tan, "Tan", PointwiseFunction::kEmpty},           {Sinh, "Sinh", PointwiseFunction::kEmpty},
    {Cosh, "Cosh", PointwiseFunction::kEmpty},         {Tanh, "Tanh", PointwiseFunction::kEmpty},
    {Asin, "ArcSin", PointwiseFunction::kEmpty},       {Acos, "ArcCos", PointwiseFunction::kEmpty},
    {Atan, "ArcTan", PointwiseFunction::kEmpty},       {Arsinh, "ArcSinh", PointwiseFunction::kEmpty},
    {Arcosh, "ArcCosh", PointwiseFunction::kEmpty},    {Artanh, "ArcTanh", PointwiseFunction::kEmpty},
    {Erf, "Erf", PointwiseFunction::kEmpty},           {LnOrUndefined, "Ln", PointwiseFunction::kKeep},
};
constexpr int kPointwiseCount = sizeof(kPointwise) / sizeof(kPointwise[0]);

// A gap in the input (the undefined marker) is no number: every function
// leaves it a gap instead of computing 1/3.4e38, ln(3.4e38) and the like.
bool Gap(float x) { return x == kUndefined; }

}  // namespace

namespace {

using M = CTovCModulArith;

// Pointwise function K of kPointwise, ID 2500 + K.
template <int K>
short PointwiseAt(M& m) {
  // An entry that points past the table fails to compile.
  static_assert(K < kPointwiseCount);
  return m.Pointwise(K);
}

const CTovDispatchEntry<M> kDispatch[] = {
    {2000, [](M& m) { return m.Add(); }},
    {2001, [](M& m) { return m.MultConst(m.GetParamDouble(0)); }},
    {2002, [](M& m) { return m.ProductDispatch(); }},
    {2003, [](M& m) { return m.Reciproc(); }},
    {2004, [](M& m) { return m.AddConst(m.GetParamDouble(0)); }},
    {2005, [](M& m) { return m.Binarize(m.GetParamDouble(0)); }},
    {2006, [](M& m) { return m.Cart2Pol(); }},
    {2007, [](M& m) { return m.Pol2Cart(); }},
    {2500, PointwiseAt<0>},  {2501, PointwiseAt<1>},  {2502, PointwiseAt<2>},  {2503, PointwiseAt<3>},
    {2504, PointwiseAt<4>},  {2505, PointwiseAt<5>},  {2506, PointwiseAt<6>},  {2507, PointwiseAt<7>},
    {2508, PointwiseAt<8>},  {2509, PointwiseAt<9>},  {2510, PointwiseAt<10>}, {2511, PointwiseAt<11>},
    {2512, PointwiseAt<12>}, {2513, PointwiseAt<13>}, {2514, PointwiseAt<14>}, {2515, PointwiseAt<15>},
    {2516, PointwiseAt<16>}, {2517, PointwiseAt<17>},
    {2550, [](M& m) { return m.Abs(); }},
};
// This catches a changed number of rows, not a changed order.
static_assert(kPointwiseCount == 18, "one dispatch entry per pointwise function");

}  // namespace

short CTovCModulArith::Execute(long id) { return RunDispatchEntry(kDispatch, id, *this); }

// ---------------------------------------------------------------- two inputs

bool CTovCModulArith::AlignForArithmetic(short channel, long* len, float* scale, float* start, float** bufs) {
  short sel = 0;
  // The input count is tested first, so that the alignment is not called with one input alone.
  // Both cases report the same error text.
  if (InputCount < 2 ||
      AlignInputs(len, scale, start, bufs, &sel, channel, FuncOptions.InterpolationType, 1) != 0) {
    Error(kAlignFailed);
    return false;
  }
  return true;
}

void CTovCModulArith::TitleOfTwo(const char* text) {
  // The calls build on a title that already holds input 0's: the comma and input 1's title are
  // appended, then the function name is put around the pair. Another order would give another
  // title.
  SetTitle(",", 1);
  SetTitle(Inputs[1].GetTitle(), 1);
  SetTitle(text, 2);
}

short CTovCModulArith::Add() {
  long n = 0;
  float scale = 0, start = 0;
  float* ab[2] = {nullptr, nullptr};
  if (!AlignForArithmetic(0, &n, &scale, &start, ab)) return kRunFailed;
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  // A gap in either input makes the sum a gap; otherwise the marker would be added like a measured
  // value.
  for (long i = 0; i < n; ++i)
    out[i] = Gap(ab[0][i]) || Gap(ab[1][i]) ? kUndefined
                                           : static_cast<float>(static_cast<double>(ab[0][i]) + ab[1][i]);
  SetData(out, n);
  SetScale(scale);
  SetShift(start);
  TitleOfTwo("Sum");
  return 1;
}

// Returns null if the buffer cannot be had, which the callers must test. The product of two floats
// is exact in double, so it is rounded only once, on storing.
float* CTovCModulArith::NewProductBuffer(const float* a, const float* b, long n) {
  float* out = NewBuffer(n);
  if (out)
    for (long i = 0; i < n; ++i)
      out[i] = Gap(a[i]) || Gap(b[i]) ? kUndefined : static_cast<float>(static_cast<double>(a[i]) * b[i]);
  return out;
}

short CTovCModulArith::ProductDispatch() {
  if (InputCount < 2) return kRunFailed;
  // One input of another type is enough to send both through the complex product, where a real
  // signal counts as having imaginary part 0.
  const bool real = Inputs[0].Type == kSigSignal && Inputs[1].Type == kSigSignal;
  return (real ? ProductReal() : ProductComplex()) == 1 ? 1 : kRunFailed;
}

short CTovCModulArith::ProductReal() {
  long n = 0;
  float scale = 0, start = 0;
  float* ab[2] = {nullptr, nullptr};
  if (!AlignForArithmetic(0, &n, &scale, &start, ab)) return kRunFailed;
  float* out = NewProductBuffer(ab[0], ab[1], n);
  if (!out) return kRunFailed;
  SetData(out, n);
  SetType(kSigSignal);
  SetScale(scale);
  SetShift(start);
  SetUnitY(Inputs[0].GetUnitY() + "*" + Inputs[1].GetUnitY());
  TitleOfTwo("Product");
  return 1;
}

short CTovCModulArith::ProductComplex() {
  // A two-channel input gives real and imaginary parts; any other its channel 1
  // and zeros, entered as its second channel so that the alignment finds them.
  for (short k = 0; k < 2; ++k) {
    // A reference, not a copy: the zero channel is entered in the module's own input record. Dim
    // keeps its value.
    CTovModInput& in = Inputs[static_cast<size_t>(k)];
    if (in.Dim != 2) {
      float* zeros = NewZeroBuffer(in.Size);
      if (!zeros) return kRunFailed;
      in.ChannelData[1] = zeros;
      in.ChannelSize[1] = in.Size;
    }
  }
  long nRe = 0, nIm = 0;
  float scale = 0, start = 0, scaleIm = 0, startIm = 0;
  float* re[2] = {nullptr, nullptr};
  float* im[2] = {nullptr, nullptr};
  // Real and imaginary parts are aligned in two separate passes. Step and origin of the output
  // come from the real pass, and the lengths may differ, so the shorter one limits the product.
  if (!AlignForArithmetic(0, &nRe, &scale, &start, re)) return kRunFailed;
  if (!AlignForArithmetic(1, &nIm, &scaleIm, &startIm, im)) return kRunFailed;
  const long n = std::min(nRe, nIm);
  // The four partial products of (re0 + i im0)(re1 + i im1). A real 3 times 2 + 4i gives p1 = 6,
  // p2 = 0, p3 = 12 and p4 = 0, hence 6 + 12i.
  float* p1 = NewProductBuffer(re[0], re[1], n);
  float* p2 = NewProductBuffer(im[0], im[1], n);
  float* p3 = NewProductBuffer(re[0], im[1], n);
  float* p4 = NewProductBuffer(im[0], re[1], n);
  if (!p1 || !p2 || !p3 || !p4) return kRunFailed;
  // The results replace p1 and p3 in place, which works because neither line reads what the other
  // writes. A gap in a partial product affects only the part that uses it.
  for (long i = 0; i < n; ++i) {
    p1[i] = Gap(p1[i]) || Gap(p2[i]) ? kUndefined : p1[i] - p2[i];  // re0 re1 - im0 im1
    p3[i] = Gap(p3[i]) || Gap(p4[i]) ? kUndefined : p3[i] + p4[i];  // re0 im1 + im0 re1
  }
  float* parts[2] = {p1, p3};
  SetDataChannelsEqual(parts, n, 2);
  SetType(kSigComplex);
  SetUnitY(Inputs[0].GetUnitY() + "*" + Inputs[1].GetUnitY());
  SetShift(start);
  SetScale(scale);
  ClearTitle();
  SetTitle(Inputs[0].GetTitle(), 0);
  SetTitle(Inputs[1].GetTitle(), 1);
  SetTitle("ComplexProduct", 2);
  return 1;
}

// ---------------------------------------------------------------- one input

short CTovCModulArith::MultConst(double factor) {
  const CTovModInput& in = Inputs[0];
  if (!in.Data) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  for (long i = 0; i < in.Size; ++i) out[i] = Gap(in.Data[i]) ? kUndefined : static_cast<float>(factor * in.Data[i]);
  SetData(out, in.Size);
  // The factor is written in front of the title: 2 gives "2.000*". A gap stays a gap even for the
  // factor 0.
  SetTitle(wxString::Format("%5.3f*", factor), 0);
  return 1;
}

short CTovCModulArith::AddConst(double constant) {
  const CTovModInput& in = Inputs[0];
  // The constant is rounded to float before it is added, while the title of a real signal shows
  // the double.
  const float c = static_cast<float>(constant);
  if (in.Type == kSigComplex) return AddConstChannels(c);
  if (!in.Data) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  for (long i = 0; i < in.Size; ++i) out[i] = Gap(in.Data[i]) ? kUndefined : in.Data[i] + c;
  SetData(out, in.Size);
  SetTitle(wxString::Format("%5.3f+", constant), 0);
  return 1;
}

short CTovCModulArith::AddConstChannels(float constant) {
  float* parts[2] = {nullptr, nullptr};
  const long n = CopyInputChannel(0, 0, &parts[0]);
  // A count of 0 or two channels of unequal length end the call, because the output needs both
  // parts at the same size. The constant is then added to copies, so the input keeps its values.
  if (!n || CopyInputChannel(0, 1, &parts[1]) != n) return kRunFailed;
  for (long i = 0; i < n; ++i)
    if (!Gap(parts[0][i])) parts[0][i] += constant;  // the real part only
  SetDataChannelsEqual(parts, n, 2);
  SetType(kSigComplex);
  SetUnitY(Inputs[0].GetUnitY());
  SetUnitX(Inputs[0].GetUnitX());
  SetShift(Inputs[0].Shift);
  SetScale(Inputs[0].Scale);
  ClearTitle();
  SetTitle(Inputs[0].GetTitle(), 0);
  SetTitle(wxString::Format("%5.3f+", static_cast<double>(constant)), 0);
  return 1;
}

short CTovCModulArith::Reciproc() {
  const CTovModInput& in = Inputs[0];
  if (in.Type == kSigComplex) return ReciprocComplex();
  if (!in.Data) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  // Zero has no reciprocal and becomes a gap instead of infinity; negative zero compares equal to
  // 0 and is covered too.
  for (long i = 0; i < in.Size; ++i)
    out[i] = in.Data[i] == 0 || Gap(in.Data[i]) ? kUndefined : static_cast<float>(1.0 / in.Data[i]);
  SetData(out, in.Size);
  SetTitle("Reciprocal", 2);
  SetUnitY(ReciprocalUnitY(0));
  return 1;
}

// 1/z = conj(z) / |z|^2, in double; z = 0 and a gap in either part give gaps
// in both parts.
short CTovCModulArith::ReciprocComplex() {
  float* parts[2] = {nullptr, nullptr};
  const long n = CopyInputChannel(0, 0, &parts[0]);
  if (!n || CopyInputChannel(0, 1, &parts[1]) != n) return kRunFailed;
  for (long i = 0; i < n; ++i) {
    float& re = parts[0][i];
    float& im = parts[1][i];
    if (Gap(re) || Gap(im) || (re == 0 && im == 0)) {
      re = im = kUndefined;
      continue;
    }
    // Both parts are read into r before either is overwritten, since re and im refer to the
    // buffers themselves. For 3 + 4i the result is 0.12 - 0.16i.
    const std::complex<double> r = 1.0 / std::complex<double>(re, im);
    re = static_cast<float>(r.real());
    im = static_cast<float>(r.imag());
  }
  SetDataChannelsEqual(parts, n, 2);
  SetType(kSigComplex);
  SetUnitX(Inputs[0].GetUnitX());
  SetShift(Inputs[0].Shift);
  SetScale(Inputs[0].Scale);
  ClearTitle();
  SetTitle(Inputs[0].GetTitle(), 0);
  SetTitle("Reciprocal", 2);
  SetUnitY(ReciprocalUnitY(0));
  return 1;
}

short CTovCModulArith::Binarize(double threshold) {
  const CTovModInput& in = Inputs[0];
  if (!in.Data) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  // A value equal to the threshold counts as reached and gives 1.
  for (long i = 0; i < in.Size; ++i)  // NaN gives 0
    out[i] = Gap(in.Data[i]) ? kUndefined : in.Data[i] >= threshold ? 1.0f : 0.0f;
  SetData(out, in.Size);
  SetTitle("Binary", 2);
  return 1;
}

short CTovCModulArith::Abs() {
  const CTovModInput& in = Inputs[0];
  if (!in.Data) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  // The magnitude needs the complex type, two channels and second-channel data; in any other case
  // the absolute value of Data is taken.
  const bool complex = in.Type == kSigComplex && in.Dim == 2 && in.ChannelData[1];
  if (complex) {
    const float* re = in.ChannelData[0];
    const float* im = in.ChannelData[1];
    const long nIm = in.ChannelSize[1];
    for (long i = 0; i < in.Size; ++i) {
      // Where the imaginary channel is shorter, its missing samples count as 0 and the result is
      // |re|. With 3 and 4 present, hypot gives 5.
      const float y = i < nIm ? im[i] : 0.0f;
      out[i] = Gap(re[i]) || Gap(y) ? kUndefined : static_cast<float>(std::hypot(re[i], static_cast<double>(y)));
    }
  } else {
    // No gap test is needed, because the marker is a positive number and fabs returns it
    // unchanged.
    for (long i = 0; i < in.Size; ++i) out[i] = std::fabs(in.Data[i]);
  }
  SetData(out, in.Size);
  // A magnitude is real, so the complex type taken over from the input must be replaced.
  if (complex) SetType(kSigSignal);
  ClearTitle();
  SetTitle("Abs", 0);
  return 1;
}

// Gives pointers into the input itself, for reading only, and sets them only on success. n is the
// input's size; the second channel may be shorter, so callers must bound its index themselves.
bool CTovCModulArith::ChannelPair(const float** first, const float** second, long* n) {
  const CTovModInput& in = Inputs[0];
  if (in.Dim != 2 || !in.ChannelData[0] || !in.ChannelData[1]) {
    Error("Wrong number of channels.");
    return false;
  }
  *first = in.ChannelData[0];
  *second = in.ChannelData[1];
  *n = in.Size;
  return true;
}

// Hands over both channels under the input's own type, with an empty Y unit for either direction
// of the conversion.
short CTovCModulArith::PairOutput(float* first, float* second, long n, const char* title) {
  float* parts[2] = {first, second};
  SetDataChannelsEqual(parts, n, 2);
  SetType(Inputs[0].Type);
  SetUnitY("");
  SetTitle(title, 2);
  return 1;
}

short CTovCModulArith::Cart2Pol() {
  const float *x = nullptr, *y = nullptr;
  long n = 0;
  if (!ChannelPair(&x, &y, &n)) return kRunFailed;
  const long ny = std::min(n, Inputs[0].ChannelSize[1]);
  float* r = NewBuffer(n);
  float* phi = NewBuffer(n);
  if (!r || !phi) return kRunFailed;
  for (long i = 0; i < n; ++i) {
    // A missing second coordinate counts as 0, which puts the point on the x axis with angle 0 or
    // pi.
    const double a = x[i], b = i < ny ? y[i] : 0.0;
    if (Gap(x[i]) || (i < ny && Gap(y[i]))) {
      r[i] = phi[i] = kUndefined;
      continue;
    }
    // Squares of floats cannot overflow in double. A NaN coordinate gives radius 0 here, while its
    // angle stays NaN.
    const double q = a * a + b * b;
    r[i] = (q < 0 || std::isnan(q)) ? 0.0f : static_cast<float>(std::sqrt(q));
    // atan2 uses both signs to find the quadrant, from -pi to pi: x = -1, y = 1 gives 3 pi / 4,
    // about 2.356, with radius 1.414. The origin gets angle 0 when both coordinates are positive
    // zeros.
    phi[i] = static_cast<float>(std::atan2(b, a));
  }
  return PairOutput(r, phi, n, "Cart2Pol");
}

short CTovCModulArith::Pol2Cart() {
  const float *r = nullptr, *phi = nullptr;
  long n = 0;
  if (!ChannelPair(&r, &phi, &n)) return kRunFailed;
  const long nPhi = std::min(n, Inputs[0].ChannelSize[1]);
  float* x = NewBuffer(n);
  float* y = NewBuffer(n);
  if (!x || !y) return kRunFailed;
  for (long i = 0; i < n; ++i) {
    // A missing angle counts as 0, so the point becomes x = r, y = 0.
    const double a = i < nPhi ? phi[i] : 0.0;
    if (Gap(r[i]) || (i < nPhi && Gap(phi[i]))) {
      x[i] = y[i] = kUndefined;
      continue;
    }
    // The angle is in radians: r = 2 at pi / 2 gives x near 0 and y = 2. A negative radius is
    // accepted and mirrors the point through the origin.
    x[i] = static_cast<float>(r[i] * std::cos(a));
    y[i] = static_cast<float>(r[i] * std::sin(a));
  }
  return PairOutput(x, y, n, "Pol2Cart");
}

short CTovCModulArith::Pointwise(int index) {
  if (index < 0 || index >= kPointwiseCount) return kRunFailed;
  const PointwiseFunction& f = kPointwise[index];
  const CTovModInput& in = Inputs[0];
  if (!in.Data) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  // The gap test comes before the call, so the table functions never receive the marker. They may
  // still return it themselves, as Ln does for 0.
  for (long i = 0; i < in.Size; ++i)
    out[i] = Gap(in.Data[i]) ? kUndefined : static_cast<float>(f.value(in.Data[i]));
  SetData(out, in.Size);
  SetTitle(f.title, 2);
  switch (f.unit) {
    case PointwiseFunction::kEmpty: SetUnitY(""); break;
    case PointwiseFunction::kSquared: SetUnitY(SquaredUnitY(0)); break;
    case PointwiseFunction::kDecibel: SetUnitY("dB"); break;
    case PointwiseFunction::kKeep: break;
  }
  return 1;
}
