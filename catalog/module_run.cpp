// Running a function inside a module: directly, channel by channel, or on a
// flattened grid, as the input kind masks say; and the checks of outputs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "catalog/gap_policy.h"
#include "catalog/module.h"

// Gaps are counted only under the Refuse and LeaveOut policies; under others the count stays 0 and
// the run goes straight to RunMatched. Refuse stops before anything is executed, while LeaveOut
// runs first and warns only when the run did not fail.
short CTovCModul::RunFunction(long id, const uint32_t* inKind) {
  // Undefined samples are settled here, once for every function, by its policy.
  const GapPolicy policy = Gaps;
  long gaps = 0;
  if (policy == GapPolicy::Refuse || policy == GapPolicy::LeaveOut)
    for (short k = 0; k < InputCount; ++k)
      if (const CTovSignal* s = Inputs[static_cast<size_t>(k)].Signal) gaps += CountUndefinedSamples(*s);
  const wxString name = FunctionName.empty() ? wxString::Format("Function %ld", id) : FunctionName;
  if (gaps > 0 && policy == GapPolicy::Refuse) {
    Error(UndefinedSamplesText(name));
    return kRunFailed;
  }
  const short r = RunMatched(id, inKind);
  if (gaps > 0 && r >= 0) Warning(LeftOutText(name, gaps));
  return r;
}

// Chooses between one Execute on the inputs as they stand and the adapted routes. A single input
// that does not fit its mask is enough to send the whole call to RunAdapted.
short CTovCModul::RunMatched(long id, const uint32_t* inKind) {
  bool direct = true;
  for (short k = 0; k < InputCount; ++k) {
    const CTovModInput& in = Inputs[static_cast<size_t>(k)];
    const uint32_t t = static_cast<uint32_t>(in.Type);
    const uint32_t m = inKind[k];
    if (!(t & m)) direct = false;
    // With several channels, the multi-channel bits of the mask ask for splitting. Complex input
    // looks at its own bit, so a mask can split channel signals and still take complex ones whole.
    if (in.Dim > 1) {
      if (t == kSigComplex) {
        if (m & KIND_MULTI_COMPLEX) direct = false;
      } else if (m & KIND_MULTI_CHANNEL) {
        direct = false;
      }
    }
  }
  return direct ? Execute(id) : RunAdapted(id, inKind);
}

// Every input must match its mask here, or the run fails. After that the first input alone picks
// the route: a plot is executed directly, a grid needs the flatten bit, and the rest goes channel
// by channel.
short CTovCModul::RunAdapted(long id, const uint32_t* inKind) {
  for (short k = 0; k < InputCount; ++k)
    if (!(static_cast<uint32_t>(Inputs[static_cast<size_t>(k)].Type) & inKind[k])) return kRunFailed;
  const CTovSignal* first = Inputs[0].Signal;
  if (!first) return kRunFailed;
  if (first->Type == kSigPlot) return Execute(id);
  if (first->Type == kSigGrid) return (inKind[0] & KIND_FLATTEN_GRID) ? RunFlattenedGrid(id) : kRunFailed;
  return RunPerChannel(id);
}

