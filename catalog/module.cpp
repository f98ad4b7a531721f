/*
 * Carries one run of an analysis function from its inputs to its outputs. Parameter texts and
 * signals are loaded first, the getters turn texts into numbers, and scratch arrays are drawn from
 * a list that the destructor frees. Results leave through output slots: a data setter moves
 * CurrentOutput forward, creates the slot's signal if needed and attaches the samples, after which
 * the title, unit and scale setters act on that same slot. So data must be set before its
 * attributes. Output signals and result texts share one counter, ResultCount.
 */
#include "catalog/module.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "catalog/unit_texts.h"
#include "signal/signal_bar.h"
#include "numlib/bridge.h"

namespace {

constexpr const char* kMissingSignal = "Internal error signal pointer are zero";
constexpr const char* kNoMemory = "Memory allocation failed.";
constexpr const char* kBadOutput = "Error by SetData";

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }
wxString Wx(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// std::to_chars without a precision writes the fewest digits that read back to the same value of
// type T. The type therefore matters: the float 0.1f gives "0.1", but widened to double first it
// would give "0.10000000149011612".
template <class T>
wxString ShortestText(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the length has to be passed along.
  return wxString::FromAscii(buf, static_cast<size_t>(r.ptr - buf));
}

// A value that is no finite number is given as the undefined marker.
template <class T>
T Defined(T v) {
  return std::isfinite(v) ? v : static_cast<T>(kUndefined);
}

// Allocation of n + 2 floats; null for a negative or oversized n, or no memory.
float* AllocFloats(long n) {
  // The upper limit keeps n + 2 within 32 bits, because long has only 32 bits on some platforms.
  // An n of 0 is valid and yields two elements.
  if (n < 0 || n > std::numeric_limits<int32_t>::max() - 2) return nullptr;
  return new (std::nothrow) float[static_cast<size_t>(n) + 2];
}

}  // namespace

// For 100 and 101 the result is 1 / 101, about 0.0099. With 0 and 0.5 it is the plain difference
// 0.5, since dividing by the larger magnitude would give 1 for whatever value stands against a
// zero.
double RelativeDifference(double a, double b) {
  const double d = std::fabs(a - b);
  if (a == 0 || b == 0) return d;
  return d / std::max(std::fabs(a), std::fabs(b));
}

// Returns a reference so that callers can assign to it as well as read it. Being thread_local, the
// pointer set by one thread is not seen by another.
CTovCModul*& CurrentModule() {
  thread_local CTovCModul* current = nullptr;
  return current;
}

// ---------------------------------------------------------------- input slots

#define HALVARIND_SLOT_SIGNAL(neutral)   \
  if (!Signal) {                         \
    msg_error(kMissingSignal);           \
    return neutral;                      \
  }

// The macro expands to a complete if block with its own return, hence no semicolon after it. These
// getters read the signal at the time of the call, unlike the slot's fields, which are copies made
// by AddInput.
wxString CTovModInput::GetUnitX() const { HALVARIND_SLOT_SIGNAL(wxString()) return Wx(Signal->UnitX); }
wxString CTovModInput::GetUnitY() const { HALVARIND_SLOT_SIGNAL(wxString()) return Wx(Signal->UnitY); }
wxString CTovModInput::GetUnitZ() const { HALVARIND_SLOT_SIGNAL(wxString()) return Wx(Signal->UnitZ); }
wxString CTovModInput::GetTitle() const { HALVARIND_SLOT_SIGNAL(wxString()) return wxString::FromUTF8(Signal->Title); }
bool CTovModInput::IsUnitXEmpty() const { HALVARIND_SLOT_SIGNAL(false) return Signal->UnitX.empty(); }
bool CTovModInput::IsUnitYEmpty() const { HALVARIND_SLOT_SIGNAL(false) return Signal->UnitY.empty(); }
double CTovModInput::GetOffsetY() const { HALVARIND_SLOT_SIGNAL(0.0) return Signal->Grid.yshift; }
double CTovModInput::GetScaleY() const { HALVARIND_SLOT_SIGNAL(0.0) return Signal->Grid.yscale; }
long CTovModInput::GetSizeX() const { HALVARIND_SLOT_SIGNAL(0L) return Signal->Grid.xsize; }
long CTovModInput::GetSizeY() const { HALVARIND_SLOT_SIGNAL(0L) return Signal->Grid.ysize; }
float** CTovModInput::GetRows() const { HALVARIND_SLOT_SIGNAL(nullptr) return Signal->Grid.rows; }

