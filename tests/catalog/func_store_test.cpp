/*
 * Exercises the function store through registration, lookup, run control and option handling. Each
 * test fills a store of its own and creates a RecordingBridge, which collects the texts the store
 * writes, so results can be checked together with messages. The order of registration matters
 * throughout: calls ending in Cur act on the function registered last, and after a refused
 * registration they find no function at all. Function IDs select the records, while parameter and
 * signal indices passed to the calls count from 1 and the arrays inside a record count from 0.
 */
#include "catalog/func_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "recording_bridge.h"

namespace {

// One row of the refusal table. The call must return false on a freshly prepared store and write
// exactly the given text. A std::function is used so that rows may capture data or take several
// steps.
struct RefusalCase {
  const char* what;
  // Only the returned result is tested. Earlier calls inside a row merely bring the store into the
  // state in which the last one is refused.
  std::function<bool(CTovFuncStore&)> call;
  std::string error;  // the whole Error-window text the refusal writes
};

// A store with one function of two parameters (ID 2001) and one without (ID 2000).
void Prepare(CTovFuncStore& s) {
  // Function 2000 has no parameters, which the rows that add or copy a parameter into it depend
  // on. A failing ASSERT here only leaves Prepare; the calling test goes on.
  ASSERT_TRUE(s.AddFunction(1, 1, 2000, "Plain", "&Plain", " plain"));
  // Two parameters are announced but only one is added below. Index 2 therefore stays without a
  // type, which the untyped range row needs, and one slot is left for the row that overfills the
  // function.
  ASSERT_TRUE(s.AddFunctionWithDialog(1, 1, 2001, "Dialog", "&Dialog", " dialog", "Title", 2));
  // This goes to 2001 because it was registered last. With the two registrations swapped it would
  // address 2000, which takes no parameters.
  ASSERT_TRUE(s.AddParameterCur(TYPE_BOOLEAN, "Flag", "1"));
}

// The comparison covers the whole recorded text, so a refusal that writes a second message fails
// as well. The can't-find text also answers some calls on the existing ID 2001: a negative range
// rule, return type 277 and a sixth return type.
TEST(FuncStoreRegistration, RefusesEveryInvalidRecordWithItsMessage) {
  // Shared by the value and default rows, where 254 characters are refused. The lambdas capture a
  // copy, so the pointer from c_str() is valid during the call.
  const std::string longText(254, 'x');
  // Several rows sit next to a value that another test accepts: ID 99 against 100, or -1 inputs at
  // 0x20000 against -1 inputs at 3000. The non-ASCII row expects the two bytes C3 A9 to be
  // reported together as one character, not as a single byte.
  const std::vector<RefusalCase> cases = {
      {"null name", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 3000, nullptr); }, "Missing function name!"},
      {"lower-case start", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 3000, "abc"); },
       "Function name (abc) error. Does not begin with a capital letter!"},
      {"empty name", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 3000, ""); },
       "Function name () error. Does not begin with a capital letter!"},
      {"bad character", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 3000, "A-b"); },
       "Function name (A-b) error. Use only a-z;A-z;0-9;_(-) is not allowed!"},
      {"non-ASCII letter", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 3000, "A\xC3\xA9"); },
       "Function name (A\xC3\xA9) error. Use only a-z;A-z;0-9;_(\xC3\xA9) is not allowed!"},
      {"33 characters", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 3000, "Abcdefghijabcdefghijabcdefghijabc"); },
       "The function name (Abcdefghijabcdefghijabcdefghijabc) is too long!"},
      {"duplicate name", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 3000, "Plain"); },
       "The name (Plain) is already used for another function!"},
      {"duplicate ID", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 2000, "Other"); },
       "This ID=2000 is used by function Plain!"},
      {"ID 99", [](CTovFuncStore& s) { return s.AddFunction(0, 0, 99, "Other"); }, "Wrong ID for function (Other)!\n"},
      {"16 inputs", [](CTovFuncStore& s) { return s.AddFunction(16, 0, 3000, "Other"); },
       "Input signals not correct for function (Other)!"},
      {"variable inputs at 0x20000", [](CTovFuncStore& s) { return s.AddFunction(-1, 0, 0x20000, "Other"); },
       "Input signals not correct for function (Other)!"},
      {"variable outputs outside the I/O range", [](CTovFuncStore& s) { return s.AddFunction(0, -1, 3000, "Other"); },
       "Output signals not correct for function (Other)!"},
      {"missing dialog title",
       [](CTovFuncStore& s) { return s.AddFunctionWithDialog(0, 0, 3000, "Other", "", "", nullptr, 1); },
       "Missing dialog title for function (Other)!"},
      {"15 parameters",
       [](CTovFuncStore& s) { return s.AddFunctionWithDialog(0, 0, 3000, "Other", "", "", "T", 15); },
       "Incorrect number of parameters in function (Other)!"},
      {"parameter of unknown ID", [](CTovFuncStore& s) { return s.AddParameter(7777, TYPE_REAL, "x", nullptr); },
       "(AddParameter) Can't find function with ID=7777 !"},
      {"parameter of function without any", [](CTovFuncStore& s) { return s.AddParameter(2000, TYPE_REAL, "x", nullptr); },
       "No parameter for function (Plain)!"},
      {"too many parameters",
       [](CTovFuncStore& s) {
         // Takes the last free slot of 2001, so that the next call finds both parameters used.
         s.AddParameter(2001, TYPE_REAL, "y", nullptr);
         return s.AddParameter(2001, TYPE_REAL, "z", nullptr);
       },
       "Too many parameters for function (Dialog)!"},
      {"option without texts", [](CTovFuncStore& s) { return s.AddParameter(2001, TYPE_OPTION, "o", "0", 2); },
       "TYPE_OPTION incorrect in function (Dialog)!"},
      {"16 options",
       [](CTovFuncStore& s) {
         // Sixteen texts are supplied to match the count of 16. The refusal is thus about the
         // number of options, not about missing texts as in the row before.
         return s.AddParameter(2001, TYPE_OPTION, "o", "0", 16, std::vector<const char*>(16, "a"));
       },
       "TYPE_OPTION incorrect in function (Dialog)!"},
      {"type 7", [](CTovFuncStore& s) { return s.AddParameter(2001, 7, "o", "0"); },
       "Incorrect parameter TYPE for function (Dialog)!"},
      {"value of 254 characters",
       [longText](CTovFuncStore& s) { return s.AddParameter(2001, TYPE_TEXT, "t", longText.c_str()); },
       "Value string too long in function (Dialog)!"},
      {"range of unknown ID", [](CTovFuncStore& s) { return s.SetRange(7777, 1, 0, 1, 0); },
       "(SetRange) Can't find function with ID=7777 !"},
      {"range rule below 0", [](CTovFuncStore& s) { return s.SetRange(2001, 1, 0, 1, -1); },
       "(SetRange) Can't find function with ID=2001 !"},
      {"range index 3", [](CTovFuncStore& s) { return s.SetRange(2001, 3, 0, 1, 0); },
       "Index out of range in function (Dialog)!"},
      {"range index 0", [](CTovFuncStore& s) { return s.SetRange(2001, 0, 0, 1, 0); },
       "Index out of range in function (Dialog)!"},
      {"range of untyped parameter", [](CTovFuncStore& s) { return s.SetRange(2001, 2, 0, 1, 0); },
       "No TYPE set for this parameter of function (Dialog)!"},
      {"range of boolean", [](CTovFuncStore& s) { return s.SetRange(2001, 1, 0, 1, 0); },
       "No RANGE set for this parameter by function (Dialog)!"},
      {"default without text", [](CTovFuncStore& s) { return s.SetDefault(2001, 1, nullptr, 0); },
       "Missing default value string for function (Dialog)!"},
      {"default of unknown ID", [](CTovFuncStore& s) { return s.SetDefault(7777, 1, "1", 0); },
       "(SetDefault) Can't find function with ID=7777 !"},
      {"default too long", [longText](CTovFuncStore& s) { return s.SetDefault(2001, 1, longText.c_str(), 0); },
       "Value string too long in function (Dialog)!"},
      {"dimension index beyond the inputs", [](CTovFuncStore& s) { return s.SetSignalDimensionIn(2001, 2, 3); },
       "(SetSignalDimension) Index out of range!"},
      {"dimension of unknown ID", [](CTovFuncStore& s) { return s.SetSignalDimensionOut(7777, 1, 3); },
       "(SetSignalDimension) Can't find function with ID=7777 !"},
      {"kind index 16", [](CTovFuncStore& s) { return s.SetSignalTypIn(2001, 16, 1); }, "(SetSignalTyp) Index out of range!"},
      {"kind of unknown ID", [](CTovFuncStore& s) { return s.SetSignalTypOut(7777, 1, 1); },
       "(SetSignalTyp) Can't find function with ID=7777 !"},
      {"return type 277", [](CTovFuncStore& s) { return s.AddReturnType(2001, MacroType::Signal); },
       "(SetSignalTyp) Can't find function with ID=2001 !"},
      {"sixth return type",
       [](CTovFuncStore& s) {
         // Five return types are accepted without a message; otherwise the exact text comparison
         // would fail. The sixth is the one refused.
         for (int i = 0; i < 5; ++i) s.AddReturnType(2001, MacroType::Float);
         return s.AddReturnType(2001, MacroType::Float);
       },
       "(SetSignalTyp) Can't find function with ID=2001 !"},
      {"copy from unknown ID", [](CTovFuncStore& s) { return s.CopyParameter(2001, 7777, 1); },
       "(CopyParameter) Can't find function with ID=7777 !"},
      {"copy index 3", [](CTovFuncStore& s) { return s.CopyParameter(2001, 2001, 3); },
       "Index out of range in function (Dialog)!"},
      {"copy into function without parameters", [](CTovFuncStore& s) { return s.CopyParameter(2000, 2001, 1); },
       "Too many parameters for function (Plain)!"},
  };
  for (const auto& c : cases) {
    // A new store for each row keeps parameters or return types added by one case from changing
    // the outcome of the next.
    CTovFuncStore store;
    Prepare(store);
    // Created after Prepare, so the text compared below belongs to the case alone.
    RecordingBridge bridge;
    EXPECT_FALSE(c.call(store)) << c.what;
    EXPECT_EQ(bridge.errors(), c.error) << c.what;
  }
}

