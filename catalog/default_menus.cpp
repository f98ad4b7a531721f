// The function menus a user sees until a menu structure of their own is
// installed: 31 menus (7 of them top-level) with 198 catalogue functions,
// 5 macro entries, 24 submenu entries and 33 separators. Every submenu comes
// before the menu that shows it.
#include <initializer_list>

#include "catalog/func_menu.h"

namespace {

// One entry of a default menu. Rows with a macro name leave id at 0, so the macro field has to be
// tested before id is used.
struct DefaultEntry {
  int32_t id;                    // function ID, submenu ID or separator
  const char* macro = nullptr;   // a macro entry: the function's name
  const char* file = nullptr;    // and its macro file
};

// One default menu. The initializer_list only refers to its elements; they live as long as the
// table because the table has static storage.
struct DefaultMenu {
  const char* label;
  int16_t id;
  bool top;
  std::initializer_list<DefaultEntry> entries;
};

// Negative like a submenu ID, but no menu may use this value: AddMenuItem and BuildMenu test for
// the separator before they look for a submenu.
constexpr int32_t S = kMenuSeparator;

// Row order matters because AddMenuItem refuses a submenu ID that is not in the model yet: -111
// and -112 precede -110, which shows them, and -110 precedes -101. The order of the top-level rows
// also sets the order of the menu bar, from -101 to -701. Menu IDs must be unique, since FindMenu
// returns the first match, and nonzero, since 0 means the current menu in AddMenuItem.
const DefaultMenu kDefaultMenus[] = {
    {"Signal c&haracteristics", -102, false, {{1001}, {1007}, {1004}}},
    {"Sampli&ng", -103, false, {{1006}, {1011}}},
    {"&Delay", -104, false, {{1100}, {1101}}},
    {"XY&Z Coordinates", -105, false, {{1102}, {1103}, {1104}}},
    {"Con&vert", -106, false, {{1111}, {1112}, {1113}, {1114}}},
    {"&Noise generation", -111, false, {{1301}, {1305}, {1302}, {1303}, {1304}}},
    {"&Model simulation", -112, false, {{3401}, {3402}, {3403}}},
    {"S&ignal generation", -110, false, {{1300}, {-111}, {-112}}},
    {"&Basics", -101, true, {{1000}, {1008}, {1022}, {1009}, {1010}, {S},    {1005}, {1021}, {S},
                             {-102}, {-103}, {S},    {1015}, {1002}, {1003}, {S},    {1012}, {1013},
                             {1014}, {S},    {-104}, {-105}, {-106}, {S},    {1017}, {1018}, {1019},
                             {S},    {-110}, {S},    {1020}}},
    {"&Functions", -202, false, {{2500}, {2501}, {2502}, {2517}, {2503}, {2504}, {2505}, {2506}, {2507}, {2508},
                                 {2509}, {2510}, {2511}, {2512}, {2513}, {2514}, {2515}, {2516}, {2550}}},
    {"&Correlation", -203, false, {{3001}, {3002}, {3003}, {3004}}},
    {"&Mathematics", -201, true, {{2004}, {2001}, {2000}, {0, "Difference", "Difference.hvm"}, {2002},
                                  {0, "Quotient", "Quotient.hvm"}, {2003}, {S}, {2006}, {2007}, {S}, {-202}, {S},
                                  {3000}, {3005}, {S}, {-203}, {S}, {2005}}},
    {"&Parametric modeling", -303, false, {{3304}, {3301}, {3303}, {3305}, {3306}, {3307}, {3308}, {3302}}},
    {"Statistical &tests", -302, false,
     {{1605}, {1606}, {1607}, {1600}, {1601}, {1602}, {1608}, {1603}, {1604}, {1609}}},
    {"&Regression", -304, false, {{1504}, {1505}, {1506}, {1507}, {1500}, {1501}, {1502}, {1503}, {1508}}},
    {"&Fitting", -305, false, {{1567}, {1561}, {1568}, {1554}, {1558}, {1550}, {1569}, {1570}, {1571}, {1563}, {1559},
                               {1557}, {1552}, {1566}, {1564}, {1560}, {1555}, {1556}, {1565}, {1553}, {1562}}},
    {"&Statistics", -301, true, {{-302}, {S}, {-304}, {S}, {-305}, {S}, {-303}, {S}, {1306}}},
    {"Time-fre&quency distribution", -402, false, {{4300}, {4301}, {3106}}},
    {"Spe&ctral", -401, true, {{4305}, {4306}, {S},    {4000}, {4001}, {4002}, {S}, {0, "Coherence", "Coherence.hvm"},
                               {3105}, {S},    {3100}, {3101}, {S},    {4303}, {4304}, {S}, {4302}, {S}, {3102},
                               {3103}, {3104}, {S},    {4308}, {S},    {-402}}},
    {"&IIR filter", -503, false, {{4504}, {4505}, {4506}, {4507}}},
    {"&FIR filter", -504, false, {{4500}, {4501}, {4502}, {4503}}},
    {"Fre&quency domain filter", -502, false, {{4101}, {4102}, {4100}, {4104}, {4105}}},
    {"Adaptive &estimators", -505, false,
     {{3504}, {3501}, {3502}, {0, "Momentary_bandpower", "MomentaryBandpower.hvm"}, {3505}}},
    {"Fil&ter", -501, true, {{-502}, {-503}, {-504}, {-505}}},
    {"S&et Wavelet", -602, false, {{5006}, {5007}, {5008}}},
    {"Shrin&king", -603, false, {{5004}, {5005}, {5012}}},
    {"&Wavelet", -601, true, {{-602}, {S},    {5010}, {5000}, {5001}, {5002}, {5003}, {S}, {-603}, {S},
                              {5011}, {5017}, {5018}, {5009}, {S},    {5014}, {0, "TransReconstruct", "TransReconstruct.hvm"},
                              {5015}, {5016}}},
    {"&Noise Reduction", -702, false, {{6016}, {6008}, {6009}}},
    {"Characteristic &Invariants", -703, false, {{6002}, {6013}, {6018}, {6007}, {6003}, {6004}, {6017}}},
    {"&Coupling", -704, false, {{3201}, {3203}, {6012}, {6005}, {6006}, {6014}, {6015}, {3200}, {3204}}},
    {"&Nonlinear", -701, true,
     {{6000}, {6001}, {S}, {6011}, {6010}, {S}, {-702}, {S}, {-703}, {S}, {-704}}},
};

}  // namespace

// Replaces the whole model by the table. The catalogue functions must be registered beforehand,
// because AddMenuItem looks each function ID up in the store and refuses an unknown one. Results
// are not checked here: a refused entry is reported and left out, and the remaining entries still
// follow.
void CTovFuncMenu::SetDefaultMenus() {
  // Destroys the menus held so far; a caller that wants them back has to move them out first, as
  // UseDefaultMenus does.
  Clear();
  for (const DefaultMenu& menu : kDefaultMenus) {
    // Makes the new menu the current one, which is where the entries added below end up.
    AddMenu(menu.label, menu.id, menu.top);
    for (const DefaultEntry& e : menu.entries) {
      // Macro entries are stored by name and file without checking that the macro exists. The
      // Difference row becomes the text "Difference,Difference.hvm" under kUnresolvedMacro, and
      // BuildMenuBar tries to resolve it later.
      if (e.macro)
        AddMacroItem(e.macro, e.file);
      else
        AddMenuItem(e.id);
    }
  }
}
