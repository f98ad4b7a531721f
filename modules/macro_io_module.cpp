/*
 * Carries out the macro commands that pass signals, texts and numbers between a macro and the
 * program around it. Execute looks the command ID up in kDispatch, and the method found reads its
 * parameters by position. Results leave as output signals, as result values or as changes to the
 * input signal itself; kRunFailed reports failure, 0 a command without results. The signal bar and
 * the windows are reached through one shared services pointer, which has to be set beforehand:
 * without it, window requests are dropped and commands that need a bar selection fail.
 */
#include "modules/macro_io_module.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <vector>

#include "modules/macro_io_services.h"
#include "modules/module_dispatch.h"
#include "modules/module_factory.h"
#include "numlib/bridge.h"
#include "signal/frame_services.h"
#include "signal/signal_bar.h"

HALVARIND_MODULE_CLASS(120, CTovCModulInpOut)

namespace {

// Shared by the whole process and not owned here. Whoever sets it has to keep the object alive
// until it is replaced or cleared.
std::atomic<CTovMacroIoServices*> g_services{nullptr};

CTovSignalBar* Bar() {
  // Loaded once into a local, so the null check and the call use the same pointer even if another
  // thread changes it in between.
  CTovMacroIoServices* s = g_services.load();
  return s ? s->SignalBar() : nullptr;
}

void Queue(const CTovWindowRequest& r) {
  if (CTovMacroIoServices* s = g_services.load()) s->QueueWindowRequest(r);
}

}  // namespace

void SetMacroIoServices(CTovMacroIoServices* services) { g_services.store(services); }
CTovMacroIoServices* MacroIoServices() { return g_services.load(); }

using M = CTovCModulInpOut;

// A table of the class, since the methods are private; the functions
// that serve several IDs take their ID.
const CTovDispatchEntry<M> M::kDispatch[] = {
    {120000, [](M& m) { return m.Grapher(CTovWindowRequest::kSignalWindow); }},
    {120001, [](M& m) { return m.Grapher(CTovWindowRequest::kMultipleWindow); }},
    {120002, [](M& m) { return m.Grapher(CTovWindowRequest::kScrollWindow); }},
    {120003, [](M& m) { return m.PutSignals(); }},
    {120004, [](M& m) -> short { return m.SaveInput(m.GetParamText(0)) < 0 ? kRunFailed : 0; }},
    {120005, [](M& m) -> short { return m.LoadOutput(m.GetParamText(0)) < 0 ? kRunFailed : 1; }},
    {120006,
     [](M& m) -> short {
       // The temporary UTF-8 string lives until the end of the full expression, so the pointer
       // from c_str stays valid during the call.
       msg_output(m.GetParamText(0).utf8_string().c_str());
       return 0;
     }},
    {120007, [](M& m) { return m.GetSignals(); }},
    {120008, [](M& m) { return m.GetMCSignal(); }},
    {120009,
     [](M& m) -> short {
       // Showing an error text is the purpose of this command, so it still returns 0 and does not
       // count as failed.
       msg_error(m.GetParamText(0).utf8_string().c_str());
       return 0;
     }},
    {120010, [](M& m) { return m.GetValue(); }},
    {120011, [](M& m) { return m.GetChannelValue(); }},
    {120012, [](M& m) { return m.ChangedCopy(120012); }},
    {120013, [](M& m) { return m.ChangedCopy(120013); }},
    {120017, [](M& m) { return m.ChangedCopy(120017); }},
    {120014, [](M& m) { return m.ChangeInPlace(120014); }},
    {120015, [](M& m) { return m.ChangeInPlace(120015); }},
    {120016, [](M& m) { return m.ChangeInPlace(120016); }},
    {120018, [](M& m) { return m.Statistic(120018); }},
    {120019, [](M& m) { return m.Statistic(120019); }},
    {120020, [](M& m) { return m.Statistic(120020); }},
    {120021, [](M& m) { return m.Statistic(120021); }},
};

short CTovCModulInpOut::Execute(long id) { return RunDispatchEntry(kDispatch, id, *this); }

