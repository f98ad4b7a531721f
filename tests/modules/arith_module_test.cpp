/*
 * Runs the arithmetic functions on small signals and grids and compares samples, axis, units and
 * titles with values worked out by hand. Each test builds validated inputs, sends them through the
 * module by function id and checks the first output, reading channels as copies and treating the
 * undefined marker as an exact value. A run's output is a pointer obtained from its module, so the
 * returned record has to stay in scope while the output is read or fed into a second run. Error
 * texts are collected by a recording bridge created before the run it observes.
 */
#include "modules/arith_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "catalogue_run.h"
#include "recording_bridge.h"

namespace {

// The marker for a sample without a value. It is an ordinary float, so arithmetic on it would give
// a plausible number; the tests compare it exactly.
constexpr float U = kUndefined;
constexpr float kPi = 3.14159265358979f;

// Kind and units are set before Validate, so the check sees the finished signal. Its result is not
// looked at here. A test that needs a broken header changes the signal after this call, as the one
// with unusable steps does.
std::unique_ptr<CTovSignal> Sig(const std::vector<std::vector<float>>& channels, int32_t kind = kSigSignal,
                                const char* title = "a", float scale = 1, float shift = 0, const char* unitY = "V") {
  auto s = MakeSignal(channels, scale, shift, title);
  s->Type = kind;
  s->UnitX = "s";
  s->UnitY = unitY;
  s->Validate();
  return s;
}

// A failed run leaves valid at 0 and out at null, so a test has to assert result or valid before
// it reads out. The raw pointer comes from module, which is kept beside it for that reason.
struct Outcome {
  std::unique_ptr<CTovCModul> module;
  short result = 0;
  short valid = 0;
  CTovSignal* out = nullptr;
};

// Runs the function as the runner does: module from the factory, parameter
// check, the record's kind masks, output validation.
Outcome RunArith(int32_t id, const std::vector<CTovSignal*>& inputs, std::vector<const char*> params = {},
             short interpolation = 0) {
  // Parameters a test leaves out take the catalogue default: the rescale case without parameters
  // multiplies by -1. The interpolation type is captured by value and written into the module's
  // options by the callback.
  module_test::CatalogueRun run = module_test::RunThroughModule<CTovCModulArith>(
      id, inputs, params, module_test::Unset::Default,
      [interpolation](CTovCModul& m) { m.FuncOptions.InterpolationType = interpolation; });
  Outcome r;
  r.module = std::move(run.module);
  r.result = run.result;
  // The output is fetched only if the run delivered as many results as the module announces, and
  // at least one. A partial result therefore shows up as valid = 0.
  if (r.module && r.result == r.module->ResultCount && r.result >= 1) {
    r.valid = r.module->ValidateOutput(0);
    r.out = r.module->GetOutput(0);
  }
  return r;
}

// Channels are counted from 1, so the callers pass k + 1. The samples are copied and stay usable
// after the module is gone. A missing channel or one without data gives an empty vector, which
// then fails the size check in ExpectSamples.
std::vector<float> Channel(const CTovSignal* s, int16_t c) {
  const CTovChannel* ch = s->GetChannel(c);
  return ch && ch->Data ? std::vector<float>(ch->Data, ch->Data + ch->Size) : std::vector<float>{};
}

// A gap has to match exactly, because a relative tolerance on a number that large would let many
// others pass. Other samples may differ by 1e-5, scaled up for magnitudes above 1: about 0.003 for
// an expected 308, but still 1e-5 for 0.25.
void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    if (want[i] == U)
      EXPECT_EQ(got[i], U) << what << " sample " << i;
    else
      EXPECT_NEAR(got[i], want[i], 1e-5 * std::max(1.0f, std::fabs(want[i]))) << what << " sample " << i;
  }
}

// The inputs are given as a function, not as finished signals. A vector filled from a braced list
// copies its elements, and signals held by unique_ptr cannot be copied. It also gives each case
// fresh signals when its turn comes.
struct Case {
  const char* what;
  int32_t id;
  std::function<std::vector<std::unique_ptr<CTovSignal>>()> inputs;
  std::vector<const char*> params;
  std::vector<std::vector<float>> expected;  // channels
  int32_t kind;
  const char* unitY;
  const char* title;
};