// A refused registration must not leave the previous function current. Otherwise the parameter
// calls that follow it in a registration sequence would silently change the wrong record.
TEST(FuncStoreRegistration, RefusedFunctionLeavesNoRecordAndCurCallsFindNothing) {
  CTovFuncStore store;
  Prepare(store);
  RecordingBridge bridge;
  // Name, ID and title are acceptable here; the parameter count of 0 is what a dialog function may
  // not have.
  EXPECT_FALSE(store.AddFunctionWithDialog(0, 0, 3000, "Other", "", "", "T", 0));
  EXPECT_EQ(store.Find(3000), nullptr);
  // The current ID goes to -1 instead of staying at 2001, the last function registered with
  // success.
  EXPECT_EQ(store.CurrentId(), -1);
  // The previous function (2001) must not receive the parameter.
  EXPECT_FALSE(store.AddParameterCur(TYPE_REAL, "x", "1"));
  // Params[1] is the free second slot of 2001, exactly where the parameter would land if 2001 were
  // still current.
  EXPECT_EQ(store.Find(2001)->Params[1].ParamType, TYPE_UNSET);
  // A substring search is used because the bridge also holds the message of the refused
  // registration above.
  EXPECT_NE(bridge.errors().find("(AddParameter) Can't find function with ID=-1 !"), std::string::npos);
}

