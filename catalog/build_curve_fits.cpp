// The curve-fitting functions of the catalogue (IDs 1550, 1552-1571),
// executed by the generic module. Every fit takes any number of inputs (the
// data, then optionally a weighting signal), makes one fitted curve and has
// the same parameter layout: for most models an order, then per model
// coefficient a start-value text followed by a copy of the fit-flag text.
#include "catalog/func_catalog.h"

namespace {

constexpr uint32_t kSignalOrPlot = 0x41;
constexpr int32_t kFirstFit = 1550;  // GaussFit: its parameter 2 is the flag the others copy

// One model coefficient, which turns into two dialog parameters: a text with this label and start
// value, and a fit flag. The value is text, not a number, and is handed on unparsed.
struct Coefficient {
  const char* label;
  const char* value;
};

struct FitEntry {
  int32_t id;
  const char* name;
  const char* menuLabel;
  const char* dialogTitle;
  const char* description;
  // True gives the fit a leading order parameter, which shifts the coefficient parameters up by
  // one.
  bool hasOrder;
  // Refers to its elements without owning them. In kFits the backing arrays live as long as the
  // static table; a copied FitEntry would still point to the same arrays, and one filled at run
  // time from a temporary list would be left dangling.
  std::initializer_list<Coefficient> coefficients;
};

// GaussFit has to stay the first row. It creates the flag parameter that the other rows copy, so a
// fit placed before it would ask for a source that is not registered yet.
const FitEntry kFits[] = {
    {1550, "GaussFit", "Fit &Gauss functions", "Gauss fitting", "Fitting to Gauss functions", true,
     {{"Amplitude (a)", "1.0"}, {"Center (mu)", "0.0"}, {"Width (sigma)", "1.0"}}},
    {1552, "LorentzFit", "Fit &Lorentz functions", "Lorentz fitting", "Fitting to Lorentz profile", true,
     {{"Amplitude (a)", "1.0"}, {"Center (mu)", "0.0"}, {"Theta", "1.0"}}},
    {1553, "SineFit", "Fit &sine functions", "Sine fitting", "Fitting to sine functions", true,
     {{"Amplitude (a)", "1.0"}, {"Frequency (f)", "0.25"}, {"Phase (theta)", "3.14159"}}},
    {1554, "DampSineFit", "Fit &damped sine functions", "Damped sine fitting", "Fitting to damped sine functions",
     true,
     {{"Amplitude (a)", "1.0"}, {"Frequency (f)", "0.25"}, {"Phase (theta)", "3.14159"},
      {"Time constant (tau)", "5"}}},
    {1555, "PolynomFit", "Fit &polynomial functions", "Polynomial fitting", "Fitting to polynome", true,
     {{"Coefficients (a)", "1.0"}}},
    {1556, "PolynomRatioFit", "&Fit ratio of polynomial functions", "Polynomial ratio fitting",
     "Fitting to ratio of polynomes", true, {{"Coefficients (a)", "1.0"}, {"Coefficients (b)", "1.0"}}},
    {1557, "LogistFit", "Fit log&istic functions", "Logistic fitting", "Fitting to logistic functions", true,
     {{"Amplitude (a)", "1.0"}, {"Coefficients", "1.0"}, {"Center", "0.0"}}},
    {1558, "ExpDecFit", "Fit &exponential decay functions", "Exp. decay fitting", "Fitting to exp. decay functions",
     false,
     {{"Offset", "1.0"}, {"1st coefficient", "1.0"}, {"2nd coefficient", "1.0"}, {"1st time constant (tau)", "0.1"},
      {"2nd time constant (tau)", "0.1"}}},
    {1559, "LogFit", "Fit l&ogarithm function", "Logarithmic fitting", "Fitting to logarithm function", false,
     {{"Offset", "0"}, {"a", "1.0"}, {"b", "0.0"}}},
    {1560, "ParetoFit", "Fit Pare&to functions", "Pareto fitting", "Fitting to Pareto functions", true,
     {{"Coefficients (a)", "1.0"}}},
    {1561, "BoltzmannFit", "Fit Bolt&zmann functions", "Boltzmann fitting", "Fitting to Boltzmann functions", true,
     {{"initial value", "0.0"}, {"final value", "1.0"}, {"Center", "0.0"}, {"Time constant (tau)", "1.0"}}},
    {1562, "WeibullFit", "Fit &Weibull functions", "Weibull fitting", "Fitting to Weibull functions", true,
     {{"Amplitude (a)", "1.0"}, {"Coefficients", "1.0"}, {"Center", "1.0"}, {"Power", "1.0"}}},
    {1563, "HyperbolaFit", "Fit h&yperbola functions", "Hyperbola fitting", "Fitting to hyperbola functions", true,
     {{"p", "1.0"}, {"q", "0.0"}}},
    {1564, "NelderFit", "Fit &Nelder model", "Nelder fitting", "Fitting to Nelder model functions", true,
     {{"a", "1.0"}, {"b", "1.0"}, {"c", "1.0"}, {"d", "1.0"}}},
    {1565, "RichardsFit", "Fit &Richards growth model", "Richards fitting", "Fitting to Richards model functions",
     true, {{"a", "1.0"}, {"l", "1.0"}, {"k", "1.0"}, {"d", "1.0"}}},
    {1566, "MonomolGrowFit", "Fit &monomolecular growth model", "Monomolecular growth fitting",
     "Fitting to monomolecular growth model functions", false,
     {{"Offset", "2.0"}, {"Factor (a)", "1.0"}, {"Time constant (tau)", "0.0"}}},
    {1567, "BradleyFit", "Fit &Bradley model", "Bradley fitting", "Fitting to Bradley functions", true,
     {{"a", "1.0"}, {"b", "- 1.0"}}},
    {1568, "ChapmanFit", "Fit &Chapman model", "Chapman fitting", "Fitting to Chapman model functions", true,
     {{"a", "1.0"}, {"b", "1.0"}, {"c", "0.5"}}},
    {1569, "GunaryFit", "Fit G&unary model", "Gunary fitting", "Fitting to Gunary model functions", true,
     {{"a", "1.0"}, {"b", "1.0"}, {"c", "0.5"}}},
    {1570, "HarrisFit", "Fit H&arris model", "Harris fitting", "Fitting to Harris model functions", true,
     {{"a", "1.0"}, {"b", "1.0"}, {"c", "0.5"}}},
    {1571, "HillFit", "Fit &Hill functions", "Hill fitting", "Fitting to Hill functions", true,
     {{"Amplitude (a)", "1.0"}, {"k", "1.0"}, {"n", "1.5"}}},
};

}  // namespace

