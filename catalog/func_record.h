// The description of one catalogue function and its parameters. These records
// are the single source from which the menus, the parameter dialogs, the
// module input checks, the range checks, the run policy (thread, exclusion,
// macro form), the undefined-sample policy and the macro language's view of a
// function are derived. Only
// CTovFuncStore creates them; the builders (catalog/build_*.cpp) set every
// field at registration; they live as long as the catalogue and are never
// copied.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Flag bits of an input or output kind mask, above the eleven signal-kind bits
// (1 SIGNAL, 2 CWT, 4 WPD, 8 DWT, 16 EMAP, 32 CONTOUR, 64 PLOT, 128 multi-channel,
// 256 complex, 512 IBI, 1024 GRID).
inline constexpr uint32_t KIND_ALL_SIGNALS = 2047;
inline constexpr uint32_t KIND_FLATTEN_GRID = 0x01000000;   // grid run as one flattened vector
inline constexpr uint32_t KIND_MULTI_COMPLEX = 0x02000000;  // complex input run channel by channel
inline constexpr uint32_t KIND_MULTI_CHANNEL = 0x04000000;  // multi-channel input run channel by channel
inline constexpr uint32_t KIND_VALUE_OUTPUT = 0x08000000;   // output is a value; low bits: macro type

// Parameter type codes (CTovParamRecord::ParamType).
enum CTovParamType : int32_t {
  TYPE_UNSET = -1,
  TYPE_INTEGER = 0,
  TYPE_REAL = 1,
  TYPE_BOOLEAN = 2,
  TYPE_OPTION = 3,       // choice among Options; the value text is the option's index
  TYPE_TEXT = 4,
  TYPE_INPUT_FILE = 5,   // file selector for opening
  TYPE_OUTPUT_FILE = 6,  // file selector for saving
};

// Macro type codes, numbered as the macro parser's type tokens.
namespace MacroType {
inline constexpr uint32_t Int = 272;
inline constexpr uint32_t Float = 273;
inline constexpr uint32_t Void = 274;
inline constexpr uint32_t String = 275;
inline constexpr uint32_t Bool = 276;
inline constexpr uint32_t Signal = 277;
// True for the codes a value output or by-reference result may carry.
inline constexpr bool IsValueType(uint32_t t) { return t == Int || t == Float || t == String || t == Bool; }
}  // namespace MacroType

inline constexpr int kMaxSignals = 15;       // inputs or outputs of one function
inline constexpr int kMaxParameters = 14;    // parameters of one function
inline constexpr int kMaxOptions = 15;       // option texts of one TYPE_OPTION parameter
inline constexpr int kMaxValueText = 253;    // characters of a value or default text
inline constexpr int kMaxValueOutputs = 5;   // by-reference value results

// Where a run of the function takes place.
enum class CTovFuncRunMode : int16_t {
  FunctionThread = 0,  // a function thread of its own
  Exclusive = 1,       // a function thread, never beside another run of itself or of its exclusion group
  GuiThread = 2,       // at once in the calling (GUI) thread
};

// Functions that share one global state of the numerical library: no member
// of a group starts while another member runs.
enum class CTovExclusionGroup : int16_t {
  None = 0,
  CurrentWavelet = 1,  // the current wavelet and boundary treatment
  NoiseReduction = 2,  // the state of the nonlinear noise reductions
};

// What a function does with undefined samples (gaps) in its inputs; see
// catalog/gap_policy.h for the groups of functions behind each.
enum class GapPolicy {
  Refuse,    // an input with a gap is refused before the function runs
  Keep,      // pointwise work: a gap stays a gap in the result
  LeaveOut,  // statistics: gaps are left out, and the Message window says how many
  Ignore,    // the function reads no sample values
};

struct CTovParamRecord {
  int32_t ParamType = TYPE_UNSET;
  wxString Label;
  // Current value; absent (not empty) when the registration gave none.
  std::optional<wxString> Value;
  std::vector<wxString> Options;  // OptionCount texts of a TYPE_OPTION parameter
  int32_t OptionCount = 0;
  double Min = 0;
  double Max = 0;            // Min is never above Max
  int32_t RangeRule = -1;    // -1 none, 0 fixed [Min, Max], 100..112 computed from the inputs
  wxString Default;
  int32_t DefaultRule = -1;  // -1 none, 0 the Default text, 100..130 computed from the inputs
};

// By-reference value results of a function, as the macro language shows them.
struct CTovValueOutputs {
  int16_t Count = 0;
  std::array<uint32_t, kMaxValueOutputs> Types{};  // macro type codes
};

// One argument, or the result, of a catalogue function as the macro language
// sees it. A signature is 16 of them: element 0 the result, then the arguments.
struct CTovArgDesc {
  int16_t ArgCount = 0;  // -1 variable
  std::array<int16_t, kMaxSignals> ArgDim{};
  std::array<uint32_t, kMaxSignals> ArgType{};
  uint8_t ByRef = 0xFF;       // 1 for a by-reference value result
  uint8_t OptionMark = 0xFF;  // 3 for an option-list parameter
};

struct CTovFuncRecord {
  CTovFuncRecord();
  CTovFuncRecord(const CTovFuncRecord&) = delete;
  CTovFuncRecord& operator=(const CTovFuncRecord&) = delete;

  int16_t InCount = 0;  // 0..15, -1 any number (IDs below 0x20000 only)
  std::array<int16_t, kMaxSignals> InDim;
  std::array<uint32_t, kMaxSignals> InKind;
  int16_t OutCount = 0;  // 0..15, -1 variable (IDs 120000..0x1FFFF and 1017)
  std::array<int16_t, kMaxSignals> OutDim;
  std::array<uint32_t, kMaxSignals> OutKind;
  int32_t Id = -1;
  wxString Name;         // also the function's name in the macro language
  wxString MenuLabel;    // with '&' before the mnemonic letter
  wxString Description;
  wxString DialogTitle;  // empty for a function without parameters
  int32_t ParamCount = 0;
  std::vector<CTovParamRecord> Params;  // ParamCount records, dialog order
  std::unique_ptr<CTovValueOutputs> ValueOutputs;  // absent until the first is registered
  // Runs now in progress in function threads and macro calls. Changed only
  // through CTovFuncStore::BeginRun / EndRun, under the store's run lock.
  int16_t RunCount = 0;
  CTovFuncRunMode RunMode = CTovFuncRunMode::FunctionThread;
  CTovExclusionGroup ExclusionGroup = CTovExclusionGroup::None;
  // False for the functions that work through a dialog or selection of their
  // own and so have no call form in macros (no signature, no listing).
  bool MacroForm = true;
  GapPolicy Gaps = GapPolicy::Refuse;
  CTovFuncRecord* Next = nullptr;  // next record of the same bucket (not owned)
};