// Puts the inputs into the signal bar and then queues a request for a window of the given kind.
// The request names signals by serial number alone, so PutSignals has to come first. Outside
// interactive mode it does nothing and still succeeds, which lets the same macro run unattended.
short CTovCModulInpOut::Grapher(int16_t kind) {
  if (run_mode.load() != CTovRunMode::Interactive) return 0;
  wxString options = GetParamText(0);
  PutSignals();
  CTovWindowRequest r;
  r.kind = kind;
  r.count = 0;
  // The count advances only for inputs that have a signal, so the serials are stored without
  // holes. Inputs beyond kMaxSignals are left out of the window.
  for (short i = 0; i < InputCount && i < CTovWindowRequest::kMaxSignals; ++i)
    if (Inputs[static_cast<size_t>(i)].Signal) r.serials[static_cast<size_t>(r.count++)] = Inputs[static_cast<size_t>(i)].Signal->GetSerial();
  r.options = options;
  Queue(r);
  return 0;
}

short CTovCModulInpOut::PutSignals() {
  if (run_mode.load() != CTovRunMode::Interactive) return 0;
  CTovSignalBar* bar = Bar();
  if (!bar) return 0;
  bool added = false;
  for (short i = 0; i < InputCount; ++i) {
    CTovSignal* s = Inputs[static_cast<size_t>(i)].Signal;
    // A signal already in the bar is skipped, so repeated calls, such as one from Grapher after a
    // PutSignals command, add no duplicates.
    if (!s || bar->FindSignal(s->GetSerial())) continue;
    // A signal the bar refuses does not stop the others from being added.
    if (bar->AddSignal(s, true) < 0) continue;
    bar->SetBusy(s->GetSerial());
    added = true;
  }
  // One refresh serves the whole batch and is left out when nothing new was added.
  if (added) Queue(CTovWindowRequest::Refresh());
  return 0;
}

// The selected signals stay the signal bar's: their serial numbers are the
// results, and the interpreter finds the signals in the bar by them.
short CTovCModulInpOut::GetSignals() {
  const short n = GetParamShort(0);
  CTovSignalBar* bar = Bar();
  // Exactly n signals have to be selected; fewer or more count as failure.
  if (!bar || n < 1 || bar->CheckSelection(n, 0, true) != n) return kRunFailed;
  short count = 0;
  for (CTovSignal* s = bar->GetSelectedChain(); s && count < n; s = s->NextSelected) {
    bar->SetBusy(s->GetSerial());
    AddResultLong(s->GetSerial());
    ++count;
  }
  return count == n ? n : kRunFailed;
}

// With n above zero the selected signals of the bar are appended to the inputs before merging;
// otherwise the existing inputs are merged alone and no bar is needed.
short CTovCModulInpOut::GetMCSignal() {
  const short n = GetParamShort(0);
  CTovSignalBar* bar = Bar();
  if (n > 0) {
    if (!bar || bar->CheckSelection(n, 0, true) != n) return kRunFailed;
    // Collected first so that the limit can be checked for the whole selection before any input is
    // added.
    std::vector<CTovSignal*> chosen;
    for (CTovSignal* s = bar->GetSelectedChain(); s; s = s->NextSelected) chosen.push_back(s);
    if (InputCount + static_cast<long>(chosen.size()) > kModuleInputs) {
      Error("Too many signals for one multi-channel signal.");
      return kRunFailed;
    }
    for (CTovSignal* s : chosen) AddInput(s);
  }
  float* arrays[kModuleChannels] = {};
  long sizes[kModuleChannels] = {};
  const short dim = MergeInputs(arrays, sizes);
  if (dim < 1) return kRunFailed;
  SetDataChannels(arrays, sizes, dim);
  SetTitle("Merge", 2);
  return ResultCount;
}

short CTovCModulInpOut::GetValue() {
  const long i = GetParamLong(0);
  const CTovModInput& in = Inputs[0];
  if (!in.Data || i < 0 || i >= in.Size) return kRunFailed;
  AddResultFloat(in.Data[i]);
  return 1;
}

