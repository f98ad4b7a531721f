// Signal bookkeeping of the generic module: cutting, attributes in place, the
// options, delay and x/y plots, and splitting, merging and converting channels.
#include <wx/string.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "modules/generic_common.h"
#include "modules/generic_dialogs.h"
#include "modules/generic_module.h"

namespace {

constexpr const char* kCutEmpty = "Cut : The size must be > 0";
constexpr const char* kChannelOutOfRange = "The channel number is out of range.";

// BasicOptions: the interpolation of later alignment and resampling in this
// module; the catalogue's option parameters carry it to later runs.
short BasicOptions(CTovCModulGeneric& m) {
  // These options stay in the module; the later AlignInputs call in XY_Signal reads
  // InterpolationType from here.
  m.FuncOptions.InterpolationType = m.GetParamShort(0);
  m.FuncOptions.InterpolationOrder = m.GetParamShort(1);
  // The order just stored doubles as the return value, where the cutting and plot methods return
  // 1.
  return m.FuncOptions.InterpolationOrder;
}

// An index from a real position, bounded so that the conversion stays defined.
long IndexOf(double position) {
  // With a 64-bit long, 4e18 lies well below the limit of about 9.22e18, so the cast is defined
  // and the + 1 in CutByValue cannot overflow. The cast truncates toward zero: 7.9 becomes 7.
  constexpr double kLimit = 4e18;
  return static_cast<long>(std::clamp(position, -kLimit, kLimit));
}

}  // namespace

HALVARIND_GENERIC_METHODS(
    Bookkeeping, {1000, [](CTovCModulGeneric& m) { return m.CutOut(); }},
    {1200, [](CTovCModulGeneric& m) { return m.CutByIndex(m.GetParamLong(0), m.GetParamLong(1)); }},
    {1201, [](CTovCModulGeneric& m) { return m.CutByValue(m.GetParamDouble(0), m.GetParamDouble(1)); }},
    {1021, [](CTovCModulGeneric& m) { return m.EditComment(); }},
    {1020, [](CTovCModulGeneric& m) { return m.GenOptions(); }}, {1016, BasicOptions},
    {1005,
     [](CTovCModulGeneric& m) {
       const wxString title = m.GetParamText(0), unitX = m.GetParamText(1), unitY = m.GetParamText(2),
                      unitZ = m.GetParamText(3);
       // The parameters run shift, scale for x and then shift, scale for y, while Properties takes
       // both shifts before both scales; hence 4, 6, 5, 7.
       const double xShift = m.GetParamDouble(4), yShift = m.GetParamDouble(6), xScale = m.GetParamDouble(5),
                    yScale = m.GetParamDouble(7);
       return m.Properties(title, unitX, unitY, unitZ, xShift, yShift, xScale, yScale);
     }},
    {1100, [](CTovCModulGeneric& m) { return m.CreateDelay2D(m.GetParamLong(0)); }},
    {1101, [](CTovCModulGeneric& m) { return m.CreateDelay3D(m.GetParamLong(0)); }},
    {1102, [](CTovCModulGeneric& m) { return m.XY_Signal(); }},
    {1103, [](CTovCModulGeneric& m) { return m.XYZ_Signal(); }}, {1017, [](CTovCModulGeneric& m) { return m.Split(); }},
    {1018, [](CTovCModulGeneric& m) { return m.Merge(); }},
    {1019, [](CTovCModulGeneric& m) { return m.Extract(m.GetParamLong(0), m.GetParamLong(1)); }},
    {1113, [](CTovCModulGeneric& m) { return m.ComplexToChannel2(); }},
    {1114, [](CTovCModulGeneric& m) { return m.Channel2ToComplex(); }})

// ---------------------------------------------------------------- cutting

