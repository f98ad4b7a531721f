// What the signal store needs of the function catalogue, without depending
// on it: the name of a function (labels of the progress rows, titles of the
// selection dialog) through a hook the catalogue installs, and a function's
// inputs as plain values that the catalogue fills from its record.
#pragma once

#include <cstdint>
#include <string>

// The inputs of a catalogue function: count 0..15, or kVariableInputs for a
// variable number; masks[i] is the kind mask (CTovSigKind bits plus the
// catalogue's flag bits) of input i.
struct CTovFuncInputs {
  static constexpr int16_t kVariableInputs = -1;  // 65535 as 16 bits
  static constexpr int kMaxInputs = 15;
  int16_t count = 0;
  int32_t masks[kMaxInputs] = {};
};

// Returns the catalogue name of a function id, "" when none has it.
using CTovFuncNameHook = std::string (*)(int32_t function_id);

// Installs the hook (null removes it); thread-safe.
void set_function_name_hook(CTovFuncNameHook hook);
// The name through the hook; "" without one.
std::string function_name(int32_t function_id);
