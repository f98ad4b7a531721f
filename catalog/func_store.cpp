/*
 * Keeps the records in ten hash buckets chained through Next, while owned_ holds their ownership.
 * Registration goes in order: AddFunction or AddFunctionWithDialog creates a record and makes it
 * current, AddParameter or CopyParameter types its parameter slots from front to back, and ranges,
 * kinds and policies are then set on what exists. The Cur variants only pass current_id_ on to the
 * full operation. At run time run_lock_ guards the run counts and value_lock_ the value texts;
 * neither mutex is recursive, so a method holding one must not call another that takes it.
 */
#include "catalog/func_store.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "numlib/bridge.h"

namespace {

// These two functions serve as storage for the processing options: GetOptions and SetOptions read
// and write the value texts of their parameters 1 and 2.
constexpr int32_t kSpectralOptionsId = 4200;
constexpr int32_t kBasicOptionsId = 1016;

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }
// A null pointer becomes an empty string. Where absent and empty must differ, as for a parameter's
// value, the caller tests the pointer itself.
wxString FromUtf8(const char* s) { return s ? wxString::FromUTF8(s) : wxString(); }

// The attribute lets the compiler check the arguments against the format string: the format is
// argument 1, the values begin at argument 2.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes: the first only measures, the second writes. For a result of "abc" n is 3,
// the buffer gets 4 bytes to hold the terminating zero, and the last resize cuts it back to 3. An
// empty result or a formatting error gives an empty string.
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up its argument list, so it works on a copy and args stays fresh for
  // the second pass.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

// The format must contain exactly one %s, which receives the function's name.
void ReportName(const char* format, const CTovFuncRecord* rec) {
  CTovFuncStore::ReportError(format, Utf8(rec->Name).c_str());
}

bool IsAsciiNameChar(wxUniChar c) {
  if (!c.IsAscii()) return false;
  char a = static_cast<char>(c.GetValue());
  return (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9') || a == '_';
}

// The parameter indices a range or default call acts on: the first, and the
// second one when it is not 0.
std::vector<int32_t> Targets(int32_t index, int32_t secondIndex) {
  // Indices count from 1, so 0 is free to mean that there is no second parameter.
  if (secondIndex == 0) return {index};
  return {index, secondIndex};
}

// The fallback stands only for an absent text. A text that is present but does not begin with a
// number gives 0, and "12abc" gives 12.
int ReadDecimal(const std::optional<wxString>& text, int fallback) {
  if (!text) return fallback;
  int v = 0;
  std::sscanf(Utf8(*text).c_str(), "%d", &v);
  return v;
}

}  // namespace

CTovFuncStore::CTovFuncStore() = default;
CTovFuncStore::~CTovFuncStore() = default;

void CTovFuncStore::ReportError(const char* format, const char* text) {
  if (!text) {
    msg_error(format);
    return;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The format arrives as a parameter, which the compiler cannot check, so its warning is switched
  // off here. Callers must pass a format with one %s.
  msg_error(Format(format, text).c_str());
#pragma GCC diagnostic pop
}

// The ID is a long to match %ld. The format needs a %s after it exactly when text is given.
void CTovFuncStore::ReportErrorId(const char* format, long id, const char* text) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (text)
    msg_error(Format(format, id, text).c_str());
  else
    msg_error(Format(format, id).c_str());
#pragma GCC diagnostic pop
}

// ---------------------------------------------------------------- names

bool CTovFuncStore::CheckName(const char* name) const {
  if (!name) {
    ReportError("Missing function name!");
    return false;
  }
  return CheckName(wxString::FromUTF8(name));
}