short CTovCModulGeneric::CutByIndex(long first, long last) {
  const float* x = nullptr;
  long size = 0;
  // An empty input is treated as length 0, which makes n at most 0 below, so it ends in the same
  // error text as an empty range.
  if (!generic::InputSamples(*this, 0, &x, &size)) size = 0;
  // The bounds may come in either order and are both inclusive. Only the lower one is raised to 0;
  // if both are negative, hi stays below lo and n becomes 0.
  const long lo = std::max(0L, std::min(first, last)), hi = std::max(first, last);
  long n = hi >= lo ? hi - lo + 1 : 0;
  // Compares with size - n because lo + n could overflow for huge indices. With 100 samples and
  // the range 90 to 120, n is 31, 90 exceeds 69, and n shrinks to 10: samples 90 to 99.
  if (lo > size - n) n = size - lo;
  if (n <= 0) {
    Error(kCutEmpty);
    return kRunFailed;
  }
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  std::copy(x + lo, x + lo + n, out);
  SetData(out, n);
  // Moves the origin to the first kept sample, so each sample keeps its x value: from index 20
  // with step 0.5 and shift 3, the cut starts at 13.
  SetShift(static_cast<float>(static_cast<double>(lo) * Inputs[0].Scale + Inputs[0].Shift));
  SetTitle("Cut", 2);
  return 1;
}

short CTovCModulGeneric::CutByValue(double from, double to) {
  const double shift = Inputs[0].Shift, scale = Inputs[0].Scale;
  // A bound before the first sample is refused here, whereas CutByIndex would clamp it. The step
  // must be positive because it divides below.
  if (from < shift || to < shift || !(scale > 0)) {
    Error(kCutEmpty);
    return kRunFailed;
  }
  // Both positions are truncated and the second is raised by one. With shift 0 and step 0.5, the
  // range 1.2 to 3.2 gives 2 and 6 + 1, so samples 2 to 7 are kept, covering x from 1.0 to 3.5.
  return CutByIndex(IndexOf((from - shift) / scale), IndexOf((to - shift) / scale) + 1);
}

short CTovCModulGeneric::CutOut() {
  CTovGenericDialogs* dialogs = GenericDialogs();
  if (!dialogs || !Inputs[0].Signal) {
    Error("Cut out needs its dialog: use CutByIndex or CutByValue in macros and batch runs.");
    return kRunFailed;
  }
  long first = 0, last = 0;
  // Any answer but 5100 ends the run without a text, since Cancel is the user's choice and not an
  // error to report.
  if (dialogs->CutOut(*Inputs[0].Signal, &first, &last) != 5100) return kRunFailed;
  // CutByIndex copies channel 1 only, so an input with two or more channels goes to CutChannels.
  return Inputs[0].Dim < 2 ? CutByIndex(first, last) : CutChannels(first, last);
}

// ---------------------------------------------------------------- attributes and options

short CTovCModulGeneric::Properties(const wxString& title, const wxString& unitX, const wxString& unitY,
                                    const wxString& unitZ, double xShift, double yShift, double xScale, double yScale) {
  const CTovSignal* s = Inputs[0].Signal;
  if (!s) return kRunFailed;
  // A value that is not a number keeps the old one.
  if (!std::isfinite(xShift)) xShift = s->Shift;
  if (!std::isfinite(yShift)) yShift = s->Grid.yshift;
  // Unlike the shifts, a scale that is not finite is handed on as 0, not as the signal's current
  // scale.
  if (!std::isfinite(xScale)) xScale = 0;
  if (!std::isfinite(yScale)) yScale = 0;
  SetProperties(title.utf8_str(), unitX.utf8_str(), unitY.utf8_str(), unitZ.utf8_str(), xShift, yShift, xScale, yScale);
  return 0;
}

short CTovCModulGeneric::EditComment() {
  CTovGenericDialogs* dialogs = GenericDialogs();
  if (!dialogs || !Inputs[0].Signal) {
    Error("Edit comment needs its dialog: the comment stays unchanged.");
    return kRunFailed;
  }
  // The dialog writes into the input signal itself, so success returns 0 with no new output, and
  // Cancel fails without a text.
  return dialogs->EditComment(*Inputs[0].Signal) == 5100 ? 0 : kRunFailed;
}