// Executes the function once per channel, takes the samples of output 0 away after each pass and
// joins them into one multi-channel output at the end. The collected arrays belong to this method
// until SetMultiData receives them, so a failing pass has to free them.
short CTovCModul::RunPerChannel(long id) {
  const auto saved = Inputs;  // the slots are rewritten per pass and restored after the run
  short passes = 0;
  // The widest input sets the number of passes. With inputs of 1 and 3 channels there are three,
  // and the first input is read as zeros in the second and third.
  for (short k = 0; k < InputCount; ++k) passes = std::max(passes, Inputs[static_cast<size_t>(k)].Dim);
  passes = std::min<short>(passes, kModuleChannels);

  std::vector<float*> channels;
  std::vector<int32_t> sizes;
  auto fail = [&]() -> short {
    for (float* c : channels) delete[] c;
    Inputs = saved;
    return kRunFailed;
  };

  for (short c = 0; c < passes; ++c) {
    // Every pass starts from input 0's header, as the first did, so that a
    // title or unit a method builds from the present one is built once.
    if (c > 0 && Outputs[0] && saved[0].Signal && CurrentOutput == -1) Outputs[0].get()->CopyHeader(*saved[0].Signal);
    // Lives until the end of the pass, because the slots point into these vectors while Execute
    // runs.
    std::vector<std::vector<float>> zeros;
    zeros.reserve(static_cast<size_t>(InputCount));
    for (short k = 0; k < InputCount; ++k) {
      CTovModInput& in = Inputs[static_cast<size_t>(k)];
      const CTovModInput& orig = saved[static_cast<size_t>(k)];
      // GetChannel counts from 1, the passes from 0.
      const CTovChannel* ch = orig.Signal ? orig.Signal->GetChannel(static_cast<int16_t>(c + 1)) : nullptr;
      if (c < orig.Dim && ch && ch->Data) {
        in.Data = ch->Data;
        // Each channel with its own length, so a shorter one is never read past its end.
        in.Size = ch->Size;
        in.MinY = ch->MinY;
        in.MaxY = ch->MaxY;
      } else {
        // The two extra samples keep the buffer non-empty even for an input of size 0.
        zeros.emplace_back(static_cast<size_t>(std::max(orig.Size, 0L)) + 2, 0.0f);
        in.Data = zeros.back().data();
        in.Size = orig.Size;
        in.MinY = 0;
        in.MaxY = 0;
      }
      // The slot now shows a single channel, so code reading ChannelData sees the same samples as
      // code reading Data.
      in.Dim = 1;
      in.ChannelData.fill(nullptr);
      in.ChannelSize.fill(0);
      in.ChannelData[0] = in.Data;
      in.ChannelSize[0] = in.Size;
    }
    const short r = Execute(id);
    // Only status 1 counts as success; any other ends the run and drops the channels gathered so
    // far.
    if (r != 1) return fail();
    if (CurrentOutput == 0 && Outputs[0]) {
      CTovSignal* out = Outputs[0].get();
      channels.push_back(out->Data);
      sizes.push_back(out->Size);
      out->AttachData(nullptr, 0);  // the collected samples are no longer the output's
      // Back to -1, the state in which the next pass copies the header again.
      CurrentOutput = -1;
    }
  }
  Inputs = saved;
  if (!Outputs[0]) return fail();
  CTovSignal* out = Outputs[0].get();
  // If no pass left samples to collect, the output keeps the data it already has.
  if (!channels.empty()) {
    out->SetMultiData(channels.data(), sizes.data(), static_cast<int16_t>(channels.size()));
    channels.clear();
  }
  out->Type = kSigChannel;
  // Two result channels are marked complex when at least one input was complex.
  if (out->Dim == 2) {
    for (short k = 0; k < InputCount; ++k)
      if (Inputs[static_cast<size_t>(k)].Type == kSigComplex) out->Type = kSigComplex;
  }
  return 1;
}

// Lays the grid out row after row as one signal, executes the function on it and folds the result
// back into a grid of the same shape. The input slot is restored before the status is looked at,
// so it never keeps pointing at the temporary buffer.
short CTovCModul::RunFlattenedGrid(long id) {
  const CTovSignal* grid = Inputs[0].Signal;
  if (!grid || !grid->Grid.rows || grid->Grid.xsize < 1 || grid->Grid.ysize < 1) return kRunFailed;
  const long xs = grid->Grid.xsize, ys = grid->Grid.ysize;
  // Dividing first avoids overflow in the test itself; a grid that passes has a cell count, plus
  // one, that fits in 32 bits.
  if (xs > (std::numeric_limits<int32_t>::max() - 1) / ys) return kRunFailed;
  const long n = xs * ys;
  std::unique_ptr<float[]> flat(new (std::nothrow) float[static_cast<size_t>(n) + 1]);
  if (!flat) {
    Error("Memory allocation failed.");
    return kRunFailed;
  }
  for (long r = 0; r < ys; ++r) std::copy(grid->Grid.rows[r], grid->Grid.rows[r] + xs, flat.get() + r * xs);

  const CTovModInput saved = Inputs[0];
  CTovModInput& in = Inputs[0];
  in.Data = flat.get();
  in.Size = n;
  in.Type = kSigSignal;
  in.Dim = 1;
  in.ChannelData.fill(nullptr);
  in.ChannelSize.fill(0);
  in.ChannelData[0] = in.Data;
  in.ChannelSize[0] = n;
  const short r = Execute(id);
  Inputs[0] = saved;
  flat.reset();
  if (r != 1 || !Outputs[0]) return kRunFailed;

  CTovSignal* out = Outputs[0].get();
  float** rows = NewMatrix(xs, ys);
  if (!rows) return kRunFailed;
  // The grid keeps its shape: samples the function did not return stay undefined.
  const long have = out->Data ? std::min<long>(out->Size, n) : 0;
  // Undoes the row-by-row layout: with xs = 4, sample 9 returns to row 2, column 1.
  for (long i = 0; i < n; ++i) rows[i / xs][i % xs] = i < have ? out->Data[i] : kUndefined;
  // Freed only now, since the loop above still reads these samples.
  out->FreeData();
  out->SetGrid(rows, static_cast<int32_t>(xs), static_cast<int32_t>(ys));
  out->Grid.yshift = grid->Grid.yshift;
  out->Grid.yscale = grid->Grid.yscale;
  out->Dim = 3;
  return 1;
}

