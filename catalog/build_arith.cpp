// The arithmetic functions of the catalogue (IDs 2000-2007, 2500-2517, 2550),
// executed by the arithmetic module.
#include "catalog/func_catalog.h"

namespace {

// The low bits list the accepted types and the high bits how they are run: 0x4000000 splits
// channels, 0x2000000 splits complex input, 0x1000000 flattens grids. The masks below combine the
// same bits.
constexpr uint32_t kChannelComplex = 0x6000181;      // multi-channel and complex run channel by channel
constexpr uint32_t kChannelComplexGrid = 0x7000581;  // also grids, flattened
// Differs from kChannelComplexGrid only by the missing 0x2000000, so real and imaginary part
// arrive together.
constexpr uint32_t kChannelGridWhole = 0x5000581;    // complex reaches the function whole
constexpr uint32_t kChannelGrid = 0x5000481;         // no complex input
constexpr uint32_t kOutAny = 0x581;
constexpr uint32_t kOutNoComplex = 0x481;

struct Pointwise {
  int32_t id;
  const char* name;
  const char* label;
  const char* description;
};

constexpr Pointwise kPointwise[] = {
    {2500, "Square", "S&quare", " Pointwise square of the signal"},
    {2501, "Sqrt", "Sq&uare root", " Pointwise square root of the signal"},
    {2502, "Log", "Log (&dB)", " Pointwise logarithmic rescaling of the signal"},
    {2503, "Exp", "E&xp", " Pointwise exponential of the signal"},
    {2504, "Sin", "&Sin", " Pointwise sine of the signal"},
    {2505, "Cos", "&Cos", " Pointwise cosine of the signal"},
    {2506, "Tan", "Ta&n", " Pointwise tan of the signal"},
    {2507, "Sinh", "S&inh", " Pointwise sinh of the signal"},
    {2508, "Cosh", "C&osh", " Pointwise cosh of the signal"},
    {2509, "Tanh", "Tan&h", " Pointwise tanh of the signal"},
    {2510, "ArcSin", "Arcsin", " Pointwise arcsin of the signal"},
    {2511, "ArcCos", "A&rccos", " Pointwise arccos of the signal"},
    {2512, "ArcTan", "Arc&tan", " Pointwise arctan of the signal"},
    {2513, "ArSinh", "Arsinh", " Pointwise arsinh of the signal"},
    {2514, "ArCosh", "Arcosh", " Pointwise arcosh of the signal"},
    {2515, "ArTanh", "Art&anh", " Pointwise artanh of the signal"},
    {2516, "Erf", "&Error function", "Error function"},
    {2517, "Ln", "&Ln", " Pointwise natural logarithm of the signal"},
};

}  // namespace

// After each registration the gap policy is set again, because SetGapPolicyCur applies to the
// current function only. A new function needs its own call, and it must come after AddFunction.
void CTovFuncCatalog::BuildArith() {
  // Every arithmetic function works sample by sample: a gap stays a gap (GapPolicy::Keep).
  // One input and one output with the given masks, for the function registered last.
  auto masks = [this](uint32_t in, uint32_t out) {
    // Covers input 1 only; the functions with two inputs set their masks one by one.
    SetSignalTypIn(CurrentId(), 1, in);
    SetSignalTypOut(CurrentId(), 1, out);
  };

  AddFunction(2, 1, 2000, "Add", "&Sum", " Add signals");
  SetGapPolicyCur(GapPolicy::Keep);
  SetSignalTypIn(CurrentId(), 1, kChannelComplex);
  SetSignalTypIn(CurrentId(), 2, kChannelComplex);
  // The type bits of kChannelComplex without its run flags. Grids (0x400) are in neither.
  SetSignalTypOut(CurrentId(), 1, 0x181);

  AddFunctionWithDialog(1, 1, 2001, "MultConst", "R&escale", " Rescale a signal", "Rescaling of Y-axis", 1);
  SetGapPolicyCur(GapPolicy::Keep);
  AddParameterCur(TYPE_REAL, "Multiplication factor", nullptr);
  SetDefaultCur(1, "-1.0", 0);
  // Complex input may be split here, because a real factor acts on both parts alike: -1 times 3+4i
  // is -3-4i either way.
  masks(kChannelComplexGrid, kOutAny);

  AddFunction(2, 1, 2002, "Product", "&Product", " Multiply signals");
  SetGapPolicyCur(GapPolicy::Keep);
  // No channel or complex run flags: a complex product mixes the parts. (1+2i)(3+4i) is -5+10i,
  // while part by part it would come out as 3+8i.
  SetSignalTypIn(CurrentId(), 1, 0x101);
  SetSignalTypIn(CurrentId(), 2, 0x101);
  SetSignalTypOut(CurrentId(), 1, 0x101);

  AddFunction(1, 1, 2003, "Reciproc", "&Reciprocal", " Reciprocal of signal");
  SetGapPolicyCur(GapPolicy::Keep);
  masks(kChannelGridWhole, kOutAny);  // a complex input whole: 1/z is no channel-wise rule

  AddFunctionWithDialog(1, 1, 2004, "AddConst", "&Add constant", " Adds a constant to the selected signal",
                        "Add constant", 1);
  SetGapPolicyCur(GapPolicy::Keep);
  AddParameterCur(TYPE_REAL, "Value to be added", nullptr);
  SetDefaultCur(1, "0.0", 0);
  SetRangeCur(1, -1e30, 1e30, 0);
  // Complex input must stay whole, since a real constant belongs to the real part alone: 3+4i plus
  // 2 is 5+4i, but adding it to each part would give 5+6i.
  masks(kChannelGridWhole, kOutAny);

  for (const Pointwise& f : kPointwise) {
    AddFunction(1, 1, f.id, f.name, f.label, f.description);
    SetGapPolicyCur(GapPolicy::Keep);
    // The whole table shares one pair of masks, both without the complex bit 0x100. A function
    // that should take complex input cannot be a table row as it stands.
    masks(kChannelGrid, kOutNoComplex);
  }

  AddFunction(1, 1, 2550, "Abs", "A&bs", " Pointwise absolute value of the signal");
  SetGapPolicyCur(GapPolicy::Keep);
  // The magnitude needs both parts at once, as in |3+4i| = 5, and is real, so complex is accepted
  // as input but is no output type.
  masks(kChannelGridWhole, kOutNoComplex);

  AddFunctionWithDialog(1, 1, 2005, "Binarize", "&Binarize", "Threshold depending binarization", " Binarize", 1);
  SetGapPolicyCur(GapPolicy::Keep);
  AddParameterCur(TYPE_REAL, "Threshold", "0.0");  // single-channel only: the masks stay 1

  AddFunction(1, 1, 2006, "Cart2Pol", "Cartesian to p&olar", "Cartesian to polar representation");
  SetGapPolicyCur(GapPolicy::Keep);
  // Without bit 0x1 a plain single signal is not accepted, and without run flags the components
  // stay together: the radius of (3, 4) is 5 and needs both. The way back uses the same masks.
  masks(0x180, 0x180);
  AddFunction(1, 1, 2007, "Pol2Cart", "Polar &to cartesian", " Polar to cartesian representation");
  SetGapPolicyCur(GapPolicy::Keep);
  masks(0x180, 0x180);
}