// The vector is filled by push_back because a braced list would have to copy the unique_ptr. Two
// does the same for a pair, keeping the order of the operands.
std::vector<std::unique_ptr<CTovSignal>> One(std::unique_ptr<CTovSignal> s) {
  std::vector<std::unique_ptr<CTovSignal>> v;
  v.push_back(std::move(s));
  return v;
}
std::vector<std::unique_ptr<CTovSignal>> Two(std::unique_ptr<CTovSignal> a, std::unique_ptr<CTovSignal> b) {
  std::vector<std::unique_ptr<CTovSignal>> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return v;
}

TEST(ArithmeticModule, EveryFunctionOnSmallInputs) {
  // With steps 0.5 and 1 the coarser input is interpolated: {0, 10, 20} becomes 0, 5, 10, 15, 20
  // and the sum 0, 6, 12, 18, 24. Complex numbers keep their parts in two channels, so
  // (1+2i)(3+4i) = -5+10i is {-5}, {10}. Outside a function's domain the result is mostly a gap,
  // as for the logarithm of 0 or the arc sine of 2, but the root of -4 is 0. The exponential is a
  // gap at 99.9 and 100, beyond the float range, and 0 at -100. Binarize counts a value equal to
  // the threshold as 1.
  const std::vector<Case> cases = {
      {"Sum", 2000, [] { return Two(Sig({{1, 2, 3}}), Sig({{10, 20, 30}}, kSigSignal, "b")); }, {},
       {{11, 22, 33}}, kSigSignal, "V", "Sum(a,b)"},
      {"Sum of different steps", 2000,
       [] { return Two(Sig({{0, 1, 2, 3, 4}}, kSigSignal, "a", 0.5f), Sig({{0, 10, 20}}, kSigSignal, "b", 1)); }, {},
       {{0, 6, 12, 18, 24}}, kSigSignal, "V", "Sum(a,b)"},
      {"Sum channel by channel", 2000,
       [] { return Two(Sig({{1, 2}, {3, 4}}, kSigChannel), Sig({{10, 20}, {30, 40}}, kSigChannel, "b")); }, {},
       {{11, 22}, {33, 44}}, kSigChannel, "V", "Sum(a,b)"},
      {"Rescale by default", 2001, [] { return One(Sig({{1, -2}})); }, {}, {{-1, 2}}, kSigSignal, "V", "-1.000*a"},
      {"Rescale complex per channel", 2001, [] { return One(Sig({{1, 2}, {3, 4}}, kSigComplex)); }, {"2"},
       {{2, 4}, {6, 8}}, kSigComplex, "V", "2.000*a"},
      {"Product", 2002, [] { return Two(Sig({{1, 2, 3}}), Sig({{2, 3, 4}}, kSigSignal, "b", 1, 0, "A")); }, {},
       {{2, 6, 12}}, kSigSignal, "V*A", "Product(a,b)"},
      {"Product of different steps", 2002,
       [] { return Two(Sig({{0, 1, 2, 3, 4}}, kSigSignal, "a", 0.5f), Sig({{1, 2, 3}}, kSigSignal, "b", 1)); }, {},
       {{0, 1.5f, 4, 7.5f, 12}}, kSigSignal, "V*V", "Product(a,b)"},
      {"Product real with complex", 2002,
       [] { return Two(Sig({{2, 3}}), Sig({{1, 2}, {5, 7}}, kSigComplex, "b", 1, 0, "A")); }, {},
       {{2, 6}, {10, 21}}, kSigComplex, "V*A", "ComplexProduct(ab)"},
      {"Product of complexes", 2002,
       [] { return Two(Sig({{1}, {2}}, kSigComplex), Sig({{3}, {4}}, kSigComplex, "b")); }, {},
       {{-5}, {10}}, kSigComplex, "V*V", "ComplexProduct(ab)"},
      {"Reciprocal", 2003, [] { return One(Sig({{4, 0, -0.5f}}, kSigSignal, "a", 1, 0, " s")); }, {},
       {{0.25f, U, -2}}, kSigSignal, "Hz", "Reciprocal(a)"},
      // 1/(3+4i) = (3-4i)/25, 1/(2i) = -i/2, 1/(-1) = -1; 0 has no reciprocal.
      {"Reciprocal of complex", 2003, [] { return One(Sig({{3, 0, -1, 0}, {4, 2, 0, 0}}, kSigComplex)); }, {},
       {{0.12f, 0, -1, U}, {-0.16f, -0.5f, 0, U}}, kSigComplex, "1/V", "Reciprocal(a)"},
      {"Add constant", 2004, [] { return One(Sig({{1, 2}})); }, {"2.5"}, {{3.5f, 4.5f}}, kSigSignal, "V", "2.500+a"},
      {"Add constant to complex", 2004, [] { return One(Sig({{1, 2}, {3, 4}}, kSigComplex)); }, {"2.5"},
       {{3.5f, 4.5f}, {3, 4}}, kSigComplex, "V", "2.500+a"},
      {"Binarize", 2005, [] { return One(Sig({{0.5f, 0.49f, 3}})); }, {"0.5"}, {{1, 0, 1}}, kSigSignal, "V",
       "Binary(a)"},
      {"Cartesian to polar", 2006, [] { return One(Sig({{3, 0}, {4, -2}}, kSigChannel)); }, {},
       {{5, 2}, {std::atan2(4.0f, 3.0f), -kPi / 2}}, kSigChannel, "", "Cart2Pol(a)"},
      {"Polar to cartesian", 2007, [] { return One(Sig({{2, 1}, {kPi / 2, 0}}, kSigComplex)); }, {},
       {{0, 1}, {2, 0}}, kSigComplex, "", "Pol2Cart(a)"},
      {"Abs", 2550, [] { return One(Sig({{-2, 3}})); }, {}, {{2, 3}}, kSigSignal, "V", "Abs"},
      {"Abs of complex", 2550, [] { return One(Sig({{3}, {4}}, kSigComplex)); }, {}, {{5}}, kSigSignal, "V", "Abs"},
      {"Square", 2500, [] { return One(Sig({{-3, 0.5f}})); }, {}, {{9, 0.25f}}, kSigSignal, "V\xC2\xB2", "Square(a)"},
      {"Sqrt", 2501, [] { return One(Sig({{-4, 4}})); }, {}, {{0, 2}}, kSigSignal, "", "Sqrt(a)"},
      {"Log", 2502, [] { return One(Sig({{10, 0, -1, 1}})); }, {}, {{20, U, U, 0}}, kSigSignal, "dB", "Log (dB)(a)"},
      {"Exp", 2503, [] { return One(Sig({{0, 100, -100, 99.9f, 1}})); }, {}, {{1, U, 0, U, 2.718281828f}},
       kSigSignal, "", "Exp(a)"},
      {"Sin", 2504, [] { return One(Sig({{kPi / 6, 0}})); }, {}, {{0.5f, 0}}, kSigSignal, "", "Sin(a)"},
      {"Cos", 2505, [] { return One(Sig({{kPi / 3, 0}})); }, {}, {{0.5f, 1}}, kSigSignal, "", "Cos(a)"},
      {"Tan", 2506, [] { return One(Sig({{kPi / 4}})); }, {}, {{1}}, kSigSignal, "", "Tan(a)"},
      {"Sinh", 2507, [] { return One(Sig({{1}})); }, {}, {{1.175201194f}}, kSigSignal, "", "Sinh(a)"},
      {"Cosh", 2508, [] { return One(Sig({{1}})); }, {}, {{1.543080635f}}, kSigSignal, "", "Cosh(a)"},
      {"Tanh", 2509, [] { return One(Sig({{1}})); }, {}, {{0.761594156f}}, kSigSignal, "", "Tanh(a)"},
      {"ArcSin", 2510, [] { return One(Sig({{0.5f, 2}})); }, {}, {{kPi / 6, U}}, kSigSignal, "", "ArcSin(a)"},
      {"ArcCos", 2511, [] { return One(Sig({{0.5f}})); }, {}, {{kPi / 3}}, kSigSignal, "", "ArcCos(a)"},
      {"ArcTan", 2512, [] { return One(Sig({{1}})); }, {}, {{kPi / 4}}, kSigSignal, "", "ArcTan(a)"},
      {"ArSinh", 2513, [] { return One(Sig({{1, -1}})); }, {}, {{0.881373587f, -0.881373587f}}, kSigSignal, "",
       "ArcSinh(a)"},
      {"ArCosh", 2514, [] { return One(Sig({{2, 0.5f}})); }, {}, {{1.316957897f, U}}, kSigSignal, "",
       "ArcCosh(a)"},
      {"ArTanh", 2515, [] { return One(Sig({{0.5f, -0.5f, 1}})); }, {}, {{0.549306144f, -0.549306144f, U}},
       kSigSignal, "", "ArcTanh(a)"},
      {"Erf", 2516, [] { return One(Sig({{0.5f, -0.5f}})); }, {}, {{0.520499878f, -0.520499878f}}, kSigSignal, "",
       "Erf(a)"},
      {"Ln", 2517, [] { return One(Sig({{1, 0, 2.718281828f}})); }, {}, {{0, U, 1}}, kSigSignal, "V", "Ln(a)"},
      {"Pointwise on a multi-channel signal", 2500, [] { return One(Sig({{2}, {3}}, kSigChannel)); }, {},
       {{4}, {9}}, kSigChannel, "V\xC2\xB2", "Square(a)"},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    // The module receives raw pointers, so owned has to live until the checks of this case are
    // done.
    auto owned = c.inputs();
    std::vector<CTovSignal*> inputs;
    for (auto& s : owned) inputs.push_back(s.get());
    Outcome r = RunArith(c.id, inputs, c.params);
    ASSERT_EQ(r.result, 1) << c.what << ": " << bridge.errors();
    ASSERT_EQ(r.valid, 1) << c.what << ": " << bridge.errors();
    EXPECT_EQ(r.out->Type, c.kind) << c.what;
    // The channel count is asserted first, since the loop below walks over the expected channels
    // and would not notice extra ones.
    ASSERT_EQ(r.out->Dim, static_cast<int16_t>(c.expected.size())) << c.what;
    for (size_t k = 0; k < c.expected.size(); ++k)
      ExpectSamples(Channel(r.out, static_cast<int16_t>(k + 1)), c.expected[k], c.what);
    EXPECT_EQ(r.out->UnitY, c.unitY) << c.what;
    EXPECT_EQ(r.out->UnitX, "s") << c.what;
    EXPECT_STREQ(r.out->Title, c.title) << c.what;
    // A successful run must not leave an error text behind either.
    EXPECT_EQ(bridge.errors(), "") << c.what;
  }
}

