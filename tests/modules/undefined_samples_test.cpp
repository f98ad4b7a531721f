// Undefined samples through the whole catalogue: every function that reads
// samples gets an input with one gap and must refuse it, leave it out (and
// say so) or keep it a gap. No result may hold NaN, an infinity, or a finite
// value above 1e30 that is not the marker (a gap computed as a number).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/gap_policy.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"
#include "catalogue_run.h"
#include "recording_bridge.h"

namespace {

constexpr long kLength = 400;
constexpr long kGapAt = 200;  // even and a multiple of every small step, so sub-sampling keeps it

using module_test::Catalogue;

// A positive wave with some noise, so logarithms, fits and peak searches
// find something; sample kGapAt + shift undefined when asked.
std::vector<float> Wave(long n, bool gap, float phase = 0, long shift = 0) {
  std::vector<float> v(static_cast<size_t>(n));
  unsigned state = 12345;
  for (long i = 0; i < n; ++i) {
    state = state * 1103515245u + 12345u;
    const double noise = static_cast<double>((state >> 16) & 0x7fff) / 32768.0 - 0.5;
    v[static_cast<size_t>(i)] = static_cast<float>(2.0 + std::sin(2 * M_PI * i / 25.0 + phase) + 0.3 * noise);
  }
  if (gap && kGapAt + shift < n) v[static_cast<size_t>(kGapAt + shift)] = kUndefined;
  return v;
}

std::unique_ptr<CTovSignal> Signal(const std::vector<std::vector<float>>& channels, int32_t kind) {
  auto s = MakeSignal(channels, 0.01f, 0, "w");
  s->Type = kind;
  s->UnitX = "s";
  s->UnitY = "V";
  s->Validate();
  return s;
}

struct Outcome {
  std::unique_ptr<CTovCModul> module;
  short result = kRunFailed;
  std::vector<CTovSignal*> outputs;  // the validated ones
};

Outcome RunFunction(const CTovFuncRecord& rec, const std::vector<CTovSignal*>& inputs,
                const std::vector<std::string>& params) {
  module_test::CatalogueRun run =
      module_test::RunThroughModule(rec.Id, inputs, module_test::TextPointers(params),
                                    module_test::Unset::ValueOrDefault,
                                    [](CTovCModul& m) { m.FuncOptions.InterpolationType = 0; });
  Outcome r;
  r.module = std::move(run.module);
  r.result = run.result;
  if (r.module && r.result >= 1 && r.result == r.module->ResultCount)
    for (short i = 0; i < r.module->GetOutputCount(); ++i)
      if (r.module->ValidateOutput(i) == 1) r.outputs.push_back(r.module->GetOutput(i));
  return r;
}

// A wavelet-kind signal made by a forward transform of a gap-free wave, with
// some coefficients then made undefined when asked.
std::unique_ptr<CTovSignal> Transform(int32_t transformId, bool gap) {
  auto clean = Signal({Wave(256, false)}, kSigSignal);
  const CTovFuncRecord* rec = Catalogue().Find(transformId);
  if (!rec) return nullptr;
  Outcome r = RunFunction(*rec, {clean.get()}, {"3"});
  if (r.outputs.empty()) return nullptr;
  r.module->DetachOutput(0);
  std::unique_ptr<CTovSignal> s(r.outputs[0]);
  // One gap in every band of the layout, wherever a band starts.
  if (gap)
    for (long i = 10; i < s->Size; i += 30) s->Data[i] = kUndefined;
  return s;
}

std::unique_ptr<CTovSignal> Grid(bool gap) {
  ProbeModule maker;
  float** rows = maker.NewMatrix(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) rows[y][x] = static_cast<float>(1 + std::sin(0.3 * x) * std::cos(0.5 * y));
  if (gap) rows[4][7] = kUndefined;
  auto g = std::make_unique<CTovSignal>();
  g->SetGrid(rows, 20, 10);
  g->Dim = 3;
  g->Scale = 0.5f;
  g->Grid.yshift = 1.0;
  g->Grid.yscale = 0.25;
  g->SetTitle("g", 0);
  EXPECT_TRUE(g->Validate());
  return g;
}

// The kinds an input is made in, in the order they are tried.
constexpr uint32_t kKinds[] = {kSigSignal, kSigChannel, kSigComplex, kSigDwt, kSigWpd, kSigGrid};

// The first kind of the mask that an input can be made in (0 for none).
uint32_t FirstKind(uint32_t mask) {
  for (uint32_t k : kKinds)
    if (mask & k) return k;
  return 0;
}

// Input k of one kind holding one gap (at a place of its own, so that paired
// samples differ in where they lack one), or the same input without it; null
// (with the reason) when no such input can exist or be made here.
std::unique_ptr<CTovSignal> InputFor(uint32_t kind, int k, bool gap, std::string* why) {
  const float phase = 0.7f * static_cast<float>(k);
  const long at = 50L * k;
  switch (kind) {
    case kSigSignal: return Signal({Wave(kLength, gap, phase, at)}, kSigSignal);
    case kSigChannel:
    case kSigComplex: return Signal({Wave(kLength, gap, phase, at), Wave(kLength, false, 1)}, static_cast<int32_t>(kind));
    case kSigDwt: return Transform(5000, gap);
    case kSigWpd: return Transform(5009, gap);
    case kSigGrid: return Grid(gap);
    default: break;
  }
  *why = "an inter-beat series cannot hold undefined samples (validation refuses it)";
  return nullptr;
}

// Functions the table does not run, and why.
const std::map<int32_t, const char*> kNotRun = {
    {1000, "needs its dialog (CutByIndex and CutByValue cut in macros)"},
    {1021, "opens an editor for the comment"},
    {120000, "asks the signal bar for a window"},
    {120001, "asks the signal bar for a window"},
    {120002, "asks the signal bar for a window"},
    {120003, "hands signals to the signal bar"},
    {120004, "writes a file"},
    {120008, "collects signals from the signal bar"},
};

// Parameters that differ from the catalogue's: the simulations need their
// coefficients, value look-ups an index.
const std::map<int32_t, std::vector<std::string>> kParams = {
    {3401, {"1", "0.5", "0"}},
    {3402, {"1", "0.5", "1", "1,0.5", "0"}},
    {3403, {"1", "0.5", "0", "1", "0", "1", "0"}},
    {1006, {"2", "0"}},
    {1200, {"100", "300"}},
    {1201, {"1", "3"}},
    {1504, {"0.5"}},
    {2001, {"0.5"}},
    {2004, {"1.5"}},
    {1022, {"2", "0", "30"}},  // the centre on the gap itself
    {120010, {"3"}},
    {120011, {"3", "1"}},
    {120012, {"1"}},
    {120013, {"0.5"}},
    {120017, {"3", "1.5"}},
};

// A value that can only come from computing with the marker (or from no number at all).
bool Spoilt(double v) { return !std::isfinite(v) || (std::fabs(v) > 1e30 && static_cast<float>(v) != kUndefined); }

struct Scan {
  long spoilt = 0;
  long gaps = 0;
};

Scan ScanSignal(const CTovSignal& s) {
  Scan r;
  auto look = [&r](float v) {
    if (Spoilt(v)) ++r.spoilt;
    if (v == kUndefined) ++r.gaps;
  };
  if (s.Type == kSigGrid) {
    for (int32_t y = 0; y < s.Grid.ysize; ++y)
      for (int32_t x = 0; x < s.Grid.xsize; ++x) look(s.Grid.rows[y][x]);
    return r;
  }
  int16_t k = 0;
  for (const CTovChannel* c = &s; c && k < s.Dim; c = c->next, ++k)
    for (int32_t i = 0; i < c->Size; ++i) look(c->Data[i]);
  return r;
}

// Numbers in a message text that come from computing with the marker.
long SpoiltNumbers(const std::string& text) {
  long n = 0;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) {
      ++p;
      continue;
    }
    if (std::isfinite(v) && Spoilt(v) && static_cast<float>(v) != 3.40282e38f) ++n;
    p = end;
  }
  return n;
}

