// Statistics of one signal in the generic module: the histogram signal, the
// absolute central moment and the information text of single-channel,
// complex and grid signals. Undefined samples (gaps) carry no value: every
// statistic is taken over the defined samples only.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "modules/generic_module.h"
#include "modules/generic_samples.h"

namespace {

// Info hands the helpers a bare pointer to this many strings, and the highest slot they write is
// 18. A helper that needs a further slot needs this number raised first.
constexpr int kInfoPieces = 19;
// Printed in place of skewness, kurtosis or centre of mass when the divisor would be zero, so the
// text layout stays the same for constant or zero-sum signals.
constexpr double kLargestFloat = 3.4028234663852886e38;

}  // namespace

// Divides the range from MinY to MaxY into equal bins and outputs the counts as a new signal. With
// a range of 0 to 10 and 5 bins the width is 2: a sample of 3.9 gives floor(1.95) = 1 and lands in
// the second bin, whose x position is 3.
short CTovCModulGeneric::Histogram(long bins) {
  const CTovModInput& in = Inputs[0];
  if (bins < 1 || !in.Data) return kRunFailed;
  const double lo = in.MinY;
  const float width = static_cast<float>((in.MaxY - lo) / static_cast<double>(bins));
  // Besides a constant signal this catches a range so small that the quotient becomes zero when
  // narrowed to float; either way the division by width below would be meaningless.
  if (width == 0.0f) {
    Error("Histogram calculation impossible (signal is constant).");
    return kRunFailed;
  }
  float* counts = NewZeroBuffer(bins);
  if (!counts) return kRunFailed;
  for (long i = 0; i < in.Size; ++i) {
    if (!is_defined_sample(in.Data[i])) continue;
    // The clamp is needed at the upper edge: in the example above a sample of 10 gives 5, one past
    // the last bin, and is counted in bin 4. It also holds samples that rounding of width pushes
    // just outside.
    const double b = std::floor((in.Data[i] - lo) / width);
    counts[static_cast<long>(std::clamp(b, 0.0, static_cast<double>(bins - 1)))] += 1.0f;
  }
  SetData(counts, bins);
  // The x position of a bin is its centre, not its left edge, hence the half width. The value axis
  // of the input becomes the x axis here, which is why its y unit turns into the x unit.
  SetShift(static_cast<float>(lo + width / 2.0));
  SetScale(width);
  SetTitle("Histogram", 2);
  SetUnitX(in.GetUnitY());
  SetUnitY("");
  return 1;
}

// Averages |v - mean|^order over the defined samples. The divisor is n, so order 2 differs from
// the variance in Info: for 1, 2 and 6 the mean is 3 and order 2 gives 14/3 = 4.67, where Info
// shows 14/2 = 7. Taking the magnitude keeps odd orders from cancelling. The return value 0 means
// no output signal.
short CTovCModulGeneric::CentralMoment(long order, long /*output: always the Message window*/) {
  const CTovModInput& in = Inputs[0];
  const DefinedSamples s(in.Data, in.Size);
  if (s.values.empty()) return kRunFailed;
  const long double mean = s.Mean();
  long double sum = 0;
  for (float v : s.values) sum += std::pow(std::fabs(static_cast<long double>(v) - mean), static_cast<long double>(order));
  const double result = static_cast<double>(sum / static_cast<long double>(s.values.size()));
  Warning(wxString::Format("Central moment of order %ld of signal <%s>: %g\n\n", order, in.GetTitle(), result));
  return 0;
}

// Assembles the text from numbered slots that are joined in index order at the end. The heading is
// set first, then the helper for the signal type fills its slots, then units are added. A slot
// nobody fills stays an empty string and drops out of the text.
short CTovCModulGeneric::Info(long /*output: always the Message window*/) {
  const CTovModInput& in = Inputs[0];
  if (in.Size < 2) return kRunFailed;
  std::array<wxString, kInfoPieces> p;
  p[0] = "Signal Information\n\n";
  p[1] = wxString::Format("Statistics of signal <%s>: ", in.GetTitle());
  const bool grid = in.Type == kSigGrid;
  const wxString ux = in.GetUnitX(), uy = in.GetUnitY();
  if (!grid) {
    p[2] = wxString::Format("\nNumber of data points: %ld\n", in.Size);
    p[3] = wxString::Format("Sample distance: %g", static_cast<double>(in.Scale)) + ux + "\n";
  }
  // Stays at failure for a type without a helper, so such a signal ends without a message.
  short status = kRunFailed;
  if (in.Type == kSigSignal)
    status = InfoText(p.data());
  else if (in.Type == kSigComplex)
    status = InfoTextComplex(p.data());
  else if (grid)
    status = InfoTextGrid(p.data());
  if (status < 0) return kRunFailed;
  // Finishes the slots that InfoText and InfoTextComplex both leave without unit or line break.
  // Slots missing from this list are completed in the helpers; adding a unit in both places would
  // print it twice. InfoTextGrid gives these slots no text, so they are skipped for grids.
  if (!grid) {
    p[8] += uy;
    p[10] += uy;
    p[11] += uy + "\n";
    p[12] += uy + "^2";
    p[14] += ux + "\n";
    p[15] += uy + ux;
    p[16] += uy + ux + "\n";
  }
  wxString text;
  for (const wxString& piece : p) text += piece;
  Warning(text);
  return status;
}

