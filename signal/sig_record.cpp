/*
 * Manages the memory and numbers of one signal: the cells of a grid and a chain of sample channels
 * whose first node is the record itself. Replacing samples normally releases the old ones first,
 * AttachData being the exception, and then sets Dim, the channel count that bounds the queries.
 * Samples are stored unchecked, so Validate has to run after a change; it marks bad samples and
 * fills the extremes that the range queries hand out. The contour list has its own lifetime and
 * survives a change of samples.
 */
#include "signal/sig_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// ---------------------------------------------------------------- grid

void CTovSigGrid::Free() {
  if (!rows) return;
  for (int32_t r = 0; r < ysize; ++r) delete[] rows[r];
  delete[] rows;
  rows = nullptr;
  xsize = ysize = 0;
  yshift = yscale = 0.0;
}

float** CTovSigGrid::Alloc(int32_t nx, int32_t ny) {
  Free();
  xsize = nx;
  ysize = ny;
  if (nx < 1 || ny < 1) return nullptr;
  rows = new (std::nothrow) float*[static_cast<size_t>(ny) + 1];
  if (!rows) return nullptr;
  // The row pointers are null before the first row is allocated, so Free can clear a half-built
  // matrix: if row 3 of 5 fails, rows 0 to 2 are deleted and deleting the null rows 3 and 4 does
  // nothing.
  std::fill(rows, rows + ny + 1, nullptr);
  for (int32_t r = 0; r < ny; ++r) {
    rows[r] = new (std::nothrow) float[static_cast<size_t>(nx) + 1];
    if (!rows[r]) {
      Free();
      return nullptr;
    }
  }
  return rows;
}

CTovSigGrid& CTovSigGrid::operator=(const CTovSigGrid& other) {
  // Self-assignment has to leave here, since Free would release the very cells that are to be
  // copied.
  if (this == &other) return *this;
  Free();
  xsize = other.xsize;
  ysize = other.ysize;
  yshift = other.yshift;
  yscale = other.yscale;
  if (other.rows) {
    double ys = yshift, yc = yscale;
    if (!Alloc(other.xsize, other.ysize)) return *this;
    yshift = ys;
    yscale = yc;
    for (int32_t r = 0; r < ysize; ++r)
      std::copy(other.rows[r], other.rows[r] + xsize, rows[r]);
  }
  return *this;
}

void CTovSigGrid::CopyHeader(const CTovSigGrid& other) {
  if (this == &other) return;
  Free();
  xsize = other.xsize;
  ysize = other.ysize;
  yshift = other.yshift;
  yscale = other.yscale;
}

bool CTovSigGrid::GetYRange(double& lower, double& upper, bool origin) const {
  if (!rows) return false;
  lower = origin ? yshift : 0.0;
  upper = lower + (ysize - 1) * yscale;
  return true;
}

