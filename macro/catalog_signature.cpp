/*
 * Turns a catalogue record into a fixed array of argument descriptions and prints that array as
 * declaration text. FillSignature does the conversion, while GetSignature and FindIdAndSignature
 * find the record by ID or by name and pass it on. GetDeclaration starts from GetSignature, then
 * goes back to the store for the name, the declaration style and the signal kinds, which it does
 * not take from the array. A return of -1 means there is no usable signature, and GetDeclaration
 * answers that with an empty string.
 */
#include "macro/catalog_signature.h"

#include "catalog/func_store.h"
#include "macro/macro_tokens.h"

namespace {

// Stands for "not set" in ByRef and OptionMark; the marks set below are 1 for by-reference and 3
// for an option.
constexpr uint8_t kNoMark = 0xFF;
constexpr uint32_t kNoType = 0xFFFFFFFFu;

// An option parameter takes the default branch and becomes a string; only its OptionMark tells it
// from a plain string afterwards.
uint32_t ParamMacroType(int32_t paramType) {
  switch (paramType) {
    case TYPE_INTEGER: return LY_INT;
    case TYPE_REAL: return LY_FLOAT;
    case TYPE_BOOLEAN: return LY_BOOL;
    default: return LY_STRING;
  }
}

// "%s[%d] ", "%s[] " or the bare name, by the element count.
std::string ArrayType(const CTovArgDesc& d, const char* single_suffix) {
  std::string name = GetTypeName(d.ArgType[0]);
  if (d.ArgCount >= 2) return name + "[" + std::to_string(d.ArgCount) + "] ";
  if (d.ArgCount == -1) return name + "[] ";
  return name + single_suffix;
}

// A variable count (-1) prints the first kind only. Two signals with masks 128 and 256 give "{
// channel, complex}".
std::string KindGroup(const CTovArgDesc& d, const std::array<uint32_t, kMaxSignals>& kinds) {
  std::string s = "{";
  int n = d.ArgCount < 1 ? 1 : d.ArgCount;
  for (int i = 0; i < n && i < kMaxSignals; ++i) {
    if (i) s += ",";
    s += GetKindNames(kinds[static_cast<size_t>(i)]);
  }
  return s + "}";
}

}  // namespace

int32_t FillSignature(const CTovFuncRecord& record, int16_t* count, CTovSignature* signature) {
  CTovSignature& sig = *signature;
  // The whole array is reset before the first check, so a refused record leaves no arguments of an
  // earlier call behind.
  for (CTovArgDesc& d : sig) {
    d = CTovArgDesc{};
    d.ArgType[0] = kNoType;
    d.ByRef = kNoMark;
    d.OptionMark = kNoMark;
  }
  *count = 0;
  if (!record.MacroForm) return -1;
  const int values = record.ValueOutputs ? record.ValueOutputs->Count : 0;
  const int inputs = record.InCount != 0 ? 1 : 0;
  // Element 0 is taken by the result, so 15 arguments fit and 16 are refused.
  if (inputs + record.ParamCount + values >= kSignatureSize) return -1;

  int n = record.ParamCount;
  // Index of the first parameter: 1, or 2 when the inputs take element 1. With inputs, 3
  // parameters and 1 value output, the parameters fill 2 to 4, the output is 5 and n ends as 5.
  int k = 1;
  if (record.InCount != 0) {
    ++n;
    CTovArgDesc& d = sig[1];
    d.ArgCount = record.InCount;
    // For a variable number of inputs all kMaxSignals slots are described, while ArgCount keeps
    // the negative count.
    int m = record.InCount < 0 ? kMaxSignals : record.InCount;
    for (int i = 0; i < m; ++i) {
      d.ArgDim[static_cast<size_t>(i)] = record.InDim[static_cast<size_t>(i)];
      d.ArgType[static_cast<size_t>(i)] = LY_SIGNAL;
    }
    k = 2;
  }
  for (int j = 0; j < record.ParamCount; ++j) {
    CTovArgDesc& d = sig[static_cast<size_t>(k + j)];
    const CTovParamRecord& p = record.Params[static_cast<size_t>(j)];
    d.ArgCount = 1;
    d.ArgDim[0] = 1;
    d.ArgType[0] = ParamMacroType(p.ParamType);
    d.ArgType[1] = 0;
    if (p.ParamType == TYPE_OPTION) d.OptionMark = 3;
  }
  for (int m = 0; m < values; ++m) {
    CTovArgDesc& d = sig[static_cast<size_t>(k + record.ParamCount + m)];
    d.ArgCount = 1;
    d.ArgDim[0] = 1;
    d.ArgType[0] = record.ValueOutputs->Types[static_cast<size_t>(m)];
    d.ByRef = 1;
  }
  n += values;
  CTovArgDesc& r = sig[0];
  r.ArgCount = record.OutCount;
  int outs = record.OutCount < 0 ? kMaxSignals : record.OutCount;
  for (int i = 0; i < outs; ++i) {
    // With the KIND_VALUE_OUTPUT bit set, the remaining bits are the macro type itself; without it
    // the output is a signal.
    uint32_t kind = record.OutKind[static_cast<size_t>(i)];
    r.ArgDim[static_cast<size_t>(i)] = record.OutDim[static_cast<size_t>(i)];
    r.ArgType[static_cast<size_t>(i)] =
        (kind & KIND_VALUE_OUTPUT) ? (kind & ~KIND_VALUE_OUTPUT) : static_cast<uint32_t>(LY_SIGNAL);
  }
  *count = static_cast<int16_t>(n);
  return record.Id;
}