TEST(ArithmeticModule, AlignedSumOnTheCommonGrid) {
  RecordingBridge bridge;
  // Steps 0.25 from 1 and 0.5 from 2: the sum lives on the fine grid where both exist.
  auto a = Sig({{0, 1, 2, 3, 4, 5, 6, 7, 8}}, kSigSignal, "a", 0.25f, 1);
  auto b = Sig({{100, 200, 300}}, kSigSignal, "b", 0.5f, 2);
  // Both inputs are straight lines, which these three interpolation types reproduce exactly, so
  // one list of expected values serves them all. Type 2 is the windowed sinc and has a check of
  // its own further down.
  for (short interpolation : {0, 1, 3}) {
    Outcome r = RunArith(2000, {a.get(), b.get()}, {}, interpolation);
    ASSERT_EQ(r.valid, 1) << interpolation;
    EXPECT_FLOAT_EQ(r.out->Scale, 0.25f);
    EXPECT_FLOAT_EQ(r.out->Shift, 2);
    // x = 2, 2.25, 2.5, 2.75, 3: a = 4 .. 8, b linear from 100 to 300.
    ExpectSamples(Channel(r.out, 1), {104, 155, 206, 257, 308}, "interpolation " + std::to_string(interpolation));
  }
}

TEST(ArithmeticModule, FailuresReportTheirTexts) {
  RecordingBridge bridge;
  // The conversion to polar form needs a pair of channels; three are refused with a text.
  auto three = Sig({{1}, {2}, {3}}, kSigChannel);
  EXPECT_EQ(RunArith(2006, {three.get()}).result, kRunFailed);
  EXPECT_EQ(bridge.errors(), "Wrong number of channels.");
  // A second bridge collects the texts of the next runs apart from the channel error already
  // checked above.
  RecordingBridge bridge2;
  auto a = Sig({{1, 2}}, kSigSignal, "a", 1, 0);
  // The first signal ends at x = 1 and this one starts at 100. The steps agree, but there is no
  // common range to add on.
  auto far = Sig({{1, 2}}, kSigSignal, "b", 1, 100);
  EXPECT_EQ(RunArith(2000, {a.get(), far.get()}).result, kRunFailed);
  EXPECT_NE(bridge2.errors().find("Unification of different scales and / or shifts failed!\n"), std::string::npos);
  // Binarize takes single-channel signals only; a multi-channel input is refused.
  auto two = Sig({{1}, {2}}, kSigChannel);
  EXPECT_EQ(RunArith(2005, {two.get()}).result, kRunFailed);
  // This call goes straight to the module without the catalogue run, to show that Execute itself
  // refuses an id it does not handle.
  CTovCModulArith m;
  EXPECT_EQ(m.Execute(2999), kRunFailed);
}

