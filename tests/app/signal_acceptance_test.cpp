// Which signal chains the signal, multiple-signals, scroll and tag windows
// take, as one table over kinds, channel counts, shifts and scales.
#include "app/signal_acceptance.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "signal/listed_signal.h"

namespace {

// The defaults describe one channel with shift 0 and scale 1, so a table row names only what
// differs from that.
struct Sig {
  int32_t type;
  int16_t dim = 1;
  float shift = 0.0f;
  float scale = 1.0f;
};

// canvasKind matters only when replacing is false; rows that replace pass 0, except the one that
// proves the kind is ignored. The chain must not be empty, because the test takes its front
// element.
struct Case {
  const char* name;
  int16_t window;
  std::vector<Sig> chain;
  bool replacing;
  int32_t canvasKind;
  const char* refusal;  // nullptr: taken
};

// Builds the chain in selection order.
std::vector<std::unique_ptr<CTovSignal>> make_chain(const std::vector<Sig>& sigs) {
  std::vector<std::unique_ptr<CTovSignal>> out;
  for (const Sig& s : sigs) {
    auto p = std::make_unique<CTovSignal>();
    p->Type = s.type, p->Dim = s.dim, p->Shift = s.shift, p->Scale = s.scale;
    // The links are raw pointers into signals owned by the vector. They stay valid when the vector
    // grows or is returned, since only the unique_ptrs move and the signals keep their addresses.
    // The last signal's link is left as constructed.
    if (!out.empty()) out.back()->NextSelected = p.get();
    out.push_back(std::move(p));
  }
  return out;
}

TEST(SignalAcceptance, TableOfWindowKindsAndChains) {
  // plot2 and plot3 share a type and differ only in channel count, so the row that refuses them
  // together shows that comparing types alone is not enough.
  const Sig one{kSigSignal}, multi{kSigChannel, 3}, cplx{kSigComplex, 2};
  const Sig plot2{kSigPlot, 2}, plot3{kSigPlot, 3}, grid{kSigGrid}, cwt{kSigCwt}, dwt{kSigDwt};
  const Case cases[] = {
      {"plots of 2 and 3 channels", kSignalWindowType, {plot2, plot3}, true, 0, kSameTypeRefusal},
      {"two 3-channel plots", kSignalWindowType, {plot3, plot3}, true, 0, nullptr},
      {"single, multi and complex mix", kSignalWindowType, {one, multi, cplx}, true, 0, nullptr},
      {"single and CWT", kSignalWindowType, {one, cwt}, true, 0, kSameTypeRefusal},
      {"two CWTs", kSignalWindowType, {cwt, cwt}, true, 0, nullptr},
      {"one grid", kSignalWindowType, {grid}, true, 0, nullptr},
      // Only the chain's own kinds are united: mixable signals join any canvas.
      {"single added to a CWT canvas", kSignalWindowType, {one}, false, kSigCwt, nullptr},
      {"CWT added to a single-channel canvas", kSignalWindowType, {cwt}, false, kSigSignal, kSameTypeRefusal},
      {"CWT added to a CWT canvas", kSignalWindowType, {cwt}, false, kSigCwt, nullptr},
      {"canvas kind ignored when replacing", kSignalWindowType, {one}, true, kSigCwt, nullptr},
      {"multiple window takes anything", kMultipleWindowType, {plot2, cwt, grid}, true, 0, nullptr},
      {"scroll takes DWT", kScrollWindowType, {dwt}, false, kSigSignal, nullptr},
      {"scroll refuses CWT", kScrollWindowType, {cwt}, false, kSigSignal, kSameTypeRefusal},
      {"scroll refuses grid", kScrollWindowType, {one, grid}, true, 0, kSameTypeRefusal},
      {"scroll takes the mix", kScrollWindowType, {one, multi, cplx}, true, 0, nullptr},
      {"tag takes the mix of equal axes", kTagWindowType, {one, multi, cplx}, true, 0, nullptr},
      {"tag refuses another shift", kTagWindowType, {one, Sig{kSigSignal, 1, 0.5f}}, true, 0, kSameShiftRefusal},
      {"tag refuses another scale", kTagWindowType, {one, Sig{kSigSignal, 1, 0.0f, 2.0f}}, true, 0,
       kSameScaleRefusal},
      {"tag compares the chain only", kTagWindowType, {one}, false, kSigCwt, nullptr},
      {"tag refuses two CWTs", kTagWindowType, {cwt, cwt}, true, 0, kSameTypeRefusal},
  };
  for (const Case& c : cases) {
    // The vector must live until the check is done, as the function walks the chain through the
    // pointers inside it.
    auto chain = make_chain(c.chain);
    // An accepted chain gives an empty text, so a nullptr in the table is compared as "".
    EXPECT_EQ(signal_window_refusal(c.window, chain.front().get(), c.replacing, c.canvasKind),
              c.refusal ? c.refusal : "")
        << c.name;
  }
}

TEST(SignalAcceptance, NoChainIsNoRefusal) {
  // With nothing selected the answer is the same empty text as for an accepted chain, so a caller
  // that needs a signal has to test for null itself.
  EXPECT_EQ(signal_window_refusal(kSignalWindowType, nullptr, true, 0), "");
}

}  // namespace