// Registers valid functions and reads the stored records back. Later calls refine what earlier
// ones stored, so the expectations describe the state after the whole sequence.
TEST(FuncStoreRegistration, FillsRecordsAsRegistered) {
  RecordingBridge bridge;
  CTovFuncStore store;
  EXPECT_TRUE(store.AddFunction(0, 0, 100, "Abc_1"));
  // A count of -1 means any number of signals. Inputs may be variable at this ID, while the
  // refusal table shows variable outputs refused at 3000.
  EXPECT_TRUE(store.AddFunction(-1, 0, 3000, "Var"));
  // Variable outputs are accepted for 120000 and, below, for 1017.
  EXPECT_TRUE(store.AddFunction(0, -1, 120000, "Io"));
  EXPECT_TRUE(store.AddFunction(0, -1, 1017, "Split"));
  ASSERT_TRUE(store.AddFunctionWithDialog(2, 1, 4000, "Two", "&Two", " two", "Two title", 3));
  // A null value is allowed at registration and is stored as absent, which the record check below
  // tells apart from an empty text.
  EXPECT_TRUE(store.AddParameterCur(TYPE_REAL, "Low", nullptr));
  EXPECT_TRUE(store.AddParameterCur(TYPE_OPTION, "Kind", "1", 2, {"A", "B"}));
  EXPECT_TRUE(store.AddParameterCur(TYPE_INTEGER, "Count", "5"));
  // The arguments are first index, two limits, rule and second index. Indices 1 and 3 address
  // Params[0] and Params[2]; the limits 5 and 1 arrive in the wrong order and are stored as Min 1
  // and Max 5.
  EXPECT_TRUE(store.SetRangeCur(1, 5, 1, 104, 3));
  EXPECT_TRUE(store.SetDefaultCur(2, "0", 0));
  EXPECT_TRUE(store.SetSignalTypIn(4000, 2, 0x4000081));
  // Index 2 is one past the single output that 4000 was registered with. Setting a value output
  // there raises OutCount from 1 to 2.
  EXPECT_TRUE(store.SetSignalTypOut(4000, 2, KIND_VALUE_OUTPUT | MacroType::Float));
  // Function 3000 takes any number of inputs, so a mask given for index 3 is expected in all its
  // input slots, not just the third.
  EXPECT_TRUE(store.SetSignalTypIn(3000, 3, 385));
  EXPECT_TRUE(store.AddReturnType(4000, MacroType::Int));
  // None of the accepted calls above may write an error, including the one whose limits had to be
  // swapped.
  EXPECT_EQ(bridge.errors(), "");

  const CTovFuncRecord* r = store.Find(4000);
  // Stops the test before the record is dereferenced.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Name, "Two");
  EXPECT_EQ(r->DialogTitle, "Two title");
  EXPECT_FALSE(r->Params[0].Value.has_value());  // absent, not empty
  EXPECT_EQ(*r->Params[1].Value, "1");
  EXPECT_EQ(r->Params[1].OptionCount, 2);
  EXPECT_EQ(r->Params[1].Options[1], "B");
  EXPECT_EQ(r->Params[0].Min, 1);  // swapped
  EXPECT_EQ(r->Params[0].Max, 5);
  EXPECT_EQ(r->Params[2].RangeRule, 104);  // the second index got the same range
  EXPECT_EQ(r->Params[1].Default, "0");
  EXPECT_EQ(r->Params[1].DefaultRule, 0);
  // Only input 2 was given a mask, so input 1 keeps the initial mask of 1.
  EXPECT_EQ(r->InKind[0], 1u);
  EXPECT_EQ(r->InKind[1], 0x4000081u);
  EXPECT_EQ(r->OutCount, 2);  // the value output counts
  EXPECT_EQ(r->OutKind[1], KIND_VALUE_OUTPUT | MacroType::Float);
  ASSERT_NE(r->ValueOutputs, nullptr);
  EXPECT_EQ(r->ValueOutputs->Count, 1);
  for (uint32_t k : store.Find(3000)->InKind) EXPECT_EQ(k, 385u);

  // Copying takes every attribute of the source parameter.
  ASSERT_TRUE(store.AddFunctionWithDialog(1, 1, 4001, "Copy", "", "", "T", 1));
  // The source index counts from 1, so this copies Params[0] of 4000 into the first free slot of
  // 4001, the current function.
  EXPECT_TRUE(store.CopyParameterCur(4000, 1));
  const CTovParamRecord& c = store.Find(4001)->Params[0];
  EXPECT_EQ(c.Label, "Low");
  // Rule and limit were set by SetRangeCur after the source parameter had been added. Finding them
  // here shows that the copy takes the present state of the source, not just its registration
  // arguments.
  EXPECT_EQ(c.RangeRule, 104);
  EXPECT_EQ(c.Max, 5);

  // A fresh record as constructed.
  CTovFuncRecord fresh;
  // The same -1 that CurrentId returns when no function is current.
  EXPECT_EQ(fresh.Id, -1);
  // Index 14 is the last signal slot; checking it shows that the initial values reach the end of
  // the arrays.
  EXPECT_EQ(fresh.InDim[14], 1);
  EXPECT_EQ(fresh.OutKind[14], 1u);
  EXPECT_EQ(fresh.ValueOutputs, nullptr);
}