bool CTovSigGrid::GetValueRange(double& lower, double& upper) const {
  if (!rows) return false;
  // Undefined cells (and any that are not numbers) are gaps, not values.
  float lo = kUndefined, hi = -kUndefined;
  for (int32_t r = 0; r < ysize; ++r)
    for (int32_t c = 0; c < xsize; ++c) {
      const float v = rows[r][c];
      if (v == kUndefined || !std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  // lo starts at the largest float and hi at its negative, so they are still crossed only if no
  // defined cell was met. A single cell of 3 gives lo = hi = 3 and passes.
  if (lo > hi) return false;
  lower = lo;
  upper = hi;
  return true;
}

// ---------------------------------------------------------------- record

CTovSigRecord::CTovSigRecord() {
  Title[0] = '\0';
  Clear();
}

CTovSigRecord::~CTovSigRecord() {
  FreeData();
  FreeContours();
}

void CTovSigRecord::FreeContours() {
  delete[] ContourStart;
  delete[] ContourCode;
  ContourStart = nullptr;
  ContourCode = nullptr;
  ContourCount = 0;
}

// The arrays must not be those the record already holds, because the old ones are deleted before
// the new pointers are stored.
void CTovSigRecord::SetContours(int32_t* starts, uint8_t* codes, int16_t count) {
  FreeContours();
  ContourStart = starts;
  ContourCode = codes;
  ContourCount = count < 0 ? 0 : count;
}

bool CTovSigRecord::NewContours(int16_t count) {
  FreeContours();
  if (count <= 0) return true;
  int32_t* starts = new (std::nothrow) int32_t[static_cast<size_t>(count) + 1]();
  uint8_t* codes = new (std::nothrow) uint8_t[static_cast<size_t>(count) + 1]();
  if (!starts || !codes) {
    delete[] starts;
    delete[] codes;
    return false;
  }
  // The closing entry gives the last line an end, as the next start does for the others. Size is
  // read here, so channel 1 must have its samples before this call.
  starts[count] = Size;
  SetContours(starts, codes, count);
  return true;
}

void CTovSigRecord::FreeData() {
  delete[] Data;
  Data = nullptr;
  // Channel 1 is the record itself and must not be deleted, so the walk starts at the second node
  // and reads each successor before its node goes.
  CTovChannel* c = next;
  while (c) {
    CTovChannel* n = c->next;
    delete[] c->Data;
    delete c;
    c = n;
  }
  next = nullptr;
  Size = 0;
  Dim = 0;
  Grid.Free();
}

void CTovSigRecord::SetData(float* data, int32_t n) {
  FreeData();
  AttachData(data, n);
}

void CTovSigRecord::AttachData(float* data, int32_t n) {
  Data = data;
  Size = data ? n : 0;
  // Further channels may still hang on the record, so Dim is raised to 1 but not lowered: a
  // three-channel record keeps 3 when channel 1 is swapped. A null array clears Dim only without a
  // second channel.
  if (data) Dim = std::max<int16_t>(Dim, 1);
  else if (!next) Dim = 0;
}

bool CTovSigRecord::SetMultiData(float** data, const int32_t* sizes, int16_t dim) {
  if (dim < 1 || !data || !sizes) return false;
  // The incoming arrays must not belong to this record, since its old samples are deleted here
  // before the pointers are stored.
  FreeData();
  Data = data[0];
  Size = sizes[0];
  Dim = 1;
  CTovChannel* last = this;
  for (int16_t i = 1; i < dim; ++i) {
    CTovChannel* c = new CTovChannel;
    c->Data = data[i];
    c->Size = sizes[i];
    last->next = c;
    last = c;
  }
  Dim = dim;
  // Kind 1 allows a single channel only, and Validate would reject it with more; other kinds keep
  // their Type.
  if (dim != 1 && Type == kSigSignal) Type = kSigChannel;
  return true;
}

bool CTovSigRecord::SetMultiData(float** data, int32_t size, int16_t dim) {
  if (dim < 1) return false;
  std::vector<int32_t> sizes(static_cast<size_t>(dim), size);
  return SetMultiData(data, sizes.data(), dim);
}

int16_t CTovSigRecord::CopyData(const CTovSigRecord& other) {
  if (this == &other) return 1;
  FreeData();
  CTovChannel* last = nullptr;
  int16_t copied = 0;
  for (const CTovChannel* src = &other; src && copied < other.Dim; src = src->next) {
    if (!src->Data) break;
    float* d = new (std::nothrow) float[static_cast<size_t>(src->Size) + 2];
    if (!d) return 0;
    std::copy(src->Data, src->Data + src->Size, d);
    d[src->Size] = d[src->Size + 1] = 0.0f;
    // The first pass fills the record itself, later passes a new node. Samples are allocated
    // before the node and released if the node fails, so no node is linked without Data, and Dim
    // counts complete channels only.
    CTovChannel* dst = this;
    if (last) {
      dst = new (std::nothrow) CTovChannel;
      if (!dst) {
        delete[] d;
        return 0;
      }
      last->next = dst;
    }
    dst->Data = d;
    dst->Size = src->Size;
    dst->MaxY = src->MaxY;
    dst->MinY = src->MinY;
    dst->ArgMaxY = src->ArgMaxY;
    dst->ArgMinY = src->ArgMinY;
    last = dst;
    Dim = ++copied;
  }
  return 1;
}

bool CTovSigRecord::SetValue(int32_t i, float v) {
  if (!Data || i < 0 || i >= Size) return false;
  Data[i] = v;
  return true;
}

// The origin and step are not arguments, and old cells take theirs along when freed, so yshift and
// yscale have to be set after this call. Free deletes ysize rows, so ny must match the rows handed
// over.
void CTovSigRecord::SetGrid(float** r, int32_t nx, int32_t ny) {
  Grid.Free();
  Grid.rows = r;
  Grid.xsize = nx;
  Grid.ysize = ny;
  Type = kSigGrid;
}

int16_t CTovSigRecord::SetTitle(const char* text, int16_t mode) {
  if (!text) return 0;
  size_t lt = std::strlen(text), lo = std::strlen(Title);
  // The limit leaves room for the two brackets of mode 2: 198 + 2 characters put the closing zero
  // at index 200, inside the 202 bytes.
  if (lt + lo > static_cast<size_t>(kMaxTitle)) return 0;
  std::string old = Title, t;
  switch (mode) {
    case 0: t = std::string(text) + old; break;
    case 1: t = old + text; break;
    case 2: t = std::string(text) + "(" + old + ")"; break;
    default: return 0;
  }
  std::memcpy(Title, t.c_str(), t.size() + 1);
  Title[200] = '\0';
  return 0;
}

std::string CTovSigRecord::GetTitle(int16_t n) const {
  std::string t = Title;
  if (n > 0 && t.size() > static_cast<size_t>(n)) t.resize(static_cast<size_t>(n));
  return t;
}

void CTovSigRecord::SetComment(const char* text) {
  if (text) Comment = text;
}

void CTovSigRecord::AppendComment(const char* text) {
  if (text) Comment += text;
}

void CTovSigRecord::Clear() {
  FreeData();
  Comment.clear();
  Title[0] = '\0';
  UnitX.clear();
  UnitY.clear();
  UnitZ.clear();
  Type = kSigSignal;
  Noct = Nvoice = 0;
  Dim = 0;
  Shift = Scale = 0.0f;
}

// Expects an empty title: SetTitle puts the new text before the old one, so without the Clear that
// both callers make first the titles would pile up. Dim and the samples are left to the caller.
void CTovSigRecord::CopyAttributes(const CTovSigRecord& other) {
  UnitX = other.UnitX;
  UnitY = other.UnitY;
  UnitZ = other.UnitZ;
  SetTitle(other.Title, 0);
  Comment = other.Comment;
  Shift = other.Shift;
  Scale = other.Scale;
  Type = other.Type;
  Noct = other.Noct;
  Nvoice = other.Nvoice;
}

void CTovSigRecord::CopyHeader(const CTovSigRecord& other) {
  if (this == &other) return;
  Clear();
  CopyAttributes(other);
  Grid.CopyHeader(other.Grid);
}

CTovSigRecord& CTovSigRecord::operator=(const CTovSigRecord& other) {
  if (this == &other) return *this;
  Clear();
  if (!CopyData(other)) return *this;
  CopyAttributes(other);
  // CopyData counts only channels with samples, so a grid without any would end with Dim 0; taking
  // over the other count keeps the 3 that Validate demands of a grid.
  Dim = other.Dim;
  Grid = other.Grid;
  return *this;
}

int32_t CTovSigRecord::GetSize() const { return Type == kSigGrid ? Grid.xsize : Size; }

const CTovChannel* CTovSigRecord::GetChannel(int16_t n) const {
  if (n < 1 || n > Dim) return nullptr;
  const CTovChannel* c = this;
  for (int16_t i = 1; c && i < n; ++i) c = c->next;
  return c;
}

std::vector<const CTovChannel*> CTovSigRecord::ChannelList(int32_t* longest) const {
  std::vector<const CTovChannel*> list;
  int32_t most = 0;
  int16_t k = 0;
  for (const CTovChannel* c = this; c && k < Dim && c->Data; c = c->next, ++k) {
    list.push_back(c);
    most = std::max(most, c->Size);
  }
  if (longest) *longest = most;
  return list;
}

CTovChannel* CTovSigRecord::GetChannel(int16_t n) {
  return const_cast<CTovChannel*>(static_cast<const CTovSigRecord*>(this)->GetChannel(n));
}

float* CTovSigRecord::GetData(int16_t n) const {
  // The swap is needed because dropping the sign alone would turn -2, the x axis, into channel 2,
  // which holds the y values in these kinds.
  if ((Type == kSigContour || Type == kSigPlot) && (n == -1 || n == -2)) n = n == -2 ? 1 : 2;
  if (n < 0) n = static_cast<int16_t>(-n);
  const CTovChannel* c = GetChannel(n);
  return c ? c->Data : nullptr;
}

// Ranges that follow from a formula return at once; the rest are turned into a channel number and
// read from the extremes Validate stored, so they are stale if samples changed since. Number 0
// names no channel and gives false.
bool CTovSigRecord::GetRange(int16_t n, double& lower, double& upper, bool origin) const {
  if (n == -2) {
    switch (Type) {
      case kSigSignal:
      case kSigChannel:
      case kSigComplex:
        lower = origin ? Shift : 0.0;
        // With 101 samples, Scale 0.5 and Shift 5 the axis runs from 5 to 55, or from 0 to 50
        // without the origin.
        upper = lower + static_cast<double>(Size - 1) * Scale;
        return true;
      case kSigIbi: {
        if (!Data || Size < 1) return false;
        // A beat lies at the sum of the intervals up to it, so intervals 0.8, 0.9 and 1.0 give an
        // axis from 0.8 to 2.7. The origin flag has no effect here.
        double sum = 0.0;
        for (int32_t i = 0; i < Size; ++i) sum += Data[i];
        lower = Data[0];
        upper = sum;
        return true;
      }
      case kSigGrid:
        lower = origin ? Shift : 0.0;
        upper = lower + static_cast<double>(Grid.xsize - 1) * Scale;
        return true;
      case kSigContour:
      case kSigPlot:
        n = 1;
        break;
      default:
        n = 2;
        break;
    }
  } else if (n == -1) {
    if (Type == kSigContour || Type == kSigPlot) n = 2;
    else if (Type == kSigGrid) return Grid.GetYRange(lower, upper, origin);
    else n = 1;
  } else if (n == -3 && Type == kSigGrid) {
    return Grid.GetValueRange(lower, upper);
  }
  if (n < 0) n = static_cast<int16_t>(-n);
  const CTovChannel* c = GetChannel(n);
  if (!c) return false;
  lower = c->MinY;
  upper = c->MaxY;
  return true;
}

bool CTovSigRecord::GetYRange(double& lower, double& upper) const {
  if (Type != kSigChannel && Type != kSigComplex) return GetRange(-1, lower, upper, false);
  bool any = false;
  int16_t k = 0;
  for (const CTovChannel* c = this; c && k < Dim; c = c->next, ++k) {
    if (!any) {
      lower = c->MinY;
      upper = c->MaxY;
      any = true;
    } else {
      lower = std::min<double>(lower, c->MinY);
      upper = std::max<double>(upper, c->MaxY);
    }
  }
  return any;
}

namespace {

bool DimFitsKind(int32_t type, int16_t dim) {
  switch (type) {
    case kSigSignal:
    case kSigCwt:
    case kSigWpd:
    case kSigDwt:
    case kSigIbi:
      return dim == 1;
    case kSigComplex:
      return dim == 2;
    case kSigPlot:
      return dim == 2 || dim == 3;
    case kSigGrid:
      return dim == 3;
    default:
      return true;
  }
}

}  // namespace

bool CTovSigRecord::Validate() {
  if (!DimFitsKind(Type, Dim)) return false;
  if (Type == kSigGrid) {
    MinY = static_cast<float>(Grid.yshift);
    MaxY = static_cast<float>(Grid.yshift + Grid.ysize * Grid.yscale);
    return true;
  }
  if (!Data) return false;
  if (Type == kSigIbi) {
    // An interval series gets zero extremes, not computed ones. One undefined interval rejects it,
    // as GetRange adds up all intervals for the x axis.
    MaxY = MinY = 0.0f;
    for (int32_t i = 0; i < Size; ++i)
      if (!is_defined_sample(Data[i])) return false;
    return true;
  }
  int16_t k = 0;
  for (CTovChannel* c = this; c && k < Dim; c = c->next, ++k) {
    if (!c->Data) return false;
    // Both extremes need a defined sample to start from; zero would be wrong for a channel whose
    // values all lie above or below it.
    int32_t first = 0;
    while (first < c->Size && !is_defined_sample(c->Data[first])) ++first;
    if (first >= c->Size) {
      for (int32_t i = 0; i < c->Size; ++i) c->Data[i] = kUndefined;
      return false;
    }
    c->MaxY = c->MinY = c->Data[first];
    c->ArgMaxY = c->ArgMinY = XOf(first);
    // The scan starts at 0, not at first, so that leading non-finite samples are replaced too. For
    // NaN, 3, 1, 3 both extremes start as 3 at index 1, the 1 becomes the minimum at index 2, and
    // the last 3 does not displace the earlier maximum.
    for (int32_t i = 0; i < c->Size; ++i) {
      float v = c->Data[i];
      if (!std::isfinite(v)) {
        c->Data[i] = kUndefined;
        continue;
      }
      if (v == kUndefined) continue;
      if (v < c->MinY) {
        c->MinY = v;
        c->ArgMinY = XOf(i);
      } else if (v > c->MaxY) {
        c->MaxY = v;
        c->ArgMaxY = XOf(i);
      }
    }
  }
  return true;
}