// Returns 1 for an output that can be kept, or 0 after reporting the reason. The null test must
// come first because the later ones read the signal.
short CTovCModul::ValidateOutput(short i) {
  CTovSignal* s = GetOutput(i);
  auto refuse = [this](const char* text) -> short {
    Error(text);
    return 0;
  };
  if (!s) return refuse("Can't create signal (data error)");
  if (s->GetSize() < 1) return refuse("Can't create signal with size < 1");
  if (s->Scale < 0) return refuse("Can't create signal with scale < 0.0");
  if (s->Dim < 1) return refuse("Can't create signal with dimension < 1");
  // Plots and contours may have a step of 0, but the negative step refused above applies to them
  // as well.
  const bool stepless = s->Type == kSigPlot || s->Type == kSigContour;
  if (s->Type == kSigGrid) {
    if (!s->Grid.rows) return refuse("Can't create signal (data error)");
    if (s->Grid.yscale == 0) return refuse("Can't create signal with scale == 0.0");
    // A cell that is no finite number is stored as undefined, as in sampled signals.
    for (int32_t r = 0; r < s->Grid.ysize; ++r)
      if (float* row = s->Grid.rows[r])
        std::replace_if(row, row + s->Grid.xsize, [](float v) { return !std::isfinite(v); }, kUndefined);
  }
  if (!stepless && s->Scale == 0) return refuse("Can't create signal with scale == 0.0");
  if (s->Type != kSigGrid && !s->GetData(-1)) return refuse("Can't create signal (data error)");
  // Runs after the grid cells were cleaned, so it judges the values as they will be stored.
  if (!s->Validate()) return refuse("Can't create signal with undefined (NaN) values only");
  return 1;
}

// Copies the channels of all inputs into arrays, in input order, and returns their number, or 0 on
// failure. Every size is set to the shortest input: inputs of 100 and 80 samples both report 80.
short CTovCModul::MergeInputs(float** arrays, long* sizes) {
  if (InputCount < 1) return 0;
  long n = Inputs[0].Size;
  double s = Inputs[0].Scale, h = Inputs[0].Shift;
  for (short k = 0; k < InputCount; ++k) {
    const CTovModInput& in = Inputs[static_cast<size_t>(k)];
    n = std::min(n, in.Size);
    // Each input is compared with the one before it, as s and h move along with the loop.
    if (RelativeDifference(s, in.Scale) > 1e-5 || RelativeDifference(h, in.Shift) > 1e-5) {
      Error("Merge failed: scale or shift not identical!\n");
      return 0;
    }
    s = in.Scale;
    h = in.Shift;
  }
  short j = 0;
  for (short k = 0; k < InputCount; ++k) {
    const short dim = std::min<short>(Inputs[static_cast<size_t>(k)].Dim, kModuleChannels);
    for (short c = 0; c < dim; ++c) {
      if (!CopyInputChannel(k, c, &arrays[j])) return 0;
      sizes[j] = n;
      if (++j == kModuleChannels) return 0;  // at most 127 channels
    }
  }
  return j;
}

// Passes the bounds to function 1200 as the first two parameter texts, replacing what was there,
// and runs it on every channel.
short CTovCModul::CutChannels(long from, long to) {
  ParamText[0] = wxString::Format("%ld", from);
  ParamText[1] = wxString::Format("%ld", to);
  ParamTextCount = std::max<short>(ParamTextCount, 2);
  return RunPerChannel(1200);
}
