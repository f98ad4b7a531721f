// The macro view of catalogue functions: signatures and declaration texts.
#include <gtest/gtest.h>

#include "macro/catalog_signature.h"
#include "macro/macro_tokens.h"
#include "macro_test_catalog.h"
#include "recording_bridge.h"

// The test framework builds a new fixture for each test, so a test may change the store, as
// DeclarationTexts does with its style, without affecting the others.
class CatalogSignature : public ::testing::Test {
 protected:
  void SetUp() override { FillMacroTestCatalog(&store); }
  RecordingBridge rec;
  CTovFuncStore store;
};

TEST_F(CatalogSignature, DeclarationTexts) {
  const struct {
    int32_t id;
    const char* gui;
    // The 1 after the name keeps the declared name apart from the function it calls, so one text
    // can hold both.
    const char* batchWithResult;
    // The letters a, b, c follow argument order and must match those in batchWithResult, because a
    // wrapper passes its own parameters on by these names.
    const char* batchCall;
  } cases[] = {
      {2010, "\tsignal RemoveDC(signal)     { single channel},{ single channel | channel}\n",
       "signal RemoveDC1(signal a)\n", "RemoveDC(a)\n"},
      {3001, "\tsignal CrossCorr(signal[2] , int)     { single channel},{ single channel, single channel}\n",
       "signal CrossCorr1(signal a[2] , int b)\n", "CrossCorr(a, b)\n"},
      {1600, "\tvoid TestMean(signal, option, float, float&, float&)     { single channel}\n",
       "void TestMean1(signal a, string b, float c, float d, float e)\n", "TestMean(a, b, c, d, e)\n"},
      {120010, "\tfloat GetValue(signal, int)     { single channel | ibi}\n", "float GetValue1(signal a, int b)\n",
       "GetValue(a, b)\n"},
      {1009, "\tsignal Merge(signal[] )     { single channel},{ single channel}\n", "signal Merge1(signal a)\n",
       "Merge(a)\n"},
      {1019, "\tvoid Nothing()\n", "void Nothing1()\n", "Nothing()\n"},
      {1000, "", "", ""},
      {4711, "", "", ""},
  };
  // The last two rows expect empty text in all three forms: an id without a declaration is not
  // reported through the text.
  for (const auto& c : cases) {
    EXPECT_EQ(GetDeclaration(store, c.id, true, CTovRunMode::Interactive), c.gui) << c.id;
    EXPECT_EQ(GetDeclaration(store, c.id, true, CTovRunMode::Batch), c.batchWithResult) << c.id;
    EXPECT_EQ(GetDeclaration(store, c.id, false, CTovRunMode::Hidden), c.batchCall) << c.id;
  }
  // While the menu strings file is written: no annotation, no line feed.
  store.DeclarationStyle = 2;
  EXPECT_EQ(GetDeclaration(store, 2010, true, CTovRunMode::Interactive), "\tsignal RemoveDC(signal)");
}

TEST_F(CatalogSignature, SignatureLayout) {
  int16_t count = 0;
  CTovSignature sig;
  ASSERT_EQ(GetSignature(store, 1600, &count, &sig), 1600);
  // The count leaves out the result, which sits in entry 0; arguments run from 1 to count, here 1
  // to 5.
  ASSERT_EQ(count, 5);
  EXPECT_EQ(sig[0].ArgCount, 0);
  EXPECT_EQ(sig[1].ArgCount, 1);
  EXPECT_EQ(sig[1].ArgType[0], static_cast<uint32_t>(LY_SIGNAL));
  // An option has the string type here, which is why the batch text above declares it as string b.
  EXPECT_EQ(sig[2].ArgType[0], static_cast<uint32_t>(LY_STRING));
  EXPECT_EQ(sig[2].OptionMark, 3);
  EXPECT_EQ(sig[3].ArgType[0], static_cast<uint32_t>(LY_FLOAT));
  EXPECT_EQ(sig[3].ArgType[1], 0u);
  EXPECT_EQ(sig[4].ByRef, 1);
  EXPECT_EQ(sig[5].ByRef, 1);
  ASSERT_EQ(GetSignature(store, 1009, &count, &sig), 1009);
  // -1 stands for a variable number of signals, written signal[]; the type is then repeated in
  // later entries, checked here at index 14.
  EXPECT_EQ(sig[1].ArgCount, -1);
  EXPECT_EQ(sig[1].ArgType[14], static_cast<uint32_t>(LY_SIGNAL));
  // Without a signature to fill, the name alone decides; asking for one makes the same function
  // fail, as it has no macro form.
  EXPECT_EQ(FindIdAndSignature(store, "CutOut", &count, nullptr), 1000);
  EXPECT_EQ(FindIdAndSignature(store, "CutOut", &count, &sig), -1);
  EXPECT_EQ(FindIdAndSignature(store, "Unknown", &count, nullptr), -1);
}

TEST(CatalogNames, TypeAndKindNames) {
  EXPECT_EQ(GetTypeName(272), "int");
  EXPECT_EQ(GetTypeName(276), "bool");
  EXPECT_EQ(GetTypeName(274), "");
  // Five bits are set but three names come out, so bits and names do not pair one to one. The
  // leading space is the one seen after each brace in the declarations.
  EXPECT_EQ(GetKindNames(0x6000181), " single channel | channel | complex");
  EXPECT_EQ(GetKindNames(96), " delay plot");
  EXPECT_EQ(GetKindNames(16), "");
  EXPECT_EQ(GetKindNames(2 | 1024), " cwt | grid");
}