int32_t GetSignature(const CTovFuncStore& store, int32_t id, int16_t* count, CTovSignature* signature) {
  const CTovFuncRecord* rec = store.Find(id);
  // Count and signature are left untouched here, unlike after a refusal in FillSignature, so test
  // the return value before reading them.
  if (!rec) return -1;
  return FillSignature(*rec, count, signature);
}

int32_t FindIdAndSignature(const CTovFuncStore& store, const std::string& name, int16_t* count,
                           CTovSignature* signature) {
  const CTovFuncRecord* rec = store.FindByName(wxString::FromUTF8(name));
  if (!rec) return -1;
  // MacroForm is not looked at on this path, so an ID can come back for a function whose signature
  // request would give -1.
  if (!signature) return rec->Id;
  return FillSignature(*rec, count, signature);
}

std::string GetTypeName(uint32_t macroType) {
  switch (macroType) {
    case LY_INT: return "int";
    case LY_FLOAT: return "float";
    case LY_STRING: return "string";
    case LY_BOOL: return "bool";
    case LY_SIGNAL: return "signal";
    default: return {};
  }
}

std::string GetKindNames(uint32_t mask) {
  struct Named {
    uint32_t bits;
    const char* name;
  };
  static const Named kNames[] = {
      {1, "single channel"}, {128, "channel"}, {256, "complex"}, {2, "cwt"},  {4, "wpd"},
      {8, "dwt"},            {32 | 64, "delay plot"},          {512, "ibi"}, {1024, "grid"},
  };
  // Bits are tested in table order, not by value. Bits 32 and 64 share one name, printed once for
  // either or both. Mask 129 gives " single channel | channel".
  std::string s;
  for (const Named& n : kNames) {
    if (!(mask & n.bits)) continue;
    s += s.empty() ? " " : " | ";
    s += n.name;
  }
  return s;
}

std::string GetDeclaration(const CTovFuncStore& store, int32_t id, bool withResult, CTovRunMode runMode,
                           int16_t variableInputs) {
  int16_t count = 0;
  CTovSignature sig;
  if (GetSignature(store, id, &count, &sig) < 0) return {};
  const bool gui = runMode == CTovRunMode::Interactive;
  std::string s;
  if (withResult) {
    if (gui) s += "\t";
    const CTovArgDesc& r = sig[0];
    if (r.ArgCount == 0)
      s += "void ";
    else if (r.ArgCount == -1 && !gui)
      s += GetTypeName(r.ArgType[0]) + "[" + std::to_string(kMaxSignals) + "] ";
    else
      s += ArrayType(r, " ");
  }
  s += store.GetName(id).utf8_string();
  // The added 1 keeps the wrapper macro's name apart from the catalogue function's own.
  if (withResult && !gui) s += "1";
  s += "(";
  for (int k = 1; k <= count; ++k) {
    const CTovArgDesc& d = sig[static_cast<size_t>(k)];
    if (k > 1) s += ", ";
    if (gui) {
      if (d.ArgType[0] == LY_STRING && d.OptionMark != kNoMark)
        s += "option";
      else
        s += ArrayType(d, "");
      if (d.ByRef == 1) s += "&";
    } else {
      // Arguments are lettered by position, and the limit of 15 arguments makes "o" the last
      // possible letter.
      const char letter = static_cast<char>('a' + k - 1);
      // With variableInputs 3, a variable input and a float parameter print as "signal a[3] ,
      // float b", or as "a, b" without the result.
      const int n = d.ArgCount == -1 ? variableInputs : d.ArgCount;
      if (!withResult)
        s += letter;
      else if (n <= 1)
        s += GetTypeName(d.ArgType[0]) + " " + letter;
      else
        s += GetTypeName(d.ArgType[0]) + " " + letter + "[" + std::to_string(n) + "] ";
    }
  }
  s += ")";
  if (gui && store.DeclarationStyle == 1) {
    const CTovFuncRecord* rec = store.Find(id);
    std::string groups;
    // Element 1 holds the inputs only when the function has some; the signal test passes over a
    // parameter in that place.
    for (int e = 0; e <= 1 && e <= count; ++e) {
      const CTovArgDesc& d = sig[static_cast<size_t>(e)];
      if (d.ArgCount == 0 || d.ArgType[0] != LY_SIGNAL) continue;
      groups += groups.empty() ? "     " : ",";
      groups += KindGroup(d, e == 0 ? rec->OutKind : rec->InKind);
    }
    s += groups;
  }
  if (store.DeclarationStyle != 2) s += "\n";
  return s;
}