TEST(ArithmeticModule, PolarRoundTripAndGrids) {
  RecordingBridge bridge;
  // The points lie in three different quadrants. The pair (-2, 0.25) only comes back if the angle
  // keeps its quadrant: the plain arc tangent of y / x would return it as (2, -0.25).
  auto xy = Sig({{1, -2, 0.5f}, {3, 0.25f, -4}}, kSigChannel);
  Outcome polar = RunArith(2006, {xy.get()});
  ASSERT_EQ(polar.valid, 1);
  // The output of the first run is the input of the second, so polar has to outlive this call.
  Outcome back = RunArith(2007, {polar.out});
  ASSERT_EQ(back.valid, 1);
  ExpectSamples(Channel(back.out, 1), {1, -2, 0.5f}, "x");
  ExpectSamples(Channel(back.out, 2), {3, 0.25f, -4}, "y");

  CTovSignal grid;
  // Alloc returns the table of row pointers, indexed by row and then by column. Kind, dimension
  // and both steps are filled in by hand and must be set before Validate is asked to accept the
  // grid.
  float** rows = grid.Grid.Alloc(2, 2);
  rows[0][0] = 1, rows[0][1] = -2, rows[1][0] = 3, rows[1][1] = -4;
  grid.Type = kSigGrid;
  grid.Dim = 3;
  grid.Scale = 1;
  grid.Grid.yscale = 1;
  ASSERT_TRUE(grid.Validate());
  Outcome abs = RunArith(2550, {&grid});
  ASSERT_EQ(abs.valid, 1) << bridge.errors();
  EXPECT_EQ(abs.out->Type, kSigGrid);
  EXPECT_EQ(abs.out->Grid.rows[1][1], 4);
  EXPECT_EQ(abs.out->Grid.rows[0][1], 2);

  // Rescaling a grid scales its values and keeps their unit.
  grid.UnitZ = "mV";
  Outcome scaled = RunArith(2001, {&grid}, {"2"});
  ASSERT_EQ(scaled.valid, 1) << bridge.errors();
  EXPECT_EQ(scaled.out->Type, kSigGrid);
  EXPECT_EQ(scaled.out->Grid.rows[1][0], 6);
  EXPECT_EQ(scaled.out->UnitZ, "mV");

  // Every function that flattens a grid and builds it anew keeps the unit
  // of its values, not only rescaling.
  struct Case {
    int id;
    std::vector<const char*> params;
  };
  // The absolute value, an added constant and a change of sign are run on the same grid, whose
  // value unit was set after its validation. The unit has to come through each of them unchanged.
  const Case keeping[] = {{2550, {}}, {2004, {"1"}}, {2001, {"-1"}}};
  for (const Case& c : keeping) {
    Outcome o = RunArith(c.id, {&grid}, c.params);
    ASSERT_EQ(o.valid, 1) << c.id << " " << bridge.errors();
    EXPECT_EQ(o.out->Type, kSigGrid) << c.id;
    EXPECT_EQ(o.out->UnitZ, "mV") << c.id;
  }
}

}  // namespace