// Fills slots 4 to 18 from the defined samples. Two are required because the variance divides by n
// - 1.
short CTovCModulGeneric::InfoText(wxString* p) {
  const CTovModInput& in = Inputs[0];
  const wxString ux = in.GetUnitX(), uy = in.GetUnitY();
  const DefinedSamples s(in.Data, in.Size);
  if (s.values.size() < 2) return kRunFailed;
  const double o = in.Shift, dx = in.Scale;
  const size_t n = s.values.size();
  const auto lowest = std::min_element(s.values.begin(), s.values.end());
  const auto highest = std::max_element(s.values.begin(), s.values.end());
  // Turns a position among the defined samples into an x value through the original index, so gaps
  // do not shift it. With shift 0, scale 0.5 and samples gap, 5, 7, the 7 is at position 1 but
  // index 2, hence x = 1. For equal extremes the first one is reported.
  const auto xOf = [&](std::vector<float>::const_iterator it) {
    return o + dx * static_cast<double>(s.index[static_cast<size_t>(it - s.values.begin())]);
  };
  p[4] = wxString::Format("Min. Value %g", static_cast<double>(*lowest)) + uy;
  p[5] = wxString::Format(" at %g", xOf(lowest)) + ux;
  p[6] = wxString::Format(" , and Max. Value %g", static_cast<double>(*highest)) + uy;
  p[7] = wxString::Format(" at %g", xOf(highest)) + ux + "\n";

  // Totals in extended precision; the moments of the deviations, which are
  // small and of one sign (even powers), in double.
  const long double mean = s.Mean();
  const double meanD = static_cast<double>(mean);
  double m2 = 0, m3 = 0, m4 = 0, absDev = 0;
  long double sum = 0, absSum = 0, weighted = 0;
  for (size_t k = 0; k < n; ++k) {
    const float v = s.values[k];
    const double d = v - meanD, d2 = d * d;
    m2 += d2;
    m3 += d2 * d;
    m4 += d2 * d2;
    absDev += std::fabs(d);
    sum += v;
    absSum += std::fabs(v);
    weighted += static_cast<long double>(s.index[k]) * v;
  }
  const long double ln = static_cast<long double>(n);
  const double sd = static_cast<double>(std::sqrt(m2 / (ln - 1)));
  const bool spread = sd > 0;
  // The deviation has divisor n - 1 while the moments are averaged over n. For 1, 2 and 6, m3 is
  // 18 and sd is 2.646, giving 18 / (3 * 18.52) = 0.324. Subtracting 3 from the fourth moment puts
  // a normal distribution at kurtosis 0.
  const double skew = spread ? static_cast<double>(m3 / (ln * std::pow(static_cast<long double>(sd), 3))) : kLargestFloat;
  const double kurt =
      spread ? static_cast<double>(m4 / (ln * std::pow(static_cast<long double>(sd), 4)) - 3) : kLargestFloat;
  // Weights are the signed values, so positive and negative parts can cancel to a zero sum. Values
  // 1 and 3 at indexes 0 and 1 give 0.75; with shift 10 and scale 2 the centre is 11.5.
  const double centre = sum != 0 ? o + dx * static_cast<double>(weighted / sum) : kLargestFloat;
  const StraightLine line = FitStraightLine(s, o, dx);

  p[8] = wxString::Format("Mean: %g", static_cast<double>(mean));
  p[9] = wxString::Format("  Median: %g", s.Median()) + uy + "\n";
  p[10] = wxString::Format("Standard Dev.: %g", sd);
  p[11] = wxString::Format("  Mean Abs. Dev.: %g", static_cast<double>(absDev / ln));
  p[12] = wxString::Format("Variance: %g", sd * sd);
  p[13] = wxString::Format("  Skewness: %g  Kurtosis: %g\n", skew, kurt);
  p[14] = wxString::Format("Center of Mass: %g", centre);
  p[15] = wxString::Format("Integral: %g", dx * static_cast<double>(sum));
  p[16] = wxString::Format("   Absolute Integral: %g", dx * static_cast<double>(absSum));
  p[17] = wxString::Format("Linear Regression:  y-offset: %g", line.a) + uy;
  p[18] = wxString::Format("  slope: %g", line.b) + uy + ux + "\n\n";
  return 0;
}