short CTovCModulGeneric::GenOptions() {
  CTovGenericDialogs* dialogs = GenericDialogs();
  if (!dialogs) {
    Error("General options need their dialog: the options stay unchanged.");
    return kRunFailed;
  }
  // The dialog call gives no status, so the method returns 1 whether or not the user changed
  // anything.
  dialogs->GeneralOptions();
  return 1;
}

// ---------------------------------------------------------------- plots

short CTovCModulGeneric::PlotOutput(float** channels, long n, short dims, const CTovModInput* yInput,
                                    const char* title) {
  // The data must be set first: that starts the output from input 0's header, and the calls below
  // then replace the attributes that do not suit a plot.
  SetDataChannelsEqual(channels, n, dims);
  SetType(kSigPlot);
  // A plot takes its x values from its first channel, so a sample step and origin have no meaning
  // here.
  SetScale(0);
  SetShift(0);
  // Input 0's samples become the x axis, so their y unit becomes the x unit. Without yInput the y
  // unit stays as inherited, which suits a delay plot, where both axes show the same signal.
  SetUnitX(Inputs[0].GetUnitY());
  if (yInput) SetUnitY(yInput->GetUnitY());
  SetTitle(title, 2);
  return 1;
}

short CTovCModulGeneric::DelayPlot(long tau, short dims) {
  const float* x = nullptr;
  long size = 0;
  if (tau < 0 || !generic::InputSamples(*this, 0, &x, &size)) return kRunFailed;
  // Each channel starts tau samples after the previous one, and n is what the last can still fill:
  // 10 samples, tau 2 and 3 channels give n = 6, with starts 0, 2 and 4, ending at sample 9.
  // Testing tau against size first keeps the product from overflowing.
  const long n = tau > size ? 0 : size - (dims - 1) * tau;
  if (n < 2) return kRunFailed;
  std::array<float*, 3> channels{};
  for (short c = 0; c < dims; ++c) {
    if (!(channels[static_cast<size_t>(c)] = NewBuffer(n))) return kRunFailed;
    std::copy(x + c * tau, x + c * tau + n, channels[static_cast<size_t>(c)]);
  }
  return PlotOutput(channels.data(), n, dims, nullptr, "Delay");
}

short CTovCModulGeneric::CreateDelay2D(long tau) { return DelayPlot(tau, 2); }
short CTovCModulGeneric::CreateDelay3D(long tau) { return DelayPlot(tau, 3); }

short CTovCModulGeneric::XY_Signal() {
  if (InputCount != 2) return kRunFailed;
  long n = 0;
  float scale = 0, start = 0;
  float* xy[2] = {nullptr, nullptr};
  short sel = 0;
  // The two inputs may differ in step, origin and length; alignment brings them to n samples on a
  // common grid, so that equal indices form a point.
  if (AlignInputs(&n, &scale, &start, xy, &sel, 0, FuncOptions.InterpolationType, 0) < 0) return kRunFailed;
  return PlotOutput(xy, n, 2, &Inputs[1], "XY Signal");
}

short CTovCModulGeneric::XYZ_Signal() {
  if (InputCount != 3) return kRunFailed;
  // Points are paired by index alone, with no alignment as in XY_Signal, and the shortest input
  // sets the length.
  long n = Inputs[0].Size;
  for (short k = 0; k < 3; ++k) {
    const float* x = nullptr;
    long size = 0;
    if (!generic::InputSamples(*this, k, &x, &size)) return kRunFailed;
    n = std::min(n, size);
  }
  float* xyz[3] = {};
  for (short k = 0; k < 3; ++k) {
    if (!(xyz[k] = NewBuffer(n))) return kRunFailed;
    std::copy(Inputs[static_cast<size_t>(k)].Data, Inputs[static_cast<size_t>(k)].Data + n, xyz[k]);
  }
  return PlotOutput(xyz, n, 3, &Inputs[1], "XYZ Signal");
}