// ---------------------------------------------------------------- output slots

bool CTovSigPtr::Missing() const {
  if (signal_) return false;
  msg_error(kMissingSignal);
  return true;
}

short CTovSigPtr::SetTitle(const wxString& text, short mode) {
  if (Missing()) return -1;
  return signal_->SetTitle(Utf8(text), mode);
}
void CTovSigPtr::SetUnitX(const wxString& unit) { if (!Missing()) signal_->UnitX = Utf8(unit); }
void CTovSigPtr::SetUnitY(const wxString& unit) { if (!Missing()) signal_->UnitY = Utf8(unit); }
void CTovSigPtr::SetScale(float scale) { if (!Missing()) signal_->Scale = scale; }
void CTovSigPtr::SetShift(float shift) { if (!Missing()) signal_->Shift = shift; }
void CTovSigPtr::SetNoct(short n) { if (!Missing()) signal_->Noct = n; }
void CTovSigPtr::SetNvoice(short n) { if (!Missing()) signal_->Nvoice = n; }
void CTovSigPtr::SetType(int32_t kind) { if (!Missing()) signal_->Type = kind; }
long CTovSigPtr::GetSize() const { return Missing() ? 0 : signal_->GetSize(); }
float* CTovSigPtr::GetData() const { return Missing() ? nullptr : signal_->GetData(-1); }
double CTovSigPtr::GetScale() const { return Missing() ? 0.0 : signal_->Scale; }
double CTovSigPtr::GetShift() const { return Missing() ? 0.0 : signal_->Shift; }
wxString CTovSigPtr::GetUnitX() const { return Missing() ? wxString() : Wx(signal_->UnitX); }
wxString CTovSigPtr::GetUnitY() const { return Missing() ? wxString() : Wx(signal_->UnitY); }
wxString CTovSigPtr::GetTitle() const { return Missing() ? wxString() : wxString::FromUTF8(signal_->Title); }
bool CTovSigPtr::IsUnitXEmpty() const { return Missing() ? false : signal_->UnitX.empty(); }
bool CTovSigPtr::IsUnitYEmpty() const { return Missing() ? false : signal_->UnitY.empty(); }

// ---------------------------------------------------------------- life cycle

CTovCModul::CTovCModul() = default;

// An entry holds either a float array or a pointer array, and both fields are null once it has
// been released; delete[] on null does nothing. Freeing a pointer array does not free the arrays
// it points to, which have entries of their own. Output signals are deleted by their slots, input
// signals not at all.
CTovCModul::~CTovCModul() {
  for (const Buffer& b : buffers_) {
    delete[] b.floats;
    delete[] b.pointers;
  }
}

void CTovCModul::SetParams(const wxString* texts, short n, CTovSignal* chain) {
  // A negative count becomes 0 and one above 20 becomes 20, so texts is not read beyond what
  // ParamText can hold.
  n = std::clamp<short>(n, 0, kModuleParams);
  for (short i = 0; i < n; ++i) ParamText[static_cast<size_t>(i)] = texts[i];
  ParamTextCount = n;
  InputCount = 0;
  while (chain) {
    // The link is read before it is cleared below, otherwise the walk would end after the first
    // signal. Signals beyond the fifteenth are not added as inputs but are still unlinked.
    CTovSignal* next = chain->NextSelected;
    AddInput(chain);
    chain->NextSelected = nullptr;
    chain = next;
  }
}