TEST(FuncStoreLookup, FindsByIdAndNameInBucketOrder) {
  RecordingBridge bridge;
  CTovFuncStore store;
  // 2003 is registered between 2010 and 2020 so that bucket order differs from registration order.
  // The name comes from a temporary string that dies after each call, so the store must keep its
  // own copy for the lookups below.
  for (int id : {2000, 2010, 2003, 2020}) store.AddFunction(0, 0, id, ("F" + std::to_string(id)).c_str());
  EXPECT_EQ(store.FindIdByName("F2010"), 2010);
  // Names are matched with regard to case.
  EXPECT_EQ(store.FindIdByName("f2010"), -1);
  // In C++ -5 % 10 is -5, so a negative ID must be turned away before its last digit could serve
  // as a bucket index.
  EXPECT_EQ(store.Find(-5), nullptr);
  // An unknown ID gives an empty name, not an error.
  EXPECT_EQ(store.GetName(9999), "");
  std::vector<int32_t> order;
  for (const CTovFuncRecord* r : store.Records()) order.push_back(r->Id);
  // Bucket 0 newest first, then bucket 3.
  EXPECT_EQ(order, (std::vector<int32_t>{2020, 2010, 2000, 2003}));
}

// Two functions share one exclusion group, a third has another group and a fourth has none. The
// test follows the run counts as starts are allowed, refused and ended.
TEST(FuncStoreRuns, ExclusiveRunsAndGroupsAreRefused) {
  RecordingBridge bridge;
  CTovFuncStore store;
  constexpr auto kExclusive = CTovFuncRunMode::Exclusive;
  store.AddFunction(1, 1, 6009, "Svd");
  EXPECT_TRUE(store.SetRunPolicyCur(kExclusive, CTovExclusionGroup::NoiseReduction));
  store.AddFunction(1, 1, 6008, "Lazy");
  EXPECT_TRUE(store.SetRunPolicyCur(kExclusive, CTovExclusionGroup::NoiseReduction));
  store.AddFunction(1, 1, 5001, "Dwt");
  EXPECT_TRUE(store.SetRunPolicy(5001, kExclusive, CTovExclusionGroup::CurrentWavelet));
  store.AddFunction(0, 0, 1016, "BasicOptions");
  EXPECT_TRUE(store.SetRunPolicyCur(CTovFuncRunMode::GuiThread));
  store.AddFunction(1, 1, 2000, "Add");
  EXPECT_EQ(store.Find(6008)->RunMode, kExclusive);
  EXPECT_EQ(store.Find(1016)->RunMode, CTovFuncRunMode::GuiThread);
  // A function registered without a policy call runs on the function thread and belongs to no
  // group.
  EXPECT_EQ(store.Find(2000)->RunMode, CTovFuncRunMode::FunctionThread);
  EXPECT_EQ(store.Find(2000)->ExclusionGroup, CTovExclusionGroup::None);

  // With true as second argument the start is checked against running functions first, and the
  // count is raised only if it is allowed.
  EXPECT_TRUE(store.BeginRun(6009, true));
  EXPECT_FALSE(store.BeginRun(6009, true));
  // CheckThreadStart asks without raising a count. Lazy is idle itself but shares its group with
  // Svd, and the message names the function that is running, not the one that was asked for.
  EXPECT_FALSE(store.CheckThreadStart(6008));
  EXPECT_EQ(bridge.texts(MessageKind::Error),
            (std::vector<std::string>{"Thread error, can't start this Svd function.",
                                      "Thread error, can't start this Svd function."}));
  // The refused second start left the count at 1, so the single EndRun below is enough to free the
  // group.
  EXPECT_EQ(store.GetRunCount(6009), 1);
  EXPECT_TRUE(store.CheckThreadStart(5001));  // another group
  store.EndRun(6009);
  EXPECT_TRUE(store.CheckThreadStart(6008));
  EXPECT_FALSE(store.CheckThreadStart(7777));

  // Runs without the check only count.
  EXPECT_TRUE(store.BeginRun(2000, false));
  EXPECT_TRUE(store.BeginRun(2000, false));
  EXPECT_EQ(store.GetRunCount(2000), 2);
  store.EndRun(2000);
  store.EndRun(2000);
  // One EndRun more than there were starts. The count has to stop at 0, because a negative count
  // would hide the next run.
  store.EndRun(2000);
  EXPECT_EQ(store.GetRunCount(2000), 0);
}

