// The function store: every CTovFuncRecord of the catalogue, keyed by function
// ID, with the registration operations through which the catalogue builders
// describe the functions at start-up. Every registration operation checks its
// arguments, reports a refusal in the Error window ("Error : " + the message,
// through msg_error) and returns false; registration goes on after a refusal.
// Parameter and signal indices of the registration operations count from 1.
// The suffix Cur means: the same operation on the function registered last.
//
// Threads: registration and lookups happen on the main thread before any run;
// afterwards the set of records never changes. The run counts (BeginRun/EndRun)
// and the parameter value texts (GetParamValue/SetParamValue, GetOptions/
// SetOptions) are guarded by locks of their own, so function threads, the macro
// thread and the main thread may use them at once.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "catalog/func_options.h"
#include "catalog/func_record.h"

class CTovFuncStore {
 public:
  CTovFuncStore();
  ~CTovFuncStore();
  CTovFuncStore(const CTovFuncStore&) = delete;
  CTovFuncStore& operator=(const CTovFuncStore&) = delete;

  static constexpr int kBucketCount = 10;
  static constexpr int32_t kFirstMacroFunctionId = 0x40000;

  // --- registration (texts are UTF-8; a null pointer means "none") ---

  // A function without parameters. Clears CurrentId first; on success the new
  // record heads the bucket of ID % 10 and becomes current.
  bool AddFunction(int16_t inCount, int16_t outCount, int32_t id, const char* name,
                   const char* menuLabel = nullptr, const char* description = nullptr);
  // A function with a parameter dialog of paramCount (1..14) untyped parameters.
  bool AddFunctionWithDialog(int16_t inCount, int16_t outCount, int32_t id, const char* name,
                             const char* menuLabel, const char* description,
                             const char* dialogTitle, int32_t paramCount);
  // Types the first untyped parameter. options holds at least optionCount texts
  // for TYPE_OPTION and is ignored otherwise.
  bool AddParameter(int32_t id, int32_t type, const char* label, const char* value,
                    int32_t optionCount = 0, const std::vector<const char*>& options = {});
  bool AddParameterCur(int32_t type, const char* label, const char* value,
                       int32_t optionCount = 0, const std::vector<const char*>& options = {});
  // Copies parameter sourceIndex of sourceId into the first untyped parameter of targetId.
  bool CopyParameter(int32_t targetId, int32_t sourceId, int32_t sourceIndex);
  bool CopyParameterCur(int32_t sourceId, int32_t sourceIndex);
  // Range of an integer or real parameter (bounds swapped when min > max);
  // secondIndex != 0 gives the same range to that parameter too.
  bool SetRange(int32_t id, int32_t index, double min, double max, int32_t rule, int32_t secondIndex = 0);
  bool SetRangeCur(int32_t index, double min, double max, int32_t rule, int32_t secondIndex = 0);
  bool SetDefault(int32_t id, int32_t index, const char* text, int32_t rule, int32_t secondIndex = 0);
  bool SetDefaultCur(int32_t index, const char* text, int32_t rule, int32_t secondIndex = 0);
  bool SetSignalDimensionIn(int32_t id, int32_t index, int16_t dim);
  bool SetSignalDimensionOut(int32_t id, int32_t index, int16_t dim);
  // Input kind mask; with InCount -1 every one of the 15 masks gets it.
  bool SetSignalTypIn(int32_t id, int32_t index, uint32_t mask);
  // Output kind mask; a mask with KIND_VALUE_OUTPUT first adds one output.
  bool SetSignalTypOut(int32_t id, int32_t index, uint32_t mask);
  // Appends a by-reference value result (macro type 272, 273, 275 or 276; at most 5).
  bool AddReturnType(int32_t id, uint32_t macroType);

  // Name rules shared by catalogue and macro functions (reports its refusal).
  bool CheckName(const char* name) const;
  bool CheckName(const wxString& name) const;

  // The run policy of a function (CTovFuncRecord::RunMode, ExclusionGroup): a
  // group other than None needs the Exclusive mode, whose starts are checked.
  bool SetRunPolicy(int32_t id, CTovFuncRunMode mode, CTovExclusionGroup group = CTovExclusionGroup::None);
  bool SetRunPolicyCur(CTovFuncRunMode mode, CTovExclusionGroup group = CTovExclusionGroup::None);
  // What a function does with undefined samples (CTovFuncRecord::Gaps).
  bool SetGapPolicy(int32_t id, GapPolicy policy);
  bool SetGapPolicyCur(GapPolicy policy);
  // Marks a function that has no call form in macros (CTovFuncRecord::MacroForm).
  bool SetNoMacroForm(int32_t id);
  bool SetNoMacroFormCur();

  // --- lookups ---
  CTovFuncRecord* Find(int32_t id) const;  // null for a negative or unknown ID
  CTovFuncRecord* FindByName(const wxString& name) const;  // exact, case-sensitive
  int32_t FindIdByName(const wxString& name) const;         // -1 when unknown
  wxString GetName(int32_t id) const;       // empty when unknown
  wxString GetMenuLabel(int32_t id) const;  // empty when unknown
  // Every record: buckets 0 to 9, within a bucket newest first.
  std::vector<CTovFuncRecord*> Records() const;
  int32_t CurrentId() const { return current_id_; }

  // --- runs ---

  // True when a run of the function may start now: the function does not run
  // yet and no other function of its exclusion group (its record's
  // ExclusionGroup, when not None) runs. A refusal is reported as
  // "Thread error, can't start this %s function." with the running function's
  // name; an unknown ID answers false without a message.
  bool CheckThreadStart(int32_t id) const;
  // Check and raise in one step under the run lock: with check set, the tests
  // of CheckThreadStart; then RunCount + 1. False (nothing raised) on refusal.
  bool BeginRun(int32_t id, bool check);
  // RunCount - 1 under the run lock (never below 0).
  void EndRun(int32_t id);
  int16_t GetRunCount(int32_t id) const;

  // --- parameter value texts and processing options ---

  // Copy of the value text of parameter index (from 1); none when absent.
  std::optional<wxString> GetParamValue(int32_t id, int32_t index) const;
  bool SetParamValue(int32_t id, int32_t index, const wxString& text);
  // Reads FftType and WindowType from parameters 1 and 2 of SpectralOptions
  // (4200) and InterpolationType and Order from parameters 1 and 2 of
  // BasicOptions (1016), each with "%d"; a missing function leaves its two
  // values untouched.
  void GetOptions(CTovFuncOptions* options) const;
  void SetOptions(const CTovFuncOptions& options);

  // Formats the message (the format alone when text is null) and writes it
  // through the error bridge.
  static void ReportError(const char* format, const char* text = nullptr);
  static void ReportErrorId(const char* format, long id, const char* text = nullptr);

  int16_t DeclarationStyle = 1;  // 1 normal, 2 while the menu strings file is written

 private:
  bool CheckThreadStartLocked(int32_t id) const;
  bool SetSignalDimension(int32_t id, int32_t index, int16_t dim, bool input);

  int32_t current_id_ = -1;
  CTovFuncRecord* buckets_[kBucketCount] = {};
  std::vector<std::unique_ptr<CTovFuncRecord>> owned_;
  mutable std::mutex run_lock_;
  mutable std::mutex value_lock_;
};
