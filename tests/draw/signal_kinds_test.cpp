// The signal-kind table holds together: each kind has one row, the styles a
// row offers are styles its drawers draw (its own style among them), and
// every form the table draws gets both drawers.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "draw/axis_draw.h"
#include "draw/signal_draw.h"
#include "draw/signal_kinds.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// Every form of a row: the one form, or one per channel count.
std::vector<const CTovKindForm*> forms_of(const CTovSignalKind& k) {
  if (!k.byDim) return {&k.form};
  std::vector<const CTovKindForm*> forms;
  for (int d = 0; d < kKindFormDims; ++d) forms.push_back(&k.byDim[d]);
  return forms;
}

TEST(SignalKindsTest, EveryKindBitHasExactlyOneRowAndOtherValuesTheLastRow) {
  const auto kinds = signal_kinds();
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back().type, 0) << "the row of other kinds comes last";
  for (int bit = 0; bit <= 10; ++bit) {
    const int32_t type = int32_t{1} << bit;
    int rows = 0;
    for (const CTovSignalKind& k : kinds) rows += k.type == type;
    EXPECT_EQ(rows, 1) << "kind " << type;
    EXPECT_EQ(signal_kind(type).type, type);
  }
  for (const CTovSignalKind& k : kinds.first(kinds.size() - 1)) {
    EXPECT_EQ(std::popcount(static_cast<uint32_t>(k.type)), 1) << k.name << " is one kind bit";
    EXPECT_LE(k.type, kSigGrid) << k.name;
  }
  for (int32_t outside : {0, 3, kSigSignal | kSigGrid, 2048, -1})
    EXPECT_EQ(&signal_kind(outside), &kinds.back()) << outside;
}

TEST(SignalKindsTest, OfferedStylesAreDrawnStylesAndIncludeTheKindsOwn) {
  for (const CTovSignalKind& k : signal_kinds()) {
    int drawn = 0;
    for (const CTovKindForm* f : forms_of(k)) {
      if (!f->drawers) {
        EXPECT_EQ(f->lineStyles, 0u) << k.name << ": a form not drawn offers no style";
        continue;
      }
      ++drawn;
      EXPECT_NE(f->lineStyles, 0u) << k.name;
      EXPECT_EQ(f->lineStyles >> kLineTypeCount, 0u) << k.name << ": offers a code without a name";
      const CTovKindStyle& st = k.style;
      if (st.lineType >= 0) {
        EXPECT_TRUE(f->lineStyles & (CTovLineStyles{1} << st.lineType)) << k.name << " does not offer its own style";
      }
      // A style set whenever the drawers are made is the only one worth offering.
      if (st.fixedLineType) {
        EXPECT_EQ(f->lineStyles, CTovLineStyles{1} << st.lineType) << k.name;
      }
    }
    EXPECT_GT(drawn, 0) << k.name << " is never drawn";
  }
}

TEST(SignalKindsTest, EveryDrawnFormMakesBothDrawers) {
  for (const CTovSignalKind& k : signal_kinds())
    for (const CTovKindForm* f : forms_of(k)) {
      if (!f->drawers) continue;
      const CTovDrawerPair pair = f->drawers();
      EXPECT_NE(pair.axis, nullptr) << k.name;
      EXPECT_NE(pair.signal, nullptr) << k.name;
    }
}

TEST(SignalKindsTest, FormsByChannelCountEndAtTheirTable) {
  // Plots are the kind drawn by channel count: counts past the forms, and
  // negative ones, are not drawn.
  const CTovSignalKind& plot = signal_kind(kSigPlot);
  ASSERT_NE(plot.byDim, nullptr);
  struct Case {
    int dim;
    bool drawn;
  };
  for (const Case c : {Case{-1, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{kKindFormDims, false},
                       Case{100, false}})
    EXPECT_EQ(kind_form(plot, c.dim).drawers != nullptr, c.drawn) << c.dim;
  // Kinds with one form draw every channel count with it.
  EXPECT_EQ(&kind_form(signal_kind(kSigChannel), 40), &signal_kind(kSigChannel).form);
}

}  // namespace