namespace {

// Two-input functions on inputs the adapted runs and the alignment reshape,
// against values computed by hand (linear inputs, so interpolation is exact).
TEST(ArithmeticModule, TwoInputsOnReshapedInputs) {
  struct TwoCase {
    const char* what;
    int32_t id;
    std::function<std::vector<std::unique_ptr<CTovSignal>>()> inputs;
    std::vector<std::vector<float>> expected;
    int32_t kind;
    float scale, shift;
  };
  // Scale and shift are checked along with the samples, because the alignment decides where the
  // result starts. In the half-step case input 0 has points at 0 to 4 and input 1 covers 0.5 to
  // 3.5, so the points 1, 2 and 3 remain and the shift is 1.
  const std::vector<TwoCase> cases = {
      {"coarser input first", 2000,
       [] {
         // These are the inputs of the aligned sum above in the opposite order. The expected
         // samples, step and origin are the same, so the finer grid is used whichever operand
         // brings it.
         return Two(Sig({{100, 200, 300}}, kSigSignal, "a", 0.5f, 2),
                    Sig({{0, 1, 2, 3, 4, 5, 6, 7, 8}}, kSigSignal, "b", 0.25f, 1));
       },
       {{104, 155, 206, 257, 308}}, kSigSignal, 0.25f, 2},
      // x = 1, 2, 3 lie on input 0's grid; input 1 (constant 1) starts half a step later.
      {"one step, origins half a step apart", 2000,
       [] { return Two(Sig({{0, 10, 20, 30, 40}}), Sig({{1, 1, 1, 1}}, kSigSignal, "b", 1, 0.5f)); },
       {{11, 21, 31}}, kSigSignal, 1, 1},
      {"channels of different lengths", 2000,
       [] {
         // Each pair of channels is added over its own length: three samples in the first and two
         // in the second, without padding or cutting to a common size.
         return Two(Sig({{1, 2, 3}, {4, 5}}, kSigChannel), Sig({{10, 20, 30}, {40, 50}}, kSigChannel, "b"));
       },
       {{11, 22, 33}, {44, 55}}, kSigChannel, 1, 0},
      {"complex plus complex", 2000,
       [] { return Two(Sig({{1, 2}, {3, 4}}, kSigComplex), Sig({{10, 20}, {30, 40}}, kSigComplex, "b")); },
       {{11, 22}, {33, 44}}, kSigComplex, 1, 0},
      // The real input adds to the real part only.
      {"complex plus real", 2000,
       [] { return Two(Sig({{1, 2}, {3, 4}}, kSigComplex), Sig({{10, 20}}, kSigSignal, "b")); },
       {{11, 22}, {3, 4}}, kSigComplex, 1, 0},
      // b(x) = 1 + x interpolated at x = 0, 0.5 .. 2 multiplies both parts.
      {"complex times coarser real", 2002,
       [] {
         // The real input becomes 1, 1.5, 2, 2.5, 3 on the finer grid. It multiplies the imaginary
         // part as well: 2 * 1.5 = 3, 4 * 2 = 8, 6 * 2.5 = 15, 8 * 3 = 24.
         return Two(Sig({{0, 1, 2, 3, 4}, {0, 2, 4, 6, 8}}, kSigComplex, "a", 0.5f),
                    Sig({{1, 2, 3}}, kSigSignal, "b", 1));
       },
       {{0, 1.5f, 4, 7.5f, 12}, {0, 3, 8, 15, 24}}, kSigComplex, 0.5f, 0},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto owned = c.inputs();
    Outcome r = RunArith(c.id, {owned[0].get(), owned[1].get()});
    ASSERT_EQ(r.result, 1) << c.what << ": " << bridge.errors();
    ASSERT_EQ(r.valid, 1) << c.what << ": " << bridge.errors();
    EXPECT_EQ(r.out->Type, c.kind) << c.what;
    EXPECT_FLOAT_EQ(r.out->Scale, c.scale) << c.what;
    EXPECT_FLOAT_EQ(r.out->Shift, c.shift) << c.what;
    ASSERT_EQ(r.out->Dim, static_cast<int16_t>(c.expected.size())) << c.what;
    for (size_t k = 0; k < c.expected.size(); ++k)
      ExpectSamples(Channel(r.out, static_cast<int16_t>(k + 1)), c.expected[k], c.what);
  }
}

// One-input functions on a grid: the result keeps the grid's shape and header.
TEST(ArithmeticModule, GridsKeepTheirShape) {
  RecordingBridge bridge;
  CTovSignal grid;
  // Alloc takes the width first and then the height, while rows is indexed by row first. A grid of
  // 3 by 2 shows a mix-up of the two, which a square one could hide.
  float** rows = grid.Grid.Alloc(3, 2);
  const float v[2][3] = {{1, 2, 4}, {-1, 0.5f, 8}};
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 3; ++x) rows[r][x] = v[r][x];
  grid.Type = kSigGrid;
  grid.Dim = 3;
  // Steps and origins of both axes are four different values, so a result that swaps or resets one
  // of them fails the header checks.
  grid.Scale = 0.5f;
  grid.Shift = 2;
  grid.Grid.yscale = 0.25;
  grid.Grid.yshift = -1;
  grid.SetTitle("g", 0);
  ASSERT_TRUE(grid.Validate());
  struct GridCase {
    int32_t id;
    std::vector<const char*> params;
    float want[2][3];
  };
  // The ids stand for rescaling, reciprocal, added constant and square. The reciprocal turns the
  // last column 4 and 8 into 0.25 and 0.125.
  const GridCase cases[] = {
      {2001, {"2"}, {{2, 4, 8}, {-2, 1, 16}}},
      {2003, {}, {{1, 0.5f, 0.25f}, {-1, 2, 0.125f}}},
      {2004, {"1"}, {{2, 3, 5}, {0, 1.5f, 9}}},
      {2500, {}, {{1, 4, 16}, {1, 0.25f, 64}}},
  };
  for (const auto& c : cases) {
    Outcome r = RunArith(c.id, {&grid}, c.params);
    ASSERT_EQ(r.valid, 1) << c.id << ": " << bridge.errors();
    EXPECT_EQ(r.out->Type, kSigGrid) << c.id;
    ASSERT_EQ(r.out->Grid.xsize, 3) << c.id;
    ASSERT_EQ(r.out->Grid.ysize, 2) << c.id;
    EXPECT_FLOAT_EQ(r.out->Scale, 0.5f) << c.id;
    EXPECT_FLOAT_EQ(r.out->Shift, 2) << c.id;
    EXPECT_DOUBLE_EQ(r.out->Grid.yscale, 0.25) << c.id;
    EXPECT_DOUBLE_EQ(r.out->Grid.yshift, -1) << c.id;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_FLOAT_EQ(r.out->Grid.rows[y][x], c.want[y][x]) << c.id << " " << y << x;
  }
}

}  // namespace

