/*
 * Registers a fixed table of functions in the store handed to it. One loop turns each row into a
 * registration call and, once the store accepts it, into the setter calls for gap policy,
 * parameters and signal types. Those setters address the function by its ID, so registration has
 * to come first.
 */
#include "catalog/catalog_macro_io.h"

#include "catalog/func_store.h"

namespace {

// Sets the eleven lowest kind bits; narrower masks in the table, such as 0x181, are subsets of it.
constexpr uint32_t kAnyKind = 0x7ff;
// Carries the flag that sends a row down the value-output path of the loop.
constexpr uint32_t kFloatValue = KIND_VALUE_OUTPUT | MacroType::Float;

// One row of the table. A signal count of 0 means the loop sets no kind for that side, while -1
// counts as present and gets its kind on signal 1.
struct Entry {
  int32_t id;
  const char* name;
  int16_t in;
  uint32_t inKind;
  int16_t out;
  uint32_t outKind;  // a value output when it carries KIND_VALUE_OUTPUT
  const char* title;  // null: no parameter dialog
  struct Param {
    int32_t type;
    const char* label;
  } params[2];
  // Must equal the number of filled params and stay within 0 to 2, because the loop trusts it as
  // its bound.
  int paramCount;
  // Only the value functions read samples; the others pass signals on or
  // change attributes.
  GapPolicy gaps = GapPolicy::Ignore;
};

// In the order of registration.
const Entry kEntries[] = {
    {120000, "Grapher", -1, kAnyKind, 0, 0, "Grapher options", {{TYPE_TEXT, "Options"}}, 1},
    {120001, "GrapherMix", -1, kAnyKind, 0, 0, "Grapher options", {{TYPE_TEXT, "Options"}}, 1},
    {120002, "GrapherScroll", -1, 0x181, 0, 0, "Grapher options", {{TYPE_TEXT, "Options"}}, 1},
    {120006, "OutString", 0, 0, 0, 0, "Output", {{TYPE_TEXT, "Output value"}}, 1},
    {120009, "OutError", 0, 0, 0, 0, "OutError", {{TYPE_TEXT, "Output value"}}, 1},
    {120004, "Save", 1, kAnyKind, 0, 0, "Save signal", {{TYPE_OUTPUT_FILE, "Filename"}}, 1},
    {120005, "Load", 0, 0, 1, kAnyKind, "Load signal", {{TYPE_INPUT_FILE, "Filename"}}, 1},
    {120007, "GetSignals", 0, 0, -1, kAnyKind, nullptr, {}, 0},
    {120003, "PutSignals", -1, kAnyKind, 0, 0, nullptr, {}, 0},
    {120010, "GetValue", 1, 0x201, 0, kFloatValue, "Get value of signal", {{TYPE_INTEGER, "Index"}}, 1},
    {120011, "GetChannelValue", 1, 0x181, 0, kFloatValue, "Get value of signal",
     {{TYPE_INTEGER, "Index"}, {TYPE_INTEGER, "Index"}}, 2},
    {120012, "SetShift", 1, kAnyKind, 1, kAnyKind, "Change the shift value", {{TYPE_REAL, "Shift"}}, 1},
    {120013, "SetScale", 1, kAnyKind, 1, kAnyKind, "Change the scale value", {{TYPE_REAL, "Scale on X"}}, 1},
    {120014, "SetTitle", 1, kAnyKind, 0, 0, "Change the title", {{TYPE_TEXT, "Title"}}, 1},
    {120008, "GetMCSignal", -1, 0x81, 1, 0x81, nullptr, {}, 0},
    {120015, "SetUnitX", 1, kAnyKind, 0, 0, "Change the X axis unit", {{TYPE_TEXT, "Unit X"}}, 1},
    {120016, "SetUnitY", 1, kAnyKind, 0, 0, "Change the Y axis unit", {{TYPE_TEXT, "Unit Y"}}, 1},
    {120017, "SetValue", 1, 0x201, 1, 1, "Change a signal value", {{TYPE_INTEGER, "Index"}, {TYPE_REAL, "Value"}}, 2},
    {120018, "Mean", 1, 1, 0, kFloatValue, nullptr, {}, 0, GapPolicy::LeaveOut},
    {120019, "StdDev", 1, 1, 0, kFloatValue, nullptr, {}, 0, GapPolicy::LeaveOut},
    {120020, "Integral", 1, 1, 0, kFloatValue, nullptr, {}, 0, GapPolicy::LeaveOut},
    {120021, "AbsIntegral", 1, 1, 0, kFloatValue, nullptr, {}, 0, GapPolicy::LeaveOut},
};

}  // namespace

void BuildMacroInpOut(CTovFuncStore* store) {
  for (const Entry& e : kEntries) {
    // A value output is added by its kind setter, not counted at registration.
    const bool value = (e.outKind & KIND_VALUE_OUTPUT) != 0;
    const int16_t outs = value ? 0 : e.out;
    const bool ok = e.title ? store->AddFunctionWithDialog(e.in, outs, e.id, e.name, nullptr, nullptr, e.title,
                                                           e.paramCount)
                            : store->AddFunction(e.in, outs, e.id, e.name);
    // A refused function has no record to configure, so its setters are skipped and the next row
    // is tried.
    if (!ok) continue;
    store->SetGapPolicy(e.id, e.gaps);
    // Parameters are added in row order, so SetValue gets Index first and Value second.
    for (int p = 0; p < e.paramCount; ++p) store->AddParameter(e.id, e.params[p].type, e.params[p].label, nullptr);
    if (e.in != 0) store->SetSignalTypIn(e.id, 1, e.inKind);
    // The flag is tested before the count: GetValue has out 0 and would otherwise never get its
    // output kind.
    if (value)
      store->SetSignalTypOut(e.id, 1, e.outKind);
    else if (e.out != 0)
      store->SetSignalTypOut(e.id, 1, e.outKind);
  }
  // Limits GetValue's Index to 0 and above; it follows the loop because the function and its
  // parameter must be registered by then.
  store->SetRange(120010, 1, 0, 1e30, 111);
}