TEST(FuncStoreRuns, RunPolicyRefusals) {
  RecordingBridge bridge;
  CTovFuncStore store;
  store.AddFunction(1, 1, 5001, "Dwt");
  // Both combinations name a group without an exclusive run, once for each of the other two run
  // modes.
  const struct {
    CTovFuncRunMode mode;
    CTovExclusionGroup group;
  } unchecked[] = {{CTovFuncRunMode::FunctionThread, CTovExclusionGroup::CurrentWavelet},
                   {CTovFuncRunMode::GuiThread, CTovExclusionGroup::NoiseReduction}};
  for (const auto& c : unchecked) {
    // A group is kept only by checked starts: without an exclusive run it would never hold.
    EXPECT_FALSE(store.SetRunPolicyCur(c.mode, c.group));
    // A refusal changes nothing: the GuiThread mode of the second row must not be stored although
    // only its group is at odds with it.
    EXPECT_EQ(store.Find(5001)->RunMode, CTovFuncRunMode::FunctionThread);
    EXPECT_EQ(store.Find(5001)->ExclusionGroup, CTovExclusionGroup::None);
  }
  // ID 5002 is never registered. The three calls are told apart by the call name at the start of
  // their messages.
  EXPECT_FALSE(store.SetRunPolicy(5002, CTovFuncRunMode::Exclusive));
  EXPECT_FALSE(store.SetNoMacroForm(5002));
  EXPECT_FALSE(store.SetGapPolicy(5002, GapPolicy::Keep));
  EXPECT_TRUE(store.Find(5001)->MacroForm);
  EXPECT_EQ(store.Find(5001)->Gaps, GapPolicy::Refuse);  // unless registered otherwise
  // The failed calls for 5002 did not alter the current function, so this still reaches 5001.
  EXPECT_TRUE(store.SetNoMacroFormCur());
  EXPECT_TRUE(store.SetGapPolicyCur(GapPolicy::LeaveOut));
  EXPECT_FALSE(store.Find(5001)->MacroForm);
  EXPECT_EQ(store.Find(5001)->Gaps, GapPolicy::LeaveOut);
  // A refused registration leaves no current function for the policy calls.
  EXPECT_FALSE(store.AddFunction(1, 1, 5001, "Again"));
  // With no current function the call looks for ID -1, which is the number shown in the last
  // expected message.
  EXPECT_FALSE(store.SetRunPolicyCur(CTovFuncRunMode::GuiThread));
  // Messages are compared in call order. The first two come from the two rows of the loop.
  EXPECT_EQ(bridge.texts(MessageKind::Error),
            (std::vector<std::string>{"An exclusion group needs an exclusive run in function (Dwt)!",
                                      "An exclusion group needs an exclusive run in function (Dwt)!",
                                      "(SetRunPolicy) Can't find function with ID=5002 !",
                                      "(SetNoMacroForm) Can't find function with ID=5002 !",
                                      "(SetGapPolicy) Can't find function with ID=5002 !",
                                      "This ID=5001 is used by function Dwt!",
                                      "(SetRunPolicy) Can't find function with ID=-1 !"}));
}

