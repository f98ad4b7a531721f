// CTovCModul: the base of every analysis module. One module object exists per
// run of one catalogue function. Its creator (the runner, the macro
// interpreter, the parameter dialog) hands it the parameter texts and the
// input signals, lets it check the parameters (CheckParameters), runs the
// function (RunFunction, module_run.cpp) and then takes the valid output
// signals and result texts out of it before destroying it.
//
// Everything a module method needs passes through this class: typed access to
// the parameter texts, input slots with the attributes of each input, scratch
// arrays freed with the module, creation and filling of output signals,
// result and return texts, and the three message outputs. Messages go through
// the bridges of numlib/bridge.h, which choose the route by the calling thread.
//
// A module object is used by one thread at a time.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/func_options.h"
#include "catalog/func_record.h"
#include "signal/listed_signal.h"

inline constexpr int kModuleParams = 20;     // parameter texts
inline constexpr int kModuleInputs = 15;     // input slots
inline constexpr int kModuleOutputs = 128;   // output slots
inline constexpr int kModuleChannels = 128;  // channels of one input slot
inline constexpr int kModuleResults = 15;    // result texts (and signals)
inline constexpr int kModuleReturns = 5;     // return texts
inline constexpr short kRunFailed = -120;    // status of a failed run

// One input slot: a copy of the signal's attributes taken when the input is
// added. The samples stay the signal's; adapted runs overwrite Data,
// ChannelData, ChannelSize, Size, MinY, MaxY, Dim and Type while they run.
struct CTovModInput {
  CTovSignal* Signal = nullptr;  // not owned; it stays in the signal bar
  long Size = 0;                 // GetSize: channel 1's count, a grid's values per row
  float* Data = nullptr;         // channel 1, or the y channel of CONTOUR and PLOT
  std::array<float*, kModuleChannels> ChannelData{};  // entry c: channel c + 1
  std::array<long, kModuleChannels> ChannelSize{};    // sample count of each channel
  float Scale = 0;
  float Shift = 0;
  double MaxY = 0;  // over all channels for multi-channel and complex signals
  double MinY = 0;
  short Dim = 0;
  short Noct = 0;
  short Nvoice = 0;
  int32_t Type = 0;

  void Clear() { *this = CTovModInput{}; }

  // Attributes of the slot's signal; an empty slot writes "Internal error
  // signal pointer are zero" and answers a neutral value.
  wxString GetUnitX() const;
  wxString GetUnitY() const;
  wxString GetUnitZ() const;
  wxString GetTitle() const;
  bool IsUnitXEmpty() const;
  bool IsUnitYEmpty() const;
  double GetOffsetY() const;  // grid y origin
  double GetScaleY() const;   // grid y step
  long GetSizeX() const;      // values per grid row
  long GetSizeY() const;      // grid rows
  float** GetRows() const;    // the grid's row array
};

// One output slot: owns its signal until DetachOutput hands it on.
class CTovSigPtr {
 public:
  CTovSignal* get() const { return signal_.get(); }
  void reset(CTovSignal* s = nullptr) { signal_.reset(s); }
  CTovSignal* release() { return signal_.release(); }
  explicit operator bool() const { return signal_ != nullptr; }

  // Members on the slot's signal; an empty slot writes "Internal error signal
  // pointer are zero" and answers -1, null, 0, an empty text or false.
  short SetTitle(const wxString& text, short mode);
  void SetUnitX(const wxString& unit);
  void SetUnitY(const wxString& unit);
  void SetScale(float scale);
  void SetShift(float shift);
  void SetNoct(short n);
  void SetNvoice(short n);
  void SetType(int32_t kind);
  long GetSize() const;
  float* GetData() const;
  double GetScale() const;
  double GetShift() const;
  wxString GetUnitX() const;
  wxString GetUnitY() const;
  wxString GetTitle() const;
  bool IsUnitXEmpty() const;
  bool IsUnitYEmpty() const;

 private:
  bool Missing() const;
  std::unique_ptr<CTovSignal> signal_;
};

class CTovCModul {
 public:
  CTovCModul();
  virtual ~CTovCModul();
  CTovCModul(const CTovCModul&) = delete;
  CTovCModul& operator=(const CTovCModul&) = delete;