// ---------------------------------------------------------------- channels

short CTovCModulGeneric::Split() {
  const float* x = nullptr;
  long size = 0;
  if (!generic::InputSamples(*this, 0, &x, &size)) return kRunFailed;
  const short dim = std::min<short>(Inputs[0].Dim, kModuleChannels);
  for (short c = 0; c < dim; ++c) {
    float* copy = nullptr;
    // The channel is copied before its output is opened, so a failed copy leaves no empty output
    // behind.
    if (!CopyInputChannel(0, c, &copy) || NewOutput(0) < 0) return kRunFailed;
    SetData(copy, size);
    // The header copied from input 0 may still carry a multi-channel or complex type, which a
    // single channel must not keep.
    SetType(kSigSignal);
    SetTitle(wxString::Format("Split[%d]", c + 1), 2);
  }
  return dim;
}

short CTovCModulGeneric::Merge() {
  std::array<float*, kModuleChannels> channels{};
  std::array<long, kModuleChannels> sizes{};
  const short count = MergeInputs(channels.data(), sizes.data());
  if (count < 1) return kRunFailed;
  SetDataChannels(channels.data(), sizes.data(), count);
  // A single merged channel keeps the type inherited from input 0.
  if (count > 1) SetType(kSigChannel);
  for (short k = 1; k < InputCount; ++k) {
    SetTitle(",", 1);
    SetTitle(Inputs[static_cast<size_t>(k)].GetTitle(), 1);
  }
  // Comes last because mode 2 encloses the title built so far: inputs A and B read Merge(A,B).
  SetTitle("Merge", 2);
  return 1;
}

short CTovCModulGeneric::Extract(long first, long last) {
  const long dim = Inputs[0].Dim;
  if (first < 1 || first > last || last > dim) {
    Error("The index must by in the interval [1,dimension]");
    return kRunFailed;
  }
  // Channels count from 1 for the user and from 0 in CopyInputChannel: 2 to 3 gives count 2 and
  // copies channels 1 and 2.
  const short count = static_cast<short>(last - first + 1);
  std::array<float*, kModuleChannels> channels{};
  for (short c = 0; c < count; ++c)
    if (!CopyInputChannel(0, static_cast<short>(first - 1 + c), &channels[static_cast<size_t>(c)])) return kRunFailed;
  SetDataChannelsEqual(channels.data(), Inputs[0].Size, count);
  if (count == 1) SetType(kSigSignal);
  SetTitle(wxString::Format("Channels[%ld-%ld]", first, last), 2);
  return 1;
}

short CTovCModulGeneric::ChannelsAs(int32_t kind) {
  std::array<float*, kModuleChannels> channels{};
  std::array<long, kModuleChannels> sizes{};
  const short count = MergeInputs(channels.data(), sizes.data());
  if (count < 1) return kRunFailed;
  SetDataChannels(channels.data(), sizes.data(), count);
  // Only the type label changes, not the sample values; it must follow SetDataChannels, which
  // starts from the input's header.
  SetType(kind);
  return 1;
}

short CTovCModulGeneric::ComplexToChannel2() {
  if (Inputs[0].Type != kSigComplex || InputCount != 1) {
    Error(kChannelOutOfRange);
    return kRunFailed;
  }
  return ChannelsAs(kSigChannel);
}

short CTovCModulGeneric::Channel2ToComplex() {
  // Tests the channel count and not the type, since any two channels can serve as the real and
  // imaginary parts.
  if (Inputs[0].Dim != 2 || InputCount != 1) {
    Error(kChannelOutOfRange);
    return kRunFailed;
  }
  return ChannelsAs(kSigComplex);
}