void CTovCModul::AddParam(const wxString& text) {
  if (ParamTextCount >= kModuleParams) return;
  ParamText[static_cast<size_t>(ParamTextCount++)] = text;
}

// Takes a snapshot of the signal's attributes; a null signal or a full slot list is ignored
// silently. Data and ChannelData point into the signal's own samples, so the signal must outlive
// the module's use of the slot.
void CTovCModul::AddInput(CTovSignal* s) {
  if (!s || InputCount >= kModuleInputs) return;
  CTovModInput& in = Inputs[static_cast<size_t>(InputCount)];
  // Clearing first removes channel pointers left by an earlier, wider signal in this slot.
  in.Clear();
  in.Signal = s;
  in.Size = s->GetSize();
  in.Data = s->GetData(-1);
  const short dim = std::min<short>(s->Dim, kModuleChannels);
  for (short c = 0; c < dim; ++c) {
    // Channels are numbered from 1 in the signal and from 0 in the slot: entry 0 holds channel 1.
    const CTovChannel* ch = s->GetChannel(static_cast<int16_t>(c + 1));
    in.ChannelData[static_cast<size_t>(c)] = ch ? ch->Data : nullptr;
    in.ChannelSize[static_cast<size_t>(c)] = ch ? ch->Size : 0;
  }
  in.Scale = s->Scale;
  in.Shift = s->Shift;
  s->GetYRange(in.MinY, in.MaxY);
  // Dim keeps the signal's own count even when only the first 128 channels were copied, so it can
  // exceed the number of filled ChannelData entries.
  in.Dim = s->Dim;
  in.Noct = s->Noct;
  in.Nvoice = s->Nvoice;
  in.Type = s->Type;
  ++InputCount;
}

long CTovCModul::GetInputSerial(short i) const {
  if (i < 0 || i >= InputCount || !Inputs[static_cast<size_t>(i)].Signal) return -1;
  return Inputs[static_cast<size_t>(i)].Signal->GetSerial();
}

// The flag first is shared by both loops, so a comma also separates the last title from the first
// parameter, and a call without inputs does not begin with one. Titles are quoted, parameter texts
// are written as they stand.
void CTovCModul::PrintHistory() {
  wxString line = FunctionName + "(";
  bool first = true;
  auto item = [&](const wxString& t) {
    if (!first) line += ",";
    line += t;
    first = false;
  };
  for (short i = 0; i < InputCount; ++i) item("'" + Inputs[static_cast<size_t>(i)].GetTitle() + "'");
  for (short i = 0; i < ParamTextCount; ++i) item(ParamText[static_cast<size_t>(i)]);
  Warning(line + ")\n");
}

// One common bit is enough: a type of 4 fits a mask of 6, since 4 & 6 is 4. Without a common bit
// the complex-compatible test decides. Inputs from kMaxSignals on have no mask here and are not
// tested, and with no inputs the answer is true.
bool CTovCModul::CheckInputTypes(const CTovFuncRecord* rec) const {
  for (short k = 0; k < InputCount && k < kMaxSignals; ++k) {
    const CTovModInput& in = Inputs[static_cast<size_t>(k)];
    const uint32_t mask = rec->InKind[static_cast<size_t>(k)];
    const bool shares = (static_cast<uint32_t>(in.Type) & mask) != 0;
    if (!shares && !CTovSignalBar::IsComplexCompatible(in.Type, in.Dim, static_cast<int32_t>(mask))) return false;
  }
  return true;
}

// ---------------------------------------------------------------- parameters

short CTovCModul::GetParamShort(short i) {
  // Counted before the range check, so a read with an invalid index counts too. The other
  // parameter getters do the same.
  ++ParamsRead;
  if (i < 0 || i >= kModuleParams) return 0;
  int v = 0;
  // If the text does not start with a number, sscanf leaves v at 0. Reading stops at the first
  // character that does not fit, so "12.7" gives 12.
  std::sscanf(ParamText[static_cast<size_t>(i)].utf8_str(), "%d", &v);
  return static_cast<short>(v);
}