// Starts two members of one group from two threads. Exactly one may succeed in each round, and it
// does not matter which.
TEST(FuncStoreRuns, CheckAndRaiseIsOneStepAcrossThreads) {
  RecordingBridge bridge;
  CTovFuncStore store;
  for (int32_t id : {5001, 5003}) {
    store.AddFunction(1, 1, id, id == 5001 ? "Dwt" : "Cwt");
    store.SetRunPolicyCur(CTovFuncRunMode::Exclusive, CTovExclusionGroup::CurrentWavelet);
  }
  // An overlap between check and count depends on thread timing, so the attempt is repeated. A
  // pass makes such an overlap unlikely but cannot rule it out.
  for (int round = 0; round < 200; ++round) {
    // Both threads add their result, true as 1 and false as 0, hence the atomic counter.
    std::atomic<int> started{0};
    std::thread a([&] { started += store.BeginRun(5001, true); });
    std::thread b([&] { started += store.BeginRun(5003, true); });
    a.join();
    b.join();
    // If the check and the raising of the count were separate steps, both threads could find the
    // group idle and the sum would be 2. The assertion follows both joins, because leaving the
    // round with an unjoined thread would terminate the program.
    ASSERT_EQ(started.load(), 1) << "two members of one group ran at once";
    // Both are ended without asking which one ran. For the refused function the count is already 0
    // and stays there, so the next round starts with an idle group.
    store.EndRun(5001);
    store.EndRun(5003);
  }
}