long SpoiltTexts(const CTovCModul& m) {
  long n = 0;
  auto look = [&n](const wxString& t) {
    double v = 0;
    if (t.ToCDouble(&v) && Spoilt(v)) ++n;
    if (t.Lower().Contains("nan") || t.Lower().Contains("inf")) ++n;
  };
  for (short i = 0; i < m.ResultCount; ++i) look(m.Results[static_cast<size_t>(i)]);
  for (short i = 0; i < m.ReturnCount; ++i) look(m.Returns[static_cast<size_t>(i)]);
  return n;
}

// Every sample of a result, channel after channel (or cell after cell).
std::vector<float> AllSamples(const CTovSignal& s) {
  std::vector<float> v;
  if (s.Type == kSigGrid) {
    for (int32_t y = 0; y < s.Grid.ysize; ++y) v.insert(v.end(), s.Grid.rows[y], s.Grid.rows[y] + s.Grid.xsize);
    return v;
  }
  int16_t k = 0;
  for (const CTovChannel* c = &s; c && k < s.Dim; c = c->next, ++k) v.insert(v.end(), c->Data, c->Data + c->Size);
  return v;
}

// Samples of the run with gaps that are neither a gap nor near the same
// sample of the run without them. A function that keeps gaps changes the
// other samples at most through a statistic of all of them (the mean that
// RemoveDC takes away); one that computes with the marker moves them far.
long FarFromGapFree(const std::vector<CTovSignal*>& withGaps, const std::vector<CTovSignal*>& without) {
  if (withGaps.size() != without.size()) return -1;
  long far = 0;
  for (size_t i = 0; i < withGaps.size(); ++i) {
    const std::vector<float> a = AllSamples(*withGaps[i]), b = AllSamples(*without[i]);
    if (a.size() != b.size()) return -1;
    for (size_t j = 0; j < a.size(); ++j)
      if (a[j] != kUndefined && !(std::fabs(a[j] - b[j]) <= 0.05 * (std::fabs(b[j]) + 1))) ++far;
  }
  return far;
}