long CTovCModul::GetParamLong(short i) {
  ++ParamsRead;
  if (i < 0 || i >= kModuleParams) return 0;
  long v = 0;
  std::sscanf(ParamText[static_cast<size_t>(i)].utf8_str(), "%ld", &v);
  return v;
}

double CTovCModul::GetParamDouble(short i) {
  ++ParamsRead;
  if (i < 0 || i >= kModuleParams) return 0.0;
  double v = 0.0;
  // Accepts fractions and exponents: "1e3" is 1000 here but 1 in GetParamLong, which stops at the
  // e.
  std::sscanf(ParamText[static_cast<size_t>(i)].utf8_str(), "%lg", &v);
  return v;
}

wxString CTovCModul::GetParamText(short i) {
  ++ParamsRead;
  if (i < 0 || i >= kModuleParams) return wxString();
  return ParamText[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------- scratch arrays

float* CTovCModul::NewBuffer(long n) {
  if (n < 0) return nullptr;
  float* p = AllocFloats(n);
  if (!p) {
    Error(kNoMemory);
    return nullptr;
  }
  KeepBuffer(p);
  return p;
}

float* CTovCModul::NewZeroBuffer(long n) {
  float* p = NewBuffer(n);
  // Only the n requested elements are cleared; the two spare ones stay uninitialised.
  if (p) std::fill(p, p + n, 0.0f);
  return p;
}

float** CTovCModul::NewBufferArray(long n, short m) {
  if (n < 0 || m < 1) return nullptr;
  float** arrays = new (std::nothrow) float*[static_cast<size_t>(m)];
  if (!arrays) {
    Error(kNoMemory);
    return nullptr;
  }
  std::fill(arrays, arrays + m, nullptr);
  // Registered before the inner arrays are made, so if one of them fails, the pointer array and
  // the arrays made so far are still freed with the module.
  KeepBufferArray(arrays);
  for (short j = 0; j < m; ++j)
    if (!(arrays[j] = NewBuffer(n))) return nullptr;
  return arrays;
}

// The caller owns the result and must either hand it to a grid output or free it with
// DeleteMatrix. With ny of 0 it is an array of one null pointer, not null.
float** CTovCModul::NewMatrix(long nx, long ny) {
  if (nx < 0 || ny < 0 || ny > std::numeric_limits<int32_t>::max() - 1) return nullptr;
  float** rows = new (std::nothrow) float*[static_cast<size_t>(ny) + 1];
  if (!rows) {
    Error(kNoMemory);
    return nullptr;
  }
  // Null entries let DeleteMatrix run over all ny rows even when only some were allocated.
  std::fill(rows, rows + ny + 1, nullptr);
  for (long r = 0; r < ny; ++r) {
    if (nx > std::numeric_limits<int32_t>::max() - 1 ||
        !(rows[r] = new (std::nothrow) float[static_cast<size_t>(nx) + 1])) {
      DeleteMatrix(rows, ny);
      Error(kNoMemory);
      return nullptr;
    }
  }
  return rows;
}

// ny must be the row count given to NewMatrix: a smaller one would leak rows, a larger one would
// read past the pointer array.
void CTovCModul::DeleteMatrix(float** rows, long ny) {
  if (!rows) return;
  for (long r = 0; r < ny; ++r) delete[] rows[r];
  delete[] rows;
}

// On failure *out is left unchanged. An input of Size 0 that has data also returns 0, but does set
// *out.
long CTovCModul::CopyInputData(short i, float** out) {
  if (i < 0 || i >= InputCount) return 0;
  const CTovModInput& in = Inputs[static_cast<size_t>(i)];
  if (!in.Data) return 0;
  float* p = NewBuffer(in.Size);
  if (!p) return 0;
  std::copy(in.Data, in.Data + in.Size, p);
  *out = p;
  return in.Size;
}

long CTovCModul::CopyInputChannel(short i, short c, float** out) {
  if (i < 0 || i >= InputCount || c < 0 || c >= kModuleChannels) return 0;
  const CTovModInput& in = Inputs[static_cast<size_t>(i)];
  const float* src = in.ChannelData[static_cast<size_t>(c)];
  if (!src) return 0;
  float* p = NewBuffer(in.Size);
  if (!p) return 0;
  // Channels of one signal may differ in length: never read past this one.
  const long have = std::min(in.Size, in.ChannelSize[static_cast<size_t>(c)]);
  // With a Size of 100, a channel of 80 samples gives 80 copied values and 20 zeros, while one of
  // 120 samples is cut at 100.
  std::copy(src, src + have, p);
  std::fill(p + have, p + in.Size, 0.0f);
  *out = p;
  return in.Size;
}

// Returns a new scratch array and leaves x unchanged: 1, 2, 6 has the mean 3 and becomes -2, -1,
// 3. The sum is kept in double to limit rounding over long arrays. For n below 1 nothing is
// computed and *mean is not written.
float* CTovCModul::CopyWithoutMean(const float* x, long n, double* mean) {
  float* p = NewBuffer(n);
  if (!p || n < 1) return p;
  double sum = 0;
  for (long i = 0; i < n; ++i) sum += x[i];
  const double m = sum / static_cast<double>(n);
  for (long i = 0; i < n; ++i) p[i] = static_cast<float>(x[i] - m);
  if (mean) *mean = m;
  return p;
}

void CTovCModul::KeepBuffer(float* p) { buffers_.push_back({p, nullptr}); }
void CTovCModul::KeepBufferArray(float** p) { buffers_.push_back({nullptr, p}); }

// Finds the entry by address and sets it to null rather than erasing it, so the destructor skips
// it. A pointer that was never registered is ignored, which lets the data setters pass arrays from
// elsewhere.
void CTovCModul::ReleaseBuffer(const void* p) {
  if (!p) return;
  for (Buffer& b : buffers_) {
    if (b.floats == p) {
      b.floats = nullptr;
      return;
    }
    if (b.pointers == p) {
      b.pointers = nullptr;
      return;
    }
  }
}

// ---------------------------------------------------------------- outputs

bool CTovCModul::CreateOutputAt(short idx, short from) {
  auto* s = new (std::nothrow) CTovSignal;
  if (!s) {
    Error(kNoMemory);
    return false;
  }
  // A from of -1, or one naming an empty slot, leaves the new signal without a copied header.
  if (from >= 0 && from < kModuleInputs && Inputs[static_cast<size_t>(from)].Signal)
    s->CopyHeader(*Inputs[static_cast<size_t>(from)].Signal);
  // A signal already held by the slot is deleted here.
  Outputs[static_cast<size_t>(idx)].reset(s);
  // The maximum keeps the count when a slot below the end is filled again.
  OutputCount = std::max<short>(OutputCount, static_cast<short>(idx + 1));
  // Each created output takes one number of the result count, so after two outputs the first
  // result text goes to Results[2].
  ++ResultCount;
  return true;
}

// Does not move CurrentOutput. Outputs can thus be prepared first, each with the header of its own
// input, and then filled in order by the data setters.
short CTovCModul::NewOutput(short i) {
  if (OutputCount >= kModuleOutputs || i < 0 || i >= kModuleInputs) return -1;
  const short idx = OutputCount;
  return CreateOutputAt(idx, i) ? idx : -1;
}

short CTovCModul::NewGridOutput(float** rows, long xsize, long ysize, float xshift, float yshift, float xscale,
                                float yscale, const char* title) {
  if (OutputCount >= kModuleOutputs) return -1;
  const short idx = OutputCount;
  if (!CreateOutputAt(idx, -1)) return -1;
  CTovSignal* s = Outputs[static_cast<size_t>(idx)].get();
  s->Shift = xshift;
  s->Scale = xscale;
  s->Grid.yshift = yshift;
  s->Grid.yscale = yscale;
  s->SetTitle(title, 0);
  // SetDataGrid advances before it attaches, so stepping back by one makes it land on the new
  // slot: for idx 2 the value is set to 1 and advances to 2. The new slot is then the current
  // output for later setters.
  CurrentOutput = static_cast<short>(idx - 1);
  SetDataGrid(rows, xsize, ysize);
  s->Dim = 3;
  return idx;
}

// CurrentOutput starts at -1, so the first call reaches slot 0. A signal already made by NewOutput
// is kept with its header; only an empty slot gets a new one, based on input 0.
CTovSignal* CTovCModul::AdvanceOutput() {
  if (CurrentOutput < kModuleOutputs) ++CurrentOutput;  // stays past the end once there
  if (CurrentOutput < 0 || CurrentOutput >= kModuleOutputs) {
    Error(kBadOutput);
    return nullptr;
  }
  auto& slot = Outputs[static_cast<size_t>(CurrentOutput)];
  if (!slot && !CreateOutputAt(CurrentOutput, 0)) return nullptr;
  return slot.get();
}

// Unlike AdvanceOutput it neither moves nor creates, so an attribute setter called before the
// first data setter only reports an error.
CTovSignal* CTovCModul::CurrentSignal() {
  if (CurrentOutput < 0 || CurrentOutput >= kModuleOutputs || !Outputs[static_cast<size_t>(CurrentOutput)]) {
    Error(kBadOutput);
    return nullptr;
  }
  return Outputs[static_cast<size_t>(CurrentOutput)].get();
}

void CTovCModul::SetData(float* data, long n) {
  CTovSignal* s = AdvanceOutput();
  if (!s) return;
  // Taken off the scratch list before the signal receives it, otherwise the destructor would
  // delete samples that the output still uses. When no slot is available the function has already
  // returned, and the array stays registered and is freed with the module.
  ReleaseBuffer(data);
  s->SetData(data, static_cast<int32_t>(n));
}

// The sample arrays leave the scratch list, but the pointer array itself stays on it. With dim
// below 1 no samples are attached, although CurrentOutput has already moved.
void CTovCModul::SetDataChannels(float** arrays, const long* sizes, short dim) {
  CTovSignal* s = AdvanceOutput();
  if (!s || dim < 1) return;
  std::vector<int32_t> n(static_cast<size_t>(dim));
  for (short c = 0; c < dim; ++c) {
    ReleaseBuffer(arrays[c]);
    n[static_cast<size_t>(c)] = static_cast<int32_t>(sizes[c]);
  }
  s->SetMultiData(arrays, n.data(), dim);
}

void CTovCModul::SetDataChannelsEqual(float** arrays, long size, short dim) {
  // The minimum of 1 keeps a negative dim from turning into a huge vector size; SetDataChannels
  // then rejects the original dim.
  std::vector<long> sizes(static_cast<size_t>(std::max<short>(dim, 1)), size);
  SetDataChannels(arrays, sizes.data(), dim);
}

// Expects rows that are not on the scratch list, such as those of NewMatrix, because nothing is
// released from it here.
void CTovCModul::SetDataGrid(float** rows, long xsize, long ysize) {
  CTovSignal* s = AdvanceOutput();
  if (!s) return;
  s->SetGrid(rows, static_cast<int32_t>(xsize), static_cast<int32_t>(ysize));
}

short CTovCModul::SetTitle(const wxString& text, short mode) {
  CTovSignal* s = CurrentSignal();
  return s ? s->SetTitle(Utf8(text), mode) : 0;
}

// Empties the title first, so the text is set on a blank title whatever the mode.
short CTovCModul::SetTitleText(const wxString& text, short mode) {
  ClearTitle();
  return SetTitle(text, mode);
}

void CTovCModul::ClearTitle() {
  if (CTovSignal* s = CurrentSignal()) s->Title[0] = 0;
}

void CTovCModul::SetUnitX(const wxString& unit) { if (CTovSignal* s = CurrentSignal()) s->UnitX = Utf8(unit); }
void CTovCModul::SetUnitY(const wxString& unit) { if (CTovSignal* s = CurrentSignal()) s->UnitY = Utf8(unit); }
void CTovCModul::SetScale(float scale) { if (CTovSignal* s = CurrentSignal()) s->Scale = scale; }
void CTovCModul::SetShift(float shift) { if (CTovSignal* s = CurrentSignal()) s->Shift = shift; }
void CTovCModul::SetNoct(short n) { if (CTovSignal* s = CurrentSignal()) s->Noct = n; }
void CTovCModul::SetNvoice(short n) { if (CTovSignal* s = CurrentSignal()) s->Nvoice = n; }
void CTovCModul::SetType(int32_t kind) { if (CTovSignal* s = CurrentSignal()) s->Type = kind; }

// The slot remains the owner. Null is returned for an empty slot as well as for an index out of
// range.
CTovSignal* CTovCModul::GetOutput(short i) const {
  if (i < 0 || i >= kModuleOutputs) return nullptr;
  return Outputs[static_cast<size_t>(i)].get();
}

// The pointer is not returned, so the caller must fetch it with GetOutput first and then delete or
// keep the signal itself. OutputCount stays as it is.
void CTovCModul::DetachOutput(short i) {
  if (i >= 0 && i < kModuleOutputs) Outputs[static_cast<size_t>(i)].release();
}

// ---------------------------------------------------------------- results

short CTovCModul::AddResult(const wxString& text) {
  // Because outputs count as well, texts are refused once outputs and texts together reach 15.
  if (ResultCount >= kModuleResults || ResultCount < 0) return 0;
  Results[static_cast<size_t>(ResultCount++)] = text;
  return 1;
}
// Defined replaces infinities and NaN by the undefined marker before formatting, so the text is
// always a readable number.
short CTovCModul::AddResultDouble(double v) { return AddResult(ShortestText(Defined(v))); }
short CTovCModul::AddResultFloat(float v) { return AddResult(ShortestText(Defined(v))); }
short CTovCModul::AddResultLong(long v) { return AddResult(wxString::Format("%ld", v)); }
short CTovCModul::AddResultShort(short v) { return AddResult(wxString::Format("%d", v)); }

// Return texts have a counter of their own, which outputs do not affect.
short CTovCModul::AddReturn(const wxString& text) {
  if (ReturnCount >= kModuleReturns) return 0;
  Returns[static_cast<size_t>(ReturnCount++)] = text;
  return 1;
}
short CTovCModul::AddReturnDouble(double v) { return AddReturn(ShortestText(Defined(v))); }
short CTovCModul::AddReturnFloat(float v) { return AddReturn(ShortestText(Defined(v))); }
short CTovCModul::AddReturnLong(long v) { return AddReturn(wxString::Format("%ld", v)); }
short CTovCModul::AddReturnShort(short v) { return AddReturn(wxString::Format("%d", v)); }

// ---------------------------------------------------------------- messages

void CTovCModul::Error(const wxString& text) { msg_error(text.utf8_str()); }
void CTovCModul::Warning(const wxString& text) { msg_output(text.utf8_str()); }
void CTovCModul::Info(const wxString& text) { msg_report(text.utf8_str()); }

// ---------------------------------------------------------------- input 0 itself

void CTovCModul::SetProperties(const char* title, const char* unitX, const char* unitY, const char* unitZ,
                               double shift, double yshift, double scale, double yscale) {
  // Changes the signal itself; the Scale and Shift copied into the slot by AddInput keep their old
  // values.
  CTovSignal* s = Inputs[0].Signal;
  if (!s) {
    Error(kMissingSignal);
    return;
  }
  s->Shift = static_cast<float>(shift);
  // A step of 0 or less is not valid and leaves the present one in place, here and for the grid's
  // y step. The origins accept any value.
  if (scale > 0) s->Scale = static_cast<float>(scale);
  s->Title[0] = 0;
  s->SetTitle(title, 0);
  // A null unit becomes an empty text, as a std::string must not be assigned from a null pointer.
  s->UnitX = unitX ? unitX : "";
  s->UnitY = unitY ? unitY : "";
  s->UnitZ = unitZ ? unitZ : "";
  if (yscale > 0) s->Grid.yscale = yscale;
  s->Grid.yshift = yshift;
}

void CTovCModul::SetInputShift(double shift) {
  if (Inputs[0].Signal) Inputs[0].Signal->Shift = static_cast<float>(shift);
}

void CTovCModul::SetInputScale(double scale) {
  if (Inputs[0].Signal) Inputs[0].Signal->Scale = static_cast<float>(scale);
}

// Parameter 0 is the sample index and parameter 1 the new value. It needs exactly one input and
// changes that signal in place; an index that is negative or beyond 32 bits is refused before the
// narrowing cast.
bool CTovCModul::SetValue() {
  if (InputCount != 1 || !Inputs[0].Signal) return false;
  const long i = GetParamLong(0);
  const double v = GetParamDouble(1);
  if (i < 0 || i > std::numeric_limits<int32_t>::max()) return false;
  return Inputs[0].Signal->SetValue(static_cast<int32_t>(i), static_cast<float>(v));
}

short CTovCModul::SaveInput(const wxString& file) {
  if (!Inputs[0].Signal) return kRunFailed;
  return Inputs[0].Signal->SaveSignal(Utf8(file)) < 0 ? kRunFailed : 0;
}

// Appends the loaded signal after the existing outputs and counts it as a result, as
// CreateOutputAt does, but leaves CurrentOutput where it is. If loading fails, the local
// unique_ptr deletes the signal and no count changes.
short CTovCModul::LoadOutput(const wxString& file) {
  if (OutputCount >= kModuleOutputs) return kRunFailed;
  auto s = std::unique_ptr<CTovSignal>(new (std::nothrow) CTovSignal);
  if (!s || s->LoadSignal(Utf8(file)) < 0) return kRunFailed;
  Outputs[static_cast<size_t>(OutputCount++)].reset(s.release());
  ++ResultCount;
  return 1;
}

// ---------------------------------------------------------------- unit texts

wxString CTovCModul::ReciprocalUnit(const wxString& unit) { return ::ReciprocalUnit(unit); }

// The index is clamped, not rejected: -1 uses slot 0 and 20 uses slot 14. An empty slot reports an
// error and passes an empty unit on. The three functions below treat i the same way.
wxString CTovCModul::ReciprocalUnitX(short i) const {
  return ::ReciprocalUnit(Inputs[static_cast<size_t>(std::clamp<short>(i, 0, kModuleInputs - 1))].GetUnitX());
}
wxString CTovCModul::ReciprocalUnitY(short i) const {
  return ::ReciprocalUnit(Inputs[static_cast<size_t>(std::clamp<short>(i, 0, kModuleInputs - 1))].GetUnitY());
}
wxString CTovCModul::SquaredUnitX(short i) const {
  return ::SquaredUnit(Inputs[static_cast<size_t>(std::clamp<short>(i, 0, kModuleInputs - 1))].GetUnitX());
}
wxString CTovCModul::SquaredUnitY(short i) const {
  return ::SquaredUnit(Inputs[static_cast<size_t>(std::clamp<short>(i, 0, kModuleInputs - 1))].GetUnitY());
}
wxString CTovCModul::ProductUnit() const { return ::ProductUnit(Inputs[0].GetUnitY(), Inputs[0].GetUnitX()); }
wxString CTovCModul::CrossProductUnit() const {
  return ::CrossProductUnit(Inputs[0].GetUnitY(), Inputs[1].GetUnitY(), Inputs[0].GetUnitX());
}
