// The macro view of catalogue functions: the call signature with which the
// macro compiler checks calls, and the declaration text of the function
// listings, the menu strings file and the wrapper macro of a command-line
// call. Built from a function's CTovFuncRecord.
//
// A signature is 16 CTovArgDesc plus an argument count: element 0 the result,
// then the arguments in call order: the input signals as one array argument
// (only when the function has inputs), one element per parameter, one
// by-reference element per value output.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "catalog/func_record.h"
#include "signal/run_mode.h"

class CTovFuncStore;

inline constexpr int kSignatureSize = 16;
using CTovSignature = std::array<CTovArgDesc, kSignatureSize>;

// Fills the signature of a record; returns its ID, or -1 for a function
// without a macro form (its record's MacroForm, set at registration) and for
// a record whose arguments would not fit.
int32_t FillSignature(const CTovFuncRecord& record, int16_t* count, CTovSignature* signature);
// -1 when the ID is not registered, else FillSignature of its record.
int32_t GetSignature(const CTovFuncStore& store, int32_t id, int16_t* count, CTovSignature* signature);
// -1 when no function has the name; with no signature asked the ID at once.
int32_t FindIdAndSignature(const CTovFuncStore& store, const std::string& name, int16_t* count,
                           CTovSignature* signature);

// "int", "float", "string", "bool", "signal"; empty for any other code.
std::string GetTypeName(uint32_t macroType);
// The kind names of a mask: " single channel", " channel", " complex", ...;
// every name after the first in its bar form (" | channel").
std::string GetKindNames(uint32_t mask);

// The declaration text of a function, with or without its result. The
// interactive run mode gives the listing form, any other run mode the form of
// the generated wrapper macro of a command-line call. Empty when the
// function has no signature.
//
// In the wrapper form a variable number of inputs becomes an array of
// variableInputs signals (one signal when 0 or 1), and a variable number of
// outputs a result array of the largest size, kMaxSignals.
std::string GetDeclaration(const CTovFuncStore& store, int32_t id, bool withResult, CTovRunMode runMode,
                           int16_t variableInputs = 0);