// The options live as parameter texts of functions 4200 and 1016. The test reads them into the
// struct, writes new ones back and reads them again.
TEST(FuncStoreOptions, StartupTextsAndWriteBack) {
  RecordingBridge bridge;
  CTovFuncStore store;
  CTovFuncOptions o;
  store.GetOptions(&o);  // neither options function: untouched
  EXPECT_EQ(o, CTovFuncOptions{});
  // Pins the initial numbers, which stay in force as long as neither options function is
  // registered.
  EXPECT_EQ(o, (CTovFuncOptions{8, 0, 1, 1}));

  store.AddFunctionWithDialog(0, 0, 4200, "SpectralOptions", "", "", "General Fourier Options", 2);
  store.AddParameterCur(TYPE_OPTION, "Type of Fast Fourier Transform", "0", 3, {"Mixed Radix", "Cooley-Tukey", "Radix 2"});
  // Option values count from 0, so "8" selects the ninth and last text, Welch.
  store.AddParameterCur(TYPE_OPTION, "Windowing type", "8", 9,
                        {"Bartlett", "Blackman", "Boxcar", "Hamming", "Hanning", "Kaiser", "Parzen", "Potter", "Welch"});
  store.AddFunctionWithDialog(0, 0, 1016, "BasicOptions", "", "", "Basic options", 2);
  store.AddParameterCur(TYPE_OPTION, "interpolation type", "3", 4, {"Linear", "Lagrange", "Resample", "Spline"});
  store.AddParameterCur(TYPE_INTEGER, "interpolation order (Lagrange only)", "5");
  store.GetOptions(&o);
  EXPECT_EQ(o, kStartupFuncOptions);
  // In struct order: 8 from the second parameter of 4200, 0 from its first, then 3 and 5 from the
  // two parameters of 1016. The last two differ from the initial 1 and 1, which shows that the
  // texts were really read.
  EXPECT_EQ(o, (CTovFuncOptions{8, 0, 3, 5}));

  // Four different numbers, so that a mix-up of two fields cannot go unnoticed. The first two
  // fields go to 4200 in reverse: 4 to parameter 2 and 2 to parameter 1.
  store.SetOptions(CTovFuncOptions{4, 2, 0, 7});
  EXPECT_EQ(*store.GetParamValue(4200, 1), "2");
  EXPECT_EQ(*store.GetParamValue(4200, 2), "4");
  EXPECT_EQ(*store.GetParamValue(1016, 1), "0");
  EXPECT_EQ(*store.GetParamValue(1016, 2), "7");
  CTovFuncOptions back;
  // Reading into a new struct proves the round trip from numbers to texts and back.
  store.GetOptions(&back);
  EXPECT_EQ(back, (CTovFuncOptions{4, 2, 0, 7}));
  EXPECT_EQ(bridge.errors(), "");
}

}  // namespace