// Tests length, first letter, the remaining characters and uniqueness in that order, stopping at
// the first failure. A length of 32 passes and 33 is refused.
bool CTovFuncStore::CheckName(const wxString& name) const {
  const std::string utf8 = Utf8(name);
  if (name.length() > 32) {
    ReportError("The function name (%s) is too long!", utf8.c_str());
    return false;
  }
  // The test for an empty name comes first, so that name[0] is never read from an empty string.
  if (name.empty() || name[0] < 'A' || name[0] > 'Z') {
    ReportError("Function name (%s) error. Does not begin with a capital letter!", utf8.c_str());
    return false;
  }
  for (wxUniChar c : name) {
    if (!IsAsciiNameChar(c)) {
      ReportError("Function name (%s) error. Use only a-z;A-z;0-9;_", utf8.c_str());
      // A second message shows the offending character by itself, since it may be hard to spot in
      // the full name.
      ReportError("(%s) is not allowed!", Utf8(wxString(c)).c_str());
      return false;
    }
  }
  // Unique names let FindByName stop at the first match.
  if (FindByName(name)) {
    ReportError("The name (%s) is already used for another function!", utf8.c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- functions

bool CTovFuncStore::AddFunction(int16_t inCount, int16_t outCount, int32_t id, const char* name,
                                const char* menuLabel, const char* description) {
  current_id_ = -1;
  if (!CheckName(name)) return false;
  // The count -1 is accepted only for IDs below 0x20000; an ID of exactly 0x20000 needs a fixed
  // count from 0 to 15.
  if (!((inCount >= 0 && inCount <= kMaxSignals) || (inCount == -1 && id < 0x20000))) {
    ReportError("Input signals not correct for function (%s)!", name);
    return false;
  }
  const bool variableOutputs = (id >= 120000 && id <= 0x1FFFF) || id == 1017;
  if (!((outCount >= 0 && outCount <= kMaxSignals) || (outCount == -1 && variableOutputs))) {
    ReportError("Output signals not correct for function (%s)!", name);
    return false;
  }
  // The smallest usable ID is 100. This also keeps negative IDs out, which would give a negative
  // bucket index below.
  if (id <= 99) {
    ReportError("Wrong ID for function (%s)!\n", name);
    return false;
  }
  if (const CTovFuncRecord* other = Find(id)) {
    ReportErrorId("This ID=%ld is used by function %s!", id, Utf8(other->Name).c_str());
    return false;
  }
  auto rec = std::make_unique<CTovFuncRecord>();
  rec->InCount = inCount;
  rec->OutCount = outCount;
  rec->Id = id;
  rec->Name = FromUtf8(name);
  rec->MenuLabel = FromUtf8(menuLabel);
  rec->Description = FromUtf8(description);
  // A reference to the bucket head, so assigning to it relinks the bucket itself. ID 4200 goes to
  // bucket 0 and ID 1016 to bucket 6.
  CTovFuncRecord*& head = buckets_[id % kBucketCount];
  rec->Next = head;
  head = rec.get();
  // Moving the unique_ptr moves ownership, not the record, so the bucket pointer stays valid, also
  // when the vector grows later.
  owned_.push_back(std::move(rec));
  current_id_ = id;
  return true;
}

bool CTovFuncStore::AddFunctionWithDialog(int16_t inCount, int16_t outCount, int32_t id, const char* name,
                                          const char* menuLabel, const char* description,
                                          const char* dialogTitle, int32_t paramCount) {
  // Cleared before the checks, so that the Cur calls after a refusal change nothing.
  current_id_ = -1;
  // AddFunction checks the name again, but the messages below already need one that is not null.
  if (!CheckName(name)) return false;
  if (!dialogTitle || !*dialogTitle) {
    ReportError("Missing dialog title for function (%s)!", name);
    return false;
  }
  if (paramCount < 1 || paramCount > kMaxParameters) {
    ReportError("Incorrect number of parameters in function (%s)!", name);
    return false;
  }
  // The title and parameter count were checked before this call, so a refusal at any point leaves
  // no half-described record in the store.
  if (!AddFunction(inCount, outCount, id, name, menuLabel, description)) return false;
  CTovFuncRecord* rec = Find(id);
  rec->DialogTitle = FromUtf8(dialogTitle);
  rec->ParamCount = paramCount;
  // The new slots all have type TYPE_UNSET, the mark by which AddParameter and CopyParameter find
  // the next free one.
  rec->Params.resize(static_cast<size_t>(paramCount));
  return true;
}

// ---------------------------------------------------------------- parameters

bool CTovFuncStore::AddParameter(int32_t id, int32_t type, const char* label, const char* value,
                                 int32_t optionCount, const std::vector<const char*>& options) {
  CTovFuncRecord* rec = Find(id);
  if (!rec) {
    ReportErrorId("(AddParameter) Can't find function with ID=%ld !", id);
    return false;
  }
  if (rec->ParamCount == 0) {
    ReportName("No parameter for function (%s)!", rec);
    return false;
  }
  // Slots are filled from the front, so a typed last slot means that all are taken. With three
  // parameters, the third call fills slot index 2 and a fourth is refused here.
  if (rec->Params.back().ParamType != TYPE_UNSET) {
    ReportName("Too many parameters for function (%s)!", rec);
    return false;
  }
  if (rec->DialogTitle.empty()) {
    ReportName("No dialog box title for function (%s)!", rec);
    return false;
  }
  // The size is compared before the null test walks the first optionCount texts, so the iterator
  // range stays inside the vector. An optionCount of 3 with only two texts is refused.
  if (type == TYPE_OPTION &&
      (options.empty() || optionCount < 1 || optionCount > kMaxOptions ||
       options.size() < static_cast<size_t>(optionCount) ||
       std::any_of(options.begin(), options.begin() + optionCount, [](const char* o) { return !o; }))) {
    ReportName("TYPE_OPTION incorrect in function (%s)!", rec);
    return false;
  }
  // TYPE_UNSET is refused too; storing it would leave the slot looking free.
  if (type < TYPE_INTEGER || type > TYPE_OUTPUT_FILE) {
    ReportName("Incorrect parameter TYPE for function (%s)!", rec);
    return false;
  }
  // The length is counted in UTF-8 bytes, so a character outside ASCII takes more than one of the
  // 253.
  if (value && std::strlen(value) > static_cast<size_t>(kMaxValueText)) {
    ReportName("Value string too long in function (%s)!", rec);
    return false;
  }
  // The search always finds a slot, because the last one was seen to be untyped above.
  auto slot = std::find_if(rec->Params.begin(), rec->Params.end(),
                           [](const CTovParamRecord& p) { return p.ParamType == TYPE_UNSET; });
  slot->ParamType = type;
  slot->Label = FromUtf8(label);
  // With a null pointer Value stays absent, which GetParamValue reports as no value; an empty text
  // would be stored as a value.
  if (value) slot->Value = wxString::FromUTF8(value);
  if (type == TYPE_OPTION) {
    slot->OptionCount = optionCount;
    // Texts beyond optionCount are ignored.
    for (int32_t i = 0; i < optionCount; ++i) slot->Options.push_back(wxString::FromUTF8(options[i]));
  }
  return true;
}

// After a refused AddFunction current_id_ is -1, for which Find returns null, so this call reports
// the ID as -1 and leaves the previous function alone.
bool CTovFuncStore::AddParameterCur(int32_t type, const char* label, const char* value, int32_t optionCount,
                                    const std::vector<const char*>& options) {
  return AddParameter(current_id_, type, label, value, optionCount, options);
}

// Copies the whole parameter record, with type, label, value, options, range and default. The copy
// is independent: a later SetRange or SetParamValue on either function does not reach the other.
bool CTovFuncStore::CopyParameter(int32_t targetId, int32_t sourceId, int32_t sourceIndex) {
  CTovFuncRecord* target = Find(targetId);
  if (!target) {
    ReportErrorId("(CopyParameter) Can't find function with ID=%ld !", targetId);
    return false;
  }
  const CTovFuncRecord* source = Find(sourceId);
  if (!source) {
    ReportErrorId("(CopyParameter) Can't find function with ID=%ld !", sourceId);
    return false;
  }
  if (sourceIndex < 1 || sourceIndex > source->ParamCount) {
    ReportName("Index out of range in function (%s)!", target);
    return false;
  }
  // A target without parameter records counts as full.
  if (target->Params.empty() || target->Params.back().ParamType != TYPE_UNSET) {
    ReportName("Too many parameters for function (%s)!", target);
    return false;
  }
  // The reference stays valid even when source and target are the same function, because the slots
  // are assigned in place and the vector is not resized.
  const CTovParamRecord& from = source->Params[static_cast<size_t>(sourceIndex - 1)];
  if (from.ParamType == TYPE_UNSET) {
    ReportName("Index out of range in function (%s)!", source);
    return false;
  }
  auto slot = std::find_if(target->Params.begin(), target->Params.end(),
                           [](const CTovParamRecord& p) { return p.ParamType == TYPE_UNSET; });
  *slot = from;
  return true;
}

bool CTovFuncStore::CopyParameterCur(int32_t sourceId, int32_t sourceIndex) {
  return CopyParameter(current_id_, sourceId, sourceIndex);
}

bool CTovFuncStore::SetRange(int32_t id, int32_t index, double min, double max, int32_t rule,
                             int32_t secondIndex) {
  CTovFuncRecord* rec = Find(id);
  if (!rec || rule < 0) {
    ReportErrorId("(SetRange) Can't find function with ID=%ld !", id);
    return false;
  }
  // Keeps Min at or below Max: bounds given as 10 and 2 are stored as 2 and 10.
  if (min > max) std::swap(min, max);
  // Each target is checked just before it is written, the first parameter before the second.
  for (int32_t index_ : Targets(index, secondIndex)) {
    if (index_ < 1 || index_ > rec->ParamCount) {
      ReportName("Index out of range in function (%s)!", rec);
      return false;
    }
    CTovParamRecord& p = rec->Params[static_cast<size_t>(index_ - 1)];
    // The type must be known first, so the parameter has to be added or copied before its range is
    // set.
    if (p.ParamType == TYPE_UNSET) {
      ReportName("No TYPE set for this parameter of function (%s)!", rec);
      return false;
    }
    if (p.ParamType != TYPE_INTEGER && p.ParamType != TYPE_REAL) {
      ReportName("No RANGE set for this parameter by function (%s)!", rec);
      return false;
    }
    p.Min = min;
    p.Max = max;
    p.RangeRule = rule;
  }
  return true;
}

bool CTovFuncStore::SetRangeCur(int32_t index, double min, double max, int32_t rule, int32_t secondIndex) {
  return SetRange(current_id_, index, min, max, rule, secondIndex);
}

// Stores the text as given, without testing it against the parameter's type or range, so every
// parameter type can have a default.
bool CTovFuncStore::SetDefault(int32_t id, int32_t index, const char* text, int32_t rule, int32_t secondIndex) {
  CTovFuncRecord* rec = Find(id);
  if (!rec || rule < 0) {
    ReportErrorId("(SetDefault) Can't find function with ID=%ld !", id);
    return false;
  }
  for (int32_t index_ : Targets(index, secondIndex)) {
    if (index_ < 1 || index_ > rec->ParamCount) {
      ReportName("Index out of range in function (%s)!", rec);
      return false;
    }
    if (!text) {
      ReportName("Missing default value string for function (%s)!", rec);
      return false;
    }
    if (std::strlen(text) > static_cast<size_t>(kMaxValueText)) {
      ReportName("Value string too long in function (%s)!", rec);
      return false;
    }
    CTovParamRecord& p = rec->Params[static_cast<size_t>(index_ - 1)];
    p.Default = wxString::FromUTF8(text);
    p.DefaultRule = rule;
  }
  return true;
}

bool CTovFuncStore::SetDefaultCur(int32_t index, const char* text, int32_t rule, int32_t secondIndex) {
  return SetDefault(current_id_, index, text, rule, secondIndex);
}

// ---------------------------------------------------------------- signals

bool CTovFuncStore::SetSignalDimension(int32_t id, int32_t index, int16_t dim, bool input) {
  CTovFuncRecord* rec = Find(id);
  if (!rec) {
    ReportErrorId("(SetSignalDimension) Can't find function with ID=%ld !", id);
    return false;
  }
  // A variable count is -1, below every index, so a function with a variable number of signals has
  // no dimensions set here and keeps the initial 1.
  const int16_t count = input ? rec->InCount : rec->OutCount;
  if (index < 1 || index > kMaxSignals || index > count) {
    ReportError("(SetSignalDimension) Index out of range!");
    return false;
  }
  (input ? rec->InDim : rec->OutDim)[static_cast<size_t>(index - 1)] = dim;
  return true;
}

bool CTovFuncStore::SetSignalDimensionIn(int32_t id, int32_t index, int16_t dim) {
  return SetSignalDimension(id, index, dim, true);
}

bool CTovFuncStore::SetSignalDimensionOut(int32_t id, int32_t index, int16_t dim) {
  return SetSignalDimension(id, index, dim, false);
}

bool CTovFuncStore::SetSignalTypIn(int32_t id, int32_t index, uint32_t mask) {
  CTovFuncRecord* rec = Find(id);
  if (!rec) {
    ReportErrorId("(SetSignalTyp) Can't find function with ID=%ld !", id);
    return false;
  }
  // With a variable input count the index must still lie within 1 to 15, although the mask then
  // goes to all the slots.
  if (index < 1 || index > kMaxSignals || (rec->InCount != -1 && index > rec->InCount)) {
    ReportError("(SetSignalTyp) Index out of range!");
    return false;
  }
  if (rec->InCount == -1)
    rec->InKind.fill(mask);
  else
    rec->InKind[static_cast<size_t>(index - 1)] = mask;
  return true;
}

bool CTovFuncStore::SetSignalTypOut(int32_t id, int32_t index, uint32_t mask) {
  CTovFuncRecord* rec = Find(id);
  if (!rec) {
    ReportErrorId("(SetSignalTyp) Can't find function with ID=%ld !", id);
    return false;
  }
  if (index < 1 || index > kMaxSignals) {
    ReportError("(SetSignalTyp) Index out of range!");
    return false;
  }
  // Tested before the other cases because this path raises the count itself, so the index is not
  // compared with the current OutCount.
  if (mask & KIND_VALUE_OUTPUT) {
    // A value output counts like a signal output; builders pass the next free index.
    if (rec->OutCount >= kMaxSignals) {
      ReportError("(SetSignalTyp) Index out of range!");
      return false;
    }
    // With one output registered and index 2 passed, OutCount becomes 2 and the mask goes to
    // element 1.
    ++rec->OutCount;
    rec->OutKind[static_cast<size_t>(index - 1)] = mask;
    return true;
  }
  // No single output can be addressed when their number varies, so all 15 slots get the mask.
  if (rec->OutCount == -1) {
    rec->OutKind.fill(mask);
    return true;
  }
  if (index > rec->OutCount) {
    ReportError("(SetSignalTyp) Index out of range!");
    return false;
  }
  rec->OutKind[static_cast<size_t>(index - 1)] = mask;
  return true;
}

bool CTovFuncStore::AddReturnType(int32_t id, uint32_t macroType) {
  CTovFuncRecord* rec = Find(id);
  if (!rec || !MacroType::IsValueType(macroType) ||
      (rec->ValueOutputs && rec->ValueOutputs->Count >= kMaxValueOutputs)) {
    ReportErrorId("(SetSignalTyp) Can't find function with ID=%ld !", id);
    return false;
  }
  if (!rec->ValueOutputs) rec->ValueOutputs = std::make_unique<CTovValueOutputs>();
  // The old Count is the index and is then raised: the first type goes to element 0. The test
  // above keeps it below the array size of 5.
  rec->ValueOutputs->Types[static_cast<size_t>(rec->ValueOutputs->Count++)] = macroType;
  return true;
}

bool CTovFuncStore::SetRunPolicy(int32_t id, CTovFuncRunMode mode, CTovExclusionGroup group) {
  CTovFuncRecord* rec = Find(id);
  if (!rec) {
    ReportErrorId("(SetRunPolicy) Can't find function with ID=%ld !", id);
    return false;
  }
  // A start in FunctionThread mode calls BeginRun without the check, so it would pass by the
  // group's exclusion; the combination is therefore refused.
  if (group != CTovExclusionGroup::None && mode != CTovFuncRunMode::Exclusive) {
    ReportName("An exclusion group needs an exclusive run in function (%s)!", rec);
    return false;
  }
  rec->RunMode = mode;
  rec->ExclusionGroup = group;
  return true;
}

bool CTovFuncStore::SetRunPolicyCur(CTovFuncRunMode mode, CTovExclusionGroup group) {
  return SetRunPolicy(current_id_, mode, group);
}

bool CTovFuncStore::SetNoMacroForm(int32_t id) {
  CTovFuncRecord* rec = Find(id);
  if (!rec) {
    ReportErrorId("(SetNoMacroForm) Can't find function with ID=%ld !", id);
    return false;
  }
  rec->MacroForm = false;
  return true;
}

bool CTovFuncStore::SetNoMacroFormCur() { return SetNoMacroForm(current_id_); }

// Until this is called a record keeps GapPolicy::Refuse. StartFunction copies the policy into the
// module at each start.
bool CTovFuncStore::SetGapPolicy(int32_t id, GapPolicy policy) {
  CTovFuncRecord* rec = Find(id);
  if (!rec) {
    ReportErrorId("(SetGapPolicy) Can't find function with ID=%ld !", id);
    return false;
  }
  rec->Gaps = policy;
  return true;
}

bool CTovFuncStore::SetGapPolicyCur(GapPolicy policy) { return SetGapPolicy(current_id_, policy); }

// ---------------------------------------------------------------- lookups

CTovFuncRecord* CTovFuncStore::Find(int32_t id) const {
  // In C++ the remainder of a negative number is negative, so -1 would index before the first
  // bucket.
  if (id < 0) return nullptr;
  for (CTovFuncRecord* r = buckets_[id % kBucketCount]; r; r = r->Next)
    if (r->Id == id) return r;
  return nullptr;
}

// Returns a new vector, but its pointers lead to the store's own records, which the caller must
// not delete.
std::vector<CTovFuncRecord*> CTovFuncStore::Records() const {
  std::vector<CTovFuncRecord*> out;
  out.reserve(owned_.size());
  for (CTovFuncRecord* head : buckets_)
    for (CTovFuncRecord* r = head; r; r = r->Next) out.push_back(r);
  return out;
}

// Walks all the buckets, since they are keyed by ID and not by name.
CTovFuncRecord* CTovFuncStore::FindByName(const wxString& name) const {
  for (CTovFuncRecord* head : buckets_)
    for (CTovFuncRecord* r = head; r; r = r->Next)
      if (r->Name == name) return r;
  return nullptr;
}

int32_t CTovFuncStore::FindIdByName(const wxString& name) const {
  const CTovFuncRecord* r = FindByName(name);
  return r ? r->Id : -1;
}

// An unknown ID is not reported; it just gives an empty string.
wxString CTovFuncStore::GetName(int32_t id) const {
  const CTovFuncRecord* r = Find(id);
  return r ? r->Name : wxString();
}

wxString CTovFuncStore::GetMenuLabel(int32_t id) const {
  const CTovFuncRecord* r = Find(id);
  return r ? r->MenuLabel : wxString();
}

// ---------------------------------------------------------------- runs

bool CTovFuncStore::CheckThreadStartLocked(int32_t id) const {
  // The caller must hold run_lock_, because the counts read here change in other threads.
  const CTovFuncRecord* rec = Find(id);
  if (!rec) return false;
  // The function's own count is tested even without a group, so a checked start never runs beside
  // another counted run of the same function.
  if (rec->RunCount >= 1) {
    ReportName("Thread error, can't start this %s function.", rec);
    return false;
  }
  if (rec->ExclusionGroup == CTovExclusionGroup::None) return true;
  // Searches all records for a running member of the same group. The message names that member,
  // not the function that was asked for.
  for (const CTovFuncRecord* head : buckets_)
    for (const CTovFuncRecord* m = head; m; m = m->Next)
      if (m->ExclusionGroup == rec->ExclusionGroup && m->RunCount > 0) {
        ReportName("Thread error, can't start this %s function.", m);
        return false;
      }
  return true;
}

// The answer holds only while the lock is held, so another thread may start a run right after the
// return. A start that must be counted goes through BeginRun.
bool CTovFuncStore::CheckThreadStart(int32_t id) const {
  std::lock_guard<std::mutex> g(run_lock_);
  return CheckThreadStartLocked(id);
}

// Check and increment share one lock, so two threads cannot both pass the check and then both
// start. Each call that returns true needs one matching EndRun.
bool CTovFuncStore::BeginRun(int32_t id, bool check) {
  std::lock_guard<std::mutex> g(run_lock_);
  CTovFuncRecord* rec = Find(id);
  if (!rec) return false;
  // Uses the Locked form, since CheckThreadStart would try to take run_lock_ a second time.
  if (check && !CheckThreadStartLocked(id)) return false;
  ++rec->RunCount;
  return true;
}

// Looks the record up again by ID, so the caller needs no record pointer. An unknown ID or a count
// of 0 is passed over silently.
void CTovFuncStore::EndRun(int32_t id) {
  std::lock_guard<std::mutex> g(run_lock_);
  CTovFuncRecord* rec = Find(id);
  if (rec && rec->RunCount > 0) --rec->RunCount;
}

int16_t CTovFuncStore::GetRunCount(int32_t id) const {
  std::lock_guard<std::mutex> g(run_lock_);
  const CTovFuncRecord* rec = Find(id);
  return rec ? rec->RunCount : 0;
}

// ---------------------------------------------------------------- values and options

std::optional<wxString> CTovFuncStore::GetParamValue(int32_t id, int32_t index) const {
  std::lock_guard<std::mutex> g(value_lock_);
  const CTovFuncRecord* rec = Find(id);
  // A function without parameters has ParamCount 0, so every index fails here before Params is
  // read.
  if (!rec || index < 1 || index > rec->ParamCount) return std::nullopt;
  const auto& v = rec->Params[static_cast<size_t>(index - 1)].Value;
  if (!v) return std::nullopt;
  return wxString(v->c_str());  // a deep copy, never sharing a buffer across threads
}

// Replaces the text whatever the parameter's type, without a length or range check. An unknown ID
// or index gives false and, unlike in the registration calls, no message.
bool CTovFuncStore::SetParamValue(int32_t id, int32_t index, const wxString& text) {
  std::lock_guard<std::mutex> g(value_lock_);
  CTovFuncRecord* rec = Find(id);
  if (!rec || index < 1 || index > rec->ParamCount) return false;
  // Copied through the character pointer, so that the stored text shares no buffer with the
  // caller's string in another thread.
  rec->Params[static_cast<size_t>(index - 1)].Value = wxString(text.c_str());
  return true;
}

// The caller must fill the structure beforehand, as only the fields of registered option functions
// are written. Where the function exists but its value text is absent, the field becomes 0.
void CTovFuncStore::GetOptions(CTovFuncOptions* options) const {
  if (Find(kSpectralOptionsId)) {
    // GetParamValue takes and releases value_lock_ for each text, so this method must not hold the
    // lock itself.
    options->FftType = static_cast<int16_t>(ReadDecimal(GetParamValue(kSpectralOptionsId, 1), 0));
    options->WindowType = static_cast<int16_t>(ReadDecimal(GetParamValue(kSpectralOptionsId, 2), 0));
  }
  if (Find(kBasicOptionsId)) {
    options->InterpolationType = static_cast<int16_t>(ReadDecimal(GetParamValue(kBasicOptionsId, 1), 0));
    options->InterpolationOrder = static_cast<int16_t>(ReadDecimal(GetParamValue(kBasicOptionsId, 2), 0));
  }
}

// Writes plain decimal texts, the form ReadDecimal parses, so GetOptions returns the same numbers.
// Options whose function is not registered are dropped.
void CTovFuncStore::SetOptions(const CTovFuncOptions& options) {
  auto text = [](int v) { return wxString::Format("%d", v); };
  if (Find(kSpectralOptionsId)) {
    SetParamValue(kSpectralOptionsId, 1, text(options.FftType));
    SetParamValue(kSpectralOptionsId, 2, text(options.WindowType));
  }
  if (Find(kBasicOptionsId)) {
    SetParamValue(kBasicOptionsId, 1, text(options.InterpolationType));
    SetParamValue(kBasicOptionsId, 2, text(options.InterpolationOrder));
  }
}