  // The module class's dispatcher: the number of results, or -120.
  virtual short Execute(long id) = 0;
  // Clamps the parameter texts into their ranges (CTovCModulRangeDef).
  virtual void CheckParameters(CTovFuncRecord* rec) = 0;

  // --- setup (creators) ---
  // The first n texts (at most 20) become the parameter texts; the signals of
  // the selection chain become the inputs, each unlinked from the chain.
  void SetParams(const wxString* texts, short n, CTovSignal* chain);
  void AddParam(const wxString& text);  // at most 20
  void AddInput(CTovSignal* s);         // at most 15 inputs of at most 128 channels
  void SetThreadMode() { ThreadMode = 1; }
  uint8_t GetThreadMode() const { return ThreadMode; }
  long GetInputSerial(short i) const;  // -1 when i is not below InputCount
  // "Name('t0','t1',p0,p1)\n" to the Message window.
  void PrintHistory();
  // True when every input's kind fits its mask of the record (or is
  // complex-compatible with it).
  bool CheckInputTypes(const CTovFuncRecord* rec) const;

  // --- parameters (index 0..19; outside it they answer 0 or an empty text) ---
  short GetParamShort(short i);
  long GetParamLong(short i);
  double GetParamDouble(short i);
  wxString GetParamText(short i);
  void ResetParamCount() { ParamsRead = 0; }

  // --- scratch arrays: each has room for two elements more than asked and,
  // unless said otherwise, is freed with the module ---
  float* NewBuffer(long n);      // null for n < 0 or no memory ("Memory allocation failed.")
  float* NewZeroBuffer(long n);  // the first n elements 0
  float** NewBufferArray(long n, short m);  // m arrays of n
  // ny rows of nx + 1 floats and ny + 1 row pointers, NOT registered (handed
  // to a grid output); on failure everything is freed. DeleteMatrix frees one.
  float** NewMatrix(long nx, long ny);
  static void DeleteMatrix(float** rows, long ny);
  long CopyInputData(short i, float** out);  // Size of input i, 0 on failure
  // Channel c of input i into an array of the input's Size; a shorter
  // channel is continued with zeros. Size of input i, 0 on failure.
  long CopyInputChannel(short i, short c, float** out);
  float* CopyWithoutMean(const float* x, long n, double* mean);
  void KeepBuffer(float* p);
  void KeepBufferArray(float** p);
  void ReleaseBuffer(const void* p);  // no longer freed with the module
  void ReleaseBufferArray(const void* p) { ReleaseBuffer(p); }

  // --- outputs ---
  // Appends an output holding a new signal with the header of input i (when
  // that slot holds one). The new index, or -1.
  short NewOutput(short i);
  short NewGridOutput(float** rows, long xsize, long ysize, float xshift, float yshift, float xscale,
                      float yscale, const char* title);
  // Advance to the next output (created from input 0 when empty) and attach
  // the samples; the arrays leave the scratch list.
  void SetData(float* data, long n);
  void SetDataChannels(float** arrays, const long* sizes, short dim);
  void SetDataChannelsEqual(float** arrays, long size, short dim);
  void SetDataGrid(float** rows, long xsize, long ysize);
  // Setters of the current output ("Error by SetData" when there is none).
  short SetTitle(const wxString& text, short mode);
  short SetTitleText(const wxString& text, short mode);
  void ClearTitle();
  void SetUnitX(const wxString& unit);
  void SetUnitY(const wxString& unit);
  void SetScale(float scale);
  void SetShift(float shift);
  void SetNoct(short n);
  void SetNvoice(short n);
  void SetType(int32_t kind);
  short GetOutputCount() const { return OutputCount; }
  CTovSignal* GetOutput(short i) const;
  void DetachOutput(short i);  // empties slot i without deleting its signal

  // --- results and return values ---
  short AddResult(const wxString& text);  // 1, or 0 when 15 results exist
  short AddResultDouble(double v);        // shortest text that reads back exactly
  short AddResultFloat(float v);          // likewise, for a float
  short AddResultLong(long v);
  short AddResultShort(short v);
  short AddReturn(const wxString& text);  // 1, or 0 when 5 returns exist
  short AddReturnDouble(double v);        // shortest round-trip text (never "%lf")
  short AddReturnFloat(float v);
  short AddReturnLong(long v);
  short AddReturnShort(short v);

