// Every nonlinear function on degenerate inputs: tiny and constant signals
// end with a result or a clear text, never a crash or a silent failure.
#include <gtest/gtest.h>

#include "modules/nonlinear_fixture.h"

namespace {

using nonlinear_test::RunFunction;
using nonlinear_test::Sig;

// Runs ids 6000 to 6018 on signals of 1, 2, 5 and 100 samples. Results 1 and 0 both pass as they
// are; a failed run must also leave an error text and no output.
TEST(NonlinearEdges, TinyAndConstantSignalsGiveAResultOrAText) {
  const std::vector<std::vector<float>> inputs = {{1}, {1, 2}, {3, 1, 2, 5, 4}, std::vector<float>(100, 2.0f)};
  for (const auto& x : inputs) {
    auto a = Sig(x);
    auto b = Sig(x, 1, 0, "b");
    for (int32_t id = 6000; id <= 6018; ++id) {
      const CTovFuncRecord* rec = nonlinear_test::Catalogue().Find(id);
      std::vector<CTovSignal*> in = {a.get()};
      // An InCount other than 1, negative ones included, gets the second signal too. It holds the
      // same samples as the first under another title.
      if (rec->InCount != 1) in.push_back(b.get());
      const auto r = RunFunction(id, in);
      SCOPED_TRACE(std::to_string(id) + " on " + std::to_string(x.size()) + " samples");
      EXPECT_TRUE(r.result == 1 || r.result == 0 || r.result == kRunFailed) << r.result;
      if (r.result == kRunFailed) {
        EXPECT_NE(r.errors, "");
        EXPECT_EQ(r.module->GetOutputCount(), 0);
      }
    }
  }
}

TEST(NonlinearEdges, TooShortAndConstantInputsAreNamed) {
  auto shortSig = Sig({3, 1, 2, 5, 4, 7, 6, 9, 8, 0});
  // 200 samples are enough for the length checks to pass, so the error reported is the one about
  // constancy.
  auto flat = Sig(std::vector<float>(200, 2.0f));
  auto tiny = Sig({3, 1, 2, 5, 4});
  struct Case {
    int32_t id;
    CTovSignal* input;
    const char* error;
  } cases[] = {
      {6003, shortSig.get(), "Signal too short for this embedding dimension and number of neighbors."},
      {6017, shortSig.get(), "Signal too short for this embedding dimension and number of neighbors."},
      {6003, flat.get(), "The signal is constant: this function needs a varying series."},
      {6017, flat.get(), "The signal is constant: this function needs a varying series."},
      {6011, flat.get(), "The signal is constant: this function needs a varying series."},
      {6011, shortSig.get(), "Signal too short for this embedding dimension and delay."},
      {6007, tiny.get(), "Signal too short for this embedding dimension and delay."},
  };
  for (const Case& c : cases) {
    // No parameters are given, so the record's initial dimension, delay and neighbor count decide
    // what is too short. Changing those values in the catalogue can change which error appears
    // here.
    const auto r = RunFunction(c.id, {c.input});
    EXPECT_EQ(r.result, kRunFailed) << c.id;
    EXPECT_EQ(r.errors, c.error) << c.id;
  }
}

}  // namespace
