// Every analysis function on very short inputs, with its catalogue defaults:
// a result or -120 with a text, never a crash or a read past an input.
#include <gtest/gtest.h>

#include "analysis_fixture.h"
#include "recording_bridge.h"

namespace {

using namespace analysis_test;

TEST(AnalysisSmallInputs, EveryFunctionEndsCleanly) {
  for (const CTovFuncRecord* rec : Catalogue().Records()) {
    if (rec->Id < 3000 || rec->Id >= 4000) continue;
    for (int n : {1, 2, 3, 5, 9}) {
      RecordingBridge bridge;
      std::vector<std::unique_ptr<CTovSignal>> owned;
      std::vector<CTovSignal*> inputs;
      for (int k = 0; k < rec->InCount; ++k) {
        owned.push_back(Sig(Noise(n, static_cast<unsigned>(k + 1)), 0.5f, 0, "s"));
        inputs.push_back(owned.back().get());
      }
      // The simulations need their coefficient texts.
      std::vector<std::string> params;
      if (rec->Id == 3401) params = {"1", "0.5", "0"};
      if (rec->Id == 3402) params = {"1", "0.5", "1", "1,0.5", "0"};
      if (rec->Id == 3403) params = {"1", "0.5", "0", "1", "0", "1", "0"};
      Outcome r = RunAnalysis(rec->Id, inputs, params);
      const std::string what = rec->Name.ToStdString() + " n=" + std::to_string(n);
      EXPECT_TRUE(r.result == kRunFailed || r.result >= 1) << what << " " << r.result;
      if (r.result >= 1) {
        EXPECT_EQ(r.outs.size(), static_cast<size_t>(r.result)) << what << bridge.errors();
      }
    }
  }
}

}  // namespace