  // --- messages ---
  void Error(const wxString& text);    // Error window, "Error : " prefix
  void Warning(const wxString& text);  // Message window
  void Info(const wxString& text);     // Report window

  // --- operations on input 0's signal itself ---
  void SetProperties(const char* title, const char* unitX, const char* unitY, const char* unitZ, double shift,
                     double yshift, double scale, double yscale);
  void SetInputShift(double shift);
  void SetInputScale(double scale);
  bool SetValue();
  short SaveInput(const wxString& file);
  short LoadOutput(const wxString& file);

  // --- running (module_run.cpp) ---
  // Runs function id after applying the undefined-sample policy Gaps
  // (gap_policy.h): refuses an input with gaps, or notes how many gaps a
  // statistic left out.
  short RunFunction(long id, const uint32_t* inKind);
  // Runs function id directly or adapted, as the input kind masks say.
  short RunMatched(long id, const uint32_t* inKind);
  short RunAdapted(long id, const uint32_t* inKind);
  short RunPerChannel(long id);
  short RunFlattenedGrid(long id);
  short ValidateOutput(short i);
  short MergeInputs(float** arrays, long* sizes);
  short CutChannels(long from, long to);

  // --- two-input alignment and padding (module_align.cpp) ---
  short AlignInputs(long* outLen, float* outScale, float* outStart, float** outBufs, short* sel, short channel,
                    short interp, short mode);
  short AlignByShift(float** outBufs, float** bufs, const long* sizes, long* outLen, float* outStart, float scale,
                     short mode, short sel);
  long PadToPow2(short i, float** out);
  long PadAndWindow(short i, float** out, short type);
  void WindowData(float* data, long n, short normalise, short type);
  short CopyToBuffer(const float* src, long n, float** out, long len);

  // --- unit texts of the inputs ---
  static wxString ReciprocalUnit(const wxString& unit);
  wxString ReciprocalUnitX(short i) const;
  wxString ReciprocalUnitY(short i) const;
  wxString SquaredUnitX(short i) const;
  wxString SquaredUnitY(short i) const;
  wxString ProductUnit() const;
  wxString CrossProductUnit() const;

  // --- fields ---
  std::array<wxString, kModuleParams> ParamText;
  short ParamTextCount = 0;
  short ParamsRead = 0;
  short CurrentOutput = -1;
  uint8_t ThreadMode = 0;  // 1 while running in a worker thread
  std::array<CTovModInput, kModuleInputs> Inputs;
  std::array<CTovSigPtr, kModuleOutputs> Outputs;
  short InputCount = 0;
  short OutputCount = 0;
  struct AlignInput {
    float Scale = 0;
    float Shift = 0;
    long Size = 0;
    float* Data = nullptr;
  };
  std::array<AlignInput, 2> AlignWork;
  long FunctionId = -1;
  wxString FunctionName;
  // The function's undefined-sample policy; callers set it from the record
  // (CTovFuncRecord::Gaps) together with FunctionId and FunctionName.
  GapPolicy Gaps = GapPolicy::Refuse;
  short ResultCount = 0;
  std::array<wxString, kModuleResults> Results;
  CTovFuncOptions FuncOptions;
  short ReturnCount = 0;
  std::array<wxString, kModuleReturns> Returns;

 protected:
  // The signal of the current output, or null after "Error by SetData".
  CTovSignal* CurrentSignal();
  // Output slot idx gets a new signal with the header of input `from`.
  bool CreateOutputAt(short idx, short from);
  // Advances CurrentOutput and creates the slot when empty; null when invalid.
  CTovSignal* AdvanceOutput();

 private:
  struct Buffer {
    float* floats = nullptr;
    float** pointers = nullptr;
  };
  std::vector<Buffer> buffers_;
};

// |a - b|, relative to the larger magnitude unless a or b is exactly 0; two
// steps or origins within 1e-5 of each other count as equal.
double RelativeDifference(double a, double b);

// The module that the calling thread runs now (null when none). Each thread
// has its own: the runner and the macro interpreter set it around a run.
CTovCModul*& CurrentModule();