namespace {

// A gap (the undefined marker) in an input stays a gap in the result: no
// function turns it into a number such as 1/3.4e38 or ln(3.4e38).
TEST(ArithmeticModule, UndefinedSamplesStayUndefined) {
  struct GapCase {
    int32_t id;
    std::vector<const char*> params;
    std::vector<std::vector<float>> input;
    int32_t kind;
    std::vector<std::vector<float>> expected;
  };
  // Plain arithmetic would turn many of these gaps into numbers: half the marker is a finite
  // float, and Binarize would count it as 1. How far a gap spreads depends on the function. An
  // added constant touches the real part only, so the imaginary 4 survives beside a gap. The
  // modulus and both polar conversions combine the two channels, so a gap in one makes the whole
  // sample undefined.
  const std::vector<GapCase> cases = {
      {2001, {"0.5"}, {{2, U}}, kSigSignal, {{1, U}}},
      {2001, {"-1"}, {{2, U}}, kSigSignal, {{-2, U}}},
      {2003, {}, {{4, U}}, kSigSignal, {{0.25f, U}}},
      {2004, {"-1e30"}, {{2, U}}, kSigSignal, {{-1e30f, U}}},
      {2004, {"1"}, {{2, U}, {3, 4}}, kSigComplex, {{3, U}, {3, 4}}},
      {2005, {"0"}, {{2, U}}, kSigSignal, {{1, U}}},
      {2501, {}, {{4, U}}, kSigSignal, {{2, U}}},
      {2502, {}, {{10, U}}, kSigSignal, {{20, U}}},
      {2504, {}, {{0, U}}, kSigSignal, {{0, U}}},
      {2512, {}, {{0, U}}, kSigSignal, {{0, U}}},
      {2516, {}, {{0, U}}, kSigSignal, {{0, U}}},
      {2517, {}, {{1, U}}, kSigSignal, {{0, U}}},
      {2550, {}, {{3, U}, {4, 1}}, kSigComplex, {{5, U}}},
      {2006, {}, {{3, U}, {4, 1}}, kSigChannel, {{5, U}, {std::atan2(4.0f, 3.0f), U}}},
      {2007, {}, {{2, U}, {0, 1}}, kSigChannel, {{2, U}, {0, U}}},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto in = Sig(c.input, c.kind);
    Outcome r = RunArith(c.id, {in.get()}, c.params);
    ASSERT_EQ(r.valid, 1) << c.id << ": " << bridge.errors();
    ASSERT_EQ(r.out->Dim, static_cast<int16_t>(c.expected.size())) << c.id;
    for (size_t k = 0; k < c.expected.size(); ++k)
      ExpectSamples(Channel(r.out, static_cast<int16_t>(k + 1)), c.expected[k], std::to_string(c.id));
  }
  // Two inputs on one grid: a gap in either gives a gap.
  for (int32_t id : {2000, 2002}) {
    RecordingBridge bridge;
    // The third pair is the telling one for the sum: the marker plus -1e35 is a different finite
    // number that would no longer be recognised as a gap. The first pair shows that a large
    // negative value is still treated as data, and the fourth has its gap in the second input.
    auto a = Sig({{1, U, U, 2}});
    auto b = Sig({{-1e35f, 0.5f, -1e35f, U}}, kSigSignal, "b");
    Outcome r = RunArith(id, {a.get(), b.get()});
    ASSERT_EQ(r.valid, 1) << id << ": " << bridge.errors();
    ExpectSamples(Channel(r.out, 1), {id == 2000 ? 1 - 1e35f : -1e35f, U, U, U}, std::to_string(id));
  }
}

}  // namespace