// Treats channel 0 as real and channel 1 as imaginary part. Slots 4 to 7 and 17 stay empty, so no
// minimum, maximum or regression appears for complex signals.
short CTovCModulGeneric::InfoTextComplex(wxString* p) {
  const CTovModInput& in = Inputs[0];
  const float* re = in.ChannelData[0];
  const float* im = in.ChannelData[1];
  if (!re || !im) return kRunFailed;
  // The shortest length keeps the loop inside both channels. The max below matters because a
  // negative n converted to size_t would ask reserve for a huge block.
  const long n = std::min({in.Size, in.ChannelSize[0], in.ChannelSize[1]});
  std::vector<std::complex<long double>> z;
  std::vector<long> index;
  z.reserve(static_cast<size_t>(std::max(n, 0L)));
  for (long i = 0; i < n; ++i) {
    if (!is_defined_sample(re[i]) || !is_defined_sample(im[i])) continue;
    z.emplace_back(re[i], im[i]);
    index.push_back(i);
  }
  if (z.size() < 2) return kRunFailed;
  const long double ln = static_cast<long double>(z.size());
  std::complex<long double> sum = 0;
  long double absSum = 0, weighted = 0;
  for (size_t k = 0; k < z.size(); ++k) {
    sum += z[k];
    absSum += std::abs(z[k]);
    weighted += static_cast<long double>(index[k]) * std::abs(z[k]);
  }
  const std::complex<long double> mean = sum / ln;
  long double ss = 0, absDev = 0;
  for (const auto& v : z) {
    // std::norm is the squared magnitude, so the variance is one real number: for 3 and 3+4i the
    // mean is 3+2i and ss is 4 + 4 = 8.
    ss += std::norm(v - mean);
    absDev += std::abs(v - mean);
  }
  const double sd = static_cast<double>(std::sqrt(ss / (ln - 1)));
  const double o = in.Shift, dx = in.Scale;
  // Magnitudes serve as weights here, unlike the signed values in InfoText, so the total is zero
  // only if each sample is zero.
  const double centre = absSum != 0 ? o + dx * static_cast<double>(weighted / absSum) : kLargestFloat;
  p[1] += " (Complex Signal)";
  p[8] = wxString::Format("Mean: (%g, %g)", static_cast<double>(mean.real()), static_cast<double>(mean.imag()));
  p[9] = "\n";
  p[10] = wxString::Format("Standard Dev.: %g", sd);
  p[11] = wxString::Format("   Mean Abs. Dev.: %g", static_cast<double>(absDev / ln));
  p[12] = wxString::Format("Variance: %g", sd * sd);
  p[13] = "\n";
  p[14] = wxString::Format("Center of Mass: %g", centre);
  p[15] = wxString::Format("Integral: (%g, %g)", dx * static_cast<double>(sum.real()), dx * static_cast<double>(sum.imag()));
  p[16] = wxString::Format("   Absolute Integral: %g", dx * static_cast<double>(absSum));
  p[18] = "\n";
  return 0;
}

// Uses slots 2 to 7 with meanings of its own and writes units and line breaks itself.
short CTovCModulGeneric::InfoTextGrid(wxString* p) {
  const CTovModInput& in = Inputs[0];
  if (!in.Signal) return kRunFailed;
  double lo = 0, hi = 0;
  in.Signal->Grid.GetValueRange(lo, hi);
  p[2] = wxString::Format("\nNumber of data points x: %ld\n", in.GetSizeX());
  p[3] = wxString::Format("Shift x: %g and sample distance x: %g", static_cast<double>(in.Shift),
                          static_cast<double>(in.Scale)) +
         in.GetUnitX();
  p[4] = wxString::Format("\nNumber of data points y: %ld\n", in.GetSizeY());
  p[5] = wxString::Format("Shift y: %g and sample distance y: %g", in.GetOffsetY(), in.GetScaleY()) + in.GetUnitY() +
         "\n";
  p[6] = wxString::Format("Min. Value z : %g", lo) + in.GetUnitZ() + "\n";
  p[7] = wxString::Format("Max. Value z: %g", hi) + in.GetUnitZ() + "\n";
  return 0;
}

// Each entry reads the arguments by position, so the positions have to follow the parameter order
// of the method.
HALVARIND_GENERIC_METHODS(
    Statistics,
    {1001, [](CTovCModulGeneric& m) { return m.Info(m.GetParamLong(0)); }},
    {1004, [](CTovCModulGeneric& m) { return m.Histogram(m.GetParamLong(0)); }},
    {1007, [](CTovCModulGeneric& m) { return m.CentralMoment(m.GetParamLong(0), m.GetParamLong(1)); }})