short CTovCModulInpOut::GetChannelValue() {
  const long i = GetParamLong(0);
  const short c = GetParamShort(1);
  const CTovModInput& in = Inputs[0];
  if (i < 0 || i >= in.Size) {
    Error("The index is out of range.");
    return kRunFailed;
  }
  // Channels count from 1 for the macro and from 0 in the arrays, so channel 2 reads
  // ChannelData[1].
  if (c < 1 || c > in.Dim || c > kModuleChannels) {
    Error("The channel number is out of range.");
    return kRunFailed;
  }
  const float* data = in.ChannelData[static_cast<size_t>(c - 1)];
  // A channel can be shorter than in.Size, so the index is checked again against its own length.
  if (!data || i >= in.ChannelSize[static_cast<size_t>(c - 1)]) {
    Error("The index is out of range.");
    return kRunFailed;
  }
  AddResultFloat(data[i]);
  return 1;
}

// Merges the inputs into a new output signal and changes one property there, leaving the input as
// it was. The index is checked before the merge, so a bad one fails before any output exists.
short CTovCModulInpOut::ChangedCopy(long id) {
  const CTovModInput& in = Inputs[0];
  long index = 0;
  if (id == 120017) {
    index = GetParamLong(0);
    if (index < 0 || index >= in.Size) {
      Error("The index is out of range.");
      return kRunFailed;
    }
  }
  float* arrays[kModuleChannels] = {};
  long sizes[kModuleChannels] = {};
  const short dim = MergeInputs(arrays, sizes);
  if (dim < 1) return kRunFailed;
  if (dim == 1)
    SetData(arrays[0], sizes[0]);
  else
    SetDataChannels(arrays, sizes, dim);
  CTovSignal* out = GetOutput(0);
  if (!out) return kRunFailed;
  out->Type = in.Signal ? in.Signal->Type : out->Type;
  out->Dim = dim;
  // The default case is 120017, the remaining ID that kDispatch sends here. It takes the index
  // from parameter 0 and the value from parameter 1, while the other two take their value from
  // parameter 0.
  switch (id) {
    case 120012: out->Shift = static_cast<float>(GetParamDouble(0)); break;
    case 120013: out->Scale = static_cast<float>(GetParamDouble(0)); break;
    default: out->SetValue(static_cast<int32_t>(index), static_cast<float>(GetParamDouble(1))); break;
  }
  return ResultCount;
}

// Counterpart to ChangedCopy: writes to the input signal itself, so other holders of that signal
// see the change, and no result is produced.
short CTovCModulInpOut::ChangeInPlace(long id) {
  CTovSignal* s = Inputs[0].Signal;
  if (!s) return kRunFailed;
  const std::string text = GetParamText(0).utf8_string();
  switch (id) {
    case 120014:
      s->Title[0] = '\0';
      s->SetTitle(text, 0);
      break;
    case 120015: s->UnitX = text; break;
    default: s->UnitY = text; break;
  }
  return 0;
}

// Computes mean, standard deviation, integral or absolute integral. An input without samples
// fails, but one made up of gaps still returns a value: FLT_MAX for the first two, 0 for the
// integrals.
short CTovCModulInpOut::Statistic(long id) {
  const CTovModInput& in = Inputs[0];
  if (!in.Data || in.Size < 1) return kRunFailed;
  // Undefined samples carry no value: the sums run over the defined ones.
  std::vector<double> x;
  x.reserve(static_cast<size_t>(in.Size));
  for (long i = 0; i < in.Size; ++i)
    if (is_defined_sample(in.Data[i])) x.push_back(in.Data[i]);
  const double n = static_cast<double>(x.size());
  double sum = 0, abs = 0;
  for (double v : x) {
    sum += v;
    abs += std::fabs(v);
  }
  double v = 0;
  switch (id) {
    case 120018: v = x.empty() ? FLT_MAX : sum / n; break;
    case 120019: {
      if (x.size() < 2) {
        v = FLT_MAX;
        break;
      }
      const double mean = sum / n;
      double q = 0;
      for (double e : x) q += (e - mean) * (e - mean);
      // For 2, 4, gap, 9 the mean is 5 and q is 9 + 1 + 16 = 26, so the result is sqrt(26 / 2) =
      // 3.61. The divisor n - 1 is why fewer than two samples are turned away above.
      v = std::sqrt(q / (n - 1));
      break;
    }
    // Sum times sample distance: a sum of 15 at scale 0.5 gives 7.5. Gaps add nothing to it.
    case 120020: v = sum * in.Scale; break;
    default: v = abs * in.Scale; break;
  }
  AddResultDouble(v);
  return 1;
}