namespace {

// Steps 0.3 and 0.2 whose origins lie on neither grid: a(x) = 2x + 1 and
// b(x) = 5 - x add to x + 6 at x = 0.45 + 0.2 j, j = 0..11, for every
// interpolation that is exact on straight lines; the windowed sinc keeps a
// constant sum.
TEST(ArithmeticModule, SumOnStaggeredGrids) {
  RecordingBridge bridge;
  std::vector<float> a, b;
  // The samples of a lie at 0.1 to 2.8 and those of b at 0.45 to 2.65. All of b is inside a, so
  // the result takes b's finer grid with all 12 points. At the first one 2 * 0.45 + 1 = 1.9 and 5
  // - 0.45 = 4.55 add to 6.45.
  for (int i = 0; i < 10; ++i) a.push_back(2 * (0.1f + 0.3f * static_cast<float>(i)) + 1);
  for (int i = 0; i < 12; ++i) b.push_back(5 - (0.45f + 0.2f * static_cast<float>(i)));
  auto sa = Sig({a}, kSigSignal, "a", 0.3f, 0.1f);
  auto sb = Sig({b}, kSigSignal, "b", 0.2f, 0.45f);
  std::vector<float> want;
  for (int j = 0; j < 12; ++j) want.push_back(0.45f + 0.2f * static_cast<float>(j) + 6);
  for (short interpolation : {0, 1, 3}) {
    Outcome r = RunArith(2000, {sa.get(), sb.get()}, {}, interpolation);
    ASSERT_EQ(r.valid, 1) << interpolation << ": " << bridge.errors();
    EXPECT_FLOAT_EQ(r.out->Scale, 0.2f);
    EXPECT_NEAR(r.out->Shift, 0.45f, 1e-6);
    ExpectSamples(Channel(r.out, 1), want, "interpolation " + std::to_string(interpolation));
  }
  // Nine samples at step 0.5 and five at step 1 both cover 0 to 4, so the result has nine samples
  // of 1 + 3 = 4. This includes the two ends, where the sinc's window reaches beyond the data.
  auto ones = Sig({std::vector<float>(9, 1.0f)}, kSigSignal, "a", 0.5f);
  auto threes = Sig({std::vector<float>(5, 3.0f)}, kSigSignal, "b", 1);
  Outcome r = RunArith(2000, {ones.get(), threes.get()}, {}, 2);
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  ExpectSamples(Channel(r.out, 1), std::vector<float>(9, 4.0f), "windowed sinc");
}

}  // namespace