// Turns each table row into one function. Adding a model takes only a new row, as long as it keeps
// the layout of order, then text and flag in pairs.
void CTovFuncCatalog::BuildCurveFits() {
  for (const FitEntry& f : kFits) {
    // The count must match what the code below adds. GaussFit has an order and three coefficients,
    // so 1 + 2 * 3 = 7; ExpDecFit has no order and five coefficients, so 0 + 2 * 5 = 10.
    const int32_t count = (f.hasOrder ? 1 : 0) + 2 * static_cast<int32_t>(f.coefficients.size());
    // The -1 in place of an input count stands for any number of inputs. Only input 1 gets a mask
    // below.
    AddFunctionWithDialog(-1, 1, f.id, f.name, f.menuLabel, f.description, f.dialogTitle, count);
    SetSignalTypIn(CurrentId(), 1, kSignalOrPlot);
    if (f.hasOrder) {
      AddParameterCur(TYPE_INTEGER, "Order", "1");
      // Index 1 holds because the order is added before any coefficient.
      SetRangeCur(1, 1, 16, 0);
    }
    // The reference is essential: the test below compares the address of c with the start of the
    // list. With a copy the addresses would not match, and the flag text would not be created.
    for (const Coefficient& c : f.coefficients) {
      AddParameterCur(TYPE_TEXT, c.label, c.value);
      // True once in the whole run, for the amplitude of GaussFit. There the order is parameter 1,
      // the amplitude text 2 and the new flag 3, which is why the copies name parameter 3.
      // GaussFit's own center and width already copy it, giving 4 and 5, then 6 and 7. Taking the
      // order away from GaussFit or adding a parameter ahead of the flag would make the other fits
      // copy the wrong parameter.
      if (f.id == kFirstFit && &c == f.coefficients.begin())
        AddParameterCur(TYPE_TEXT, "Fit (1) or hold fixed (0) the above parameter(s)", "1");
      else
        CopyParameterCur(kFirstFit, 3);
    }
  }
}
