/*
 * Checks the arithmetic part of the function catalogue and the link through which other code asks
 * it for names and input masks. The first test builds a catalogue and compares its records and
 * some parameters with a table. The second asks the free function function_name, which answers
 * from the catalogue only during that object's lifetime, so the order of construction, query and
 * destruction is what it tests.
 */
#include "catalog/func_catalog.h"

#include "catalog/signal_store_link.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_shell.h"
#include "recording_bridge.h"

namespace {

TEST(ArithmeticCatalogue, NamesLabelsSignalsAndParameters) {
  RecordingBridge bridge;
  FakeShell shell;
  CTovFuncCatalog catalog(&shell);
  // Comes first, so a refused registration shows up by its own report before the table fails on
  // its result.
  EXPECT_EQ(bridge.errors(), "");

  const struct {
    int32_t id;
    const char* name;
    const char* label;
    int16_t in;
    uint32_t inKind, outKind;
  } rows[] = {
      {2000, "Add", "&Sum", 2, 0x6000181, 0x181},       {2001, "MultConst", "R&escale", 1, 0x7000581, 0x581},
      {2002, "Product", "&Product", 2, 0x101, 0x101},   {2003, "Reciproc", "&Reciprocal", 1, 0x5000581, 0x581},
      {2004, "AddConst", "&Add constant", 1, 0x5000581, 0x581}, {2502, "Log", "Log (&dB)", 1, 0x5000481, 0x481},
      {2513, "ArSinh", "Arsinh", 1, 0x5000481, 0x481}, {2550, "Abs", "A&bs", 1, 0x5000581, 0x481},
      {2005, "Binarize", "&Binarize", 1, 1, 1},         {2006, "Cart2Pol", "Cartesian to p&olar", 1, 0x180, 0x180},
      {2007, "Pol2Cart", "Polar &to cartesian", 1, 0x180, 0x180},
  };
  for (const auto& row : rows) {
    const CTovFuncRecord* r = catalog.Find(row.id);
    ASSERT_NE(r, nullptr) << row.id;
    EXPECT_EQ(r->Name, row.name);
    EXPECT_EQ(r->MenuLabel, row.label);
    EXPECT_EQ(r->InCount, row.in);
    EXPECT_EQ(r->OutCount, 1);
    for (int k = 0; k < row.in; ++k) EXPECT_EQ(r->InKind[static_cast<size_t>(k)], row.inKind) << row.name;
    EXPECT_EQ(r->OutKind[0], row.outKind) << row.name;
  }
  const CTovParamRecord& factor = catalog.Find(2001)->Params[0];
  // The factor has no start value, only a default text, whereas the threshold of Binarize below
  // has a start value and default rule -1.
  EXPECT_FALSE(factor.Value.has_value());
  EXPECT_EQ(factor.Default, "-1.0");
  EXPECT_EQ(factor.RangeRule, -1);
  const CTovParamRecord& constant = catalog.Find(2004)->Params[0];
  EXPECT_EQ(constant.RangeRule, 0);
  EXPECT_EQ(constant.Min, -1e30);
  EXPECT_EQ(constant.Max, 1e30);
  const CTovParamRecord& threshold = catalog.Find(2005)->Params[0];
  EXPECT_EQ(*threshold.Value, "0.0");
  EXPECT_EQ(threshold.DefaultRule, -1);
  EXPECT_EQ(catalog.Find(2005)->DialogTitle, " Binarize");
  EXPECT_EQ(catalog.Find(2516)->Description, "Error function");
}

TEST(ArithmeticCatalogue, ServesTheSignalStoreWhileItLives) {
  RecordingBridge bridge;
  FakeShell shell;
  {
    CTovFuncCatalog catalog(&shell);
    EXPECT_EQ(function_name(2000), "Add");
    // An unknown ID gives an empty name, the same answer as when there is no catalogue.
    EXPECT_EQ(function_name(4), "");
    const CTovFuncInputs in = FuncInputsOf(*catalog.Find(2000));
    EXPECT_EQ(in.count, 2);
    EXPECT_EQ(in.masks[1], 0x6000181);
    // Add has two inputs, at indices 0 and 1. The slot after them must hold 1.
    EXPECT_EQ(in.masks[2], 1);
  }
  EXPECT_EQ(function_name(2000), "");
}

}  // namespace