namespace {

// Inputs without a usable step cannot be put on one grid: the sum and the
// product fail with the unification text instead of reading results that no
// interpolation wrote.
TEST(ArithmeticModule, InputsWithoutAStepAreNotAligned) {
  // Zero, negative, not a number and infinite: none of these defines a grid. Infinity is greater
  // than zero, so a test for a positive step alone would let it through.
  const float bad[] = {0.0f, -0.5f, std::nanf(""), INFINITY};
  for (int32_t id : {2000, 2002}) {
    for (float step : bad) {
      // The unusable step is put into the first and then the second input, as either may be the
      // one that gets interpolated. It is written after Sig has validated the signal, so it
      // reaches the run as it stands.
      for (int which = 0; which < 2; ++which) {
        // A new bridge for each of the 16 runs keeps a text from an earlier run from satisfying
        // the search below.
        RecordingBridge bridge;
        auto a = Sig({{1, 2, 3, 4}}, kSigSignal, "a", 1);
        auto b = Sig({{10, 20, 30, 40}}, kSigSignal, "b", 0.5f);
        (which == 0 ? a : b)->Scale = step;
        Outcome r = RunArith(id, {a.get(), b.get()});
        EXPECT_EQ(r.result, kRunFailed) << id << " step " << step << " input " << which;
        EXPECT_NE(bridge.errors().find("Unification of different scales and / or shifts failed!\n"),
                  std::string::npos)
            << id << " step " << step << " input " << which;
      }
    }
  }
}

}  // namespace