TEST(UndefinedSamples, EveryCatalogueFunctionRefusesLeavesOutOrKeepsAGap) {
  // The start-up wavelet, which the wavelet functions and the transformed inputs need.
  ASSERT_EQ(create_wavelet(0, 4, 0, nullptr), 1);
  set_boundary_treatment(kBoundaryPeriodic);
  int refused = 0, leftOut = 0, kept = 0, ignored = 0;
  // One run of rec with its first input in `kind`, the others in their first kind.
  auto check = [&](const CTovFuncRecord* rec, uint32_t kind) {
    const std::string name = rec->Name.ToStdString() + " (kind " + std::to_string(kind) + ")";
    const int inputs = rec->InCount < 0 ? 1 : rec->InCount;
    auto kindOf = [&](int k) { return k == 0 ? kind : FirstKind(rec->InKind[static_cast<size_t>(k)]); };
    auto make = [&](bool gap, std::vector<std::unique_ptr<CTovSignal>>* owned, std::string* why) {
      std::vector<CTovSignal*> in;
      for (int k = 0; k < inputs; ++k) {
        owned->push_back(InputFor(kindOf(k), k, gap, why));
        in.push_back(owned->back().get());
      }
      return in;
    };
    std::vector<std::unique_ptr<CTovSignal>> owned;
    std::string why;
    const std::vector<CTovSignal*> in = make(true, &owned, &why);
    if (std::find(in.begin(), in.end(), nullptr) != in.end()) {
      EXPECT_FALSE(why.empty()) << name;
      return;
    }
    const auto p = kParams.find(rec->Id);
    const std::vector<std::string> params = p == kParams.end() ? std::vector<std::string>{} : p->second;
    RecordingBridge bridge;
    Outcome r = RunFunction(*rec, in, params);
    const std::string errors = bridge.errors();
    const std::string refusal = rec->Name.ToStdString() + ": the signal has undefined samples.";
    switch (rec->Gaps) {
      case GapPolicy::Refuse:
        ++refused;
        EXPECT_EQ(r.result, kRunFailed) << name;
        EXPECT_NE(errors.find(refusal), std::string::npos) << name << ": " << errors;
        return;
      case GapPolicy::LeaveOut:
        ++leftOut;
        EXPECT_GE(r.result, 0) << name << ": " << errors;
        // Each input holds one gap.
        EXPECT_NE(bridge.messages().find(std::string(LeftOutText(rec->Name, inputs).utf8_str())), std::string::npos)
            << name << ": " << bridge.messages();
        break;
      case GapPolicy::Keep:
        ++kept;
        EXPECT_GE(r.result, 1) << name << ": " << errors;
        break;
      case GapPolicy::Ignore: ++ignored; break;
    }
    EXPECT_EQ(errors.find("undefined samples"), std::string::npos) << name << ": " << errors;
    EXPECT_EQ(SpoiltTexts(*r.module), 0) << name;
    EXPECT_EQ(SpoiltNumbers(bridge.messages()), 0) << name << ": " << bridge.messages();
    long gaps = 0;
    for (const CTovSignal* s : r.outputs) {
      const Scan scan = ScanSignal(*s);
      EXPECT_EQ(scan.spoilt, 0) << name;
      gaps += scan.gaps;
    }
    if (rec->Gaps == GapPolicy::Keep) {
      EXPECT_GE(gaps, 1) << name << ": the gap was not kept";
      std::vector<std::unique_ptr<CTovSignal>> cleanOwned;
      const Outcome c = RunFunction(*rec, make(false, &cleanOwned, &why), params);
      EXPECT_EQ(FarFromGapFree(r.outputs, c.outputs), 0) << name;
    }
  };
  for (const CTovFuncRecord* rec : Catalogue().Records()) {
    if (rec->InCount == 0 || kNotRun.count(rec->Id)) continue;  // no signal, or see kNotRun
    const uint32_t mask = rec->InKind[0];
    // A refusal comes before the function runs, whatever the kind; the others
    // run on every kind their first input takes.
    if (rec->Gaps == GapPolicy::Refuse || !FirstKind(mask)) {
      check(rec, FirstKind(mask));
      continue;
    }
    for (uint32_t kind : kKinds)
      if (mask & kind) check(rec, kind);
  }
  // Every group is met (the table reaches the whole catalogue).
  EXPECT_GT(refused, 100);
  EXPECT_GT(leftOut, 8);
  EXPECT_GT(kept, 40);
  EXPECT_GT(ignored, 5);
}

}  // namespace
