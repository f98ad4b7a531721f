// The in-memory form of one signal: channels of float samples, the matrix of
// a grid signal, the contour list of a contour signal, and the attributes
// that describe them.
//
// Ownership: the record owns every sample array, channel node, grid cell and
// contour array. Arrays handed to SetData, AttachData, SetMultiData, SetGrid
// and SetContours become the record's and are released with delete[]; arrays
// the record allocates itself hold Size + 2 floats (grid rows xsize + 1), so a
// scan may read the element at index Size.
//
// Undefined samples: a sample that is not a finite number is stored as the
// largest float (kUndefined); Validate makes it so and every user skips it.
//
// No locking inside; the signal bar protects listed signals from deletion.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// The kinds of signal (one value of CTovSigRecord::Type at a time; catalogue
// masks combine them as bits).
enum CTovSigKind : int32_t {
  kSigSignal = 1,      // single-channel signal
  kSigCwt = 2,         // continuous wavelet transform (Noct*Nvoice rows in channel 1)
  kSigWpd = 4,         // wavelet packet decomposition
  kSigDwt = 8,         // discrete wavelet transform
  kSigEmap = 16,       // energy map
  kSigContour = 32,    // contour lines: point channels x, y, z plus the contour list
  kSigPlot = 64,       // x/y or x/y/z plot
  kSigChannel = 128,   // multi-channel signal
  kSigComplex = 256,   // complex signal (channel 1 real, channel 2 imaginary)
  kSigIbi = 512,       // inter-beat-interval series
  kSigGrid = 1024,     // grid; the values live in CTovSigGrid
};

// The marker of an undefined sample.
inline constexpr float kUndefined = FLT_MAX;

// One channel: a node of a singly linked list. Extremes and their x positions
// are meaningful after CTovSigRecord::Validate.
struct CTovChannel {
  CTovChannel* next = nullptr;
  float* Data = nullptr;  // owned by the record
  int32_t Size = 0;
  float MaxY = 0.0f;
  float MinY = 0.0f;
  float ArgMaxY = 0.0f;
  float ArgMinY = 0.0f;
};

// The matrix of a grid signal: ysize rows of xsize values. The x of column j
// is Shift + j*Scale of the record, the y of row r is yshift + r*yscale.
class CTovSigGrid {
 public:
  CTovSigGrid() = default;
  ~CTovSigGrid() { Free(); }
  CTovSigGrid(const CTovSigGrid&) = delete;

  // Releases the cells and zeroes all fields; without cells nothing changes.
  void Free();
  // Frees, stores the sizes and allocates ysize rows of xsize + 1 floats
  // (values not initialised). Null, with everything released, on failure or
  // on sizes below 1.
  float** Alloc(int32_t xsize, int32_t ysize);
  // Copies sizes, origin, step and every cell; left empty when allocation fails.
  CTovSigGrid& operator=(const CTovSigGrid& other);
  // Frees, then copies the sizes, yshift and yscale (no cells).
  void CopyHeader(const CTovSigGrid& other);
  // false without cells; else lower = yshift (origin flag) or 0, and
  // upper = lower + (ysize - 1)*yscale.
  bool GetYRange(double& lower, double& upper, bool origin) const;
  // false without a defined cell; else the smallest and largest defined
  // cell (undefined cells, and cells that are not numbers, are left out).
  bool GetValueRange(double& lower, double& upper) const;

  float** rows = nullptr;  // ysize + 1 row pointers, owned
  int32_t xsize = 0;
  int32_t ysize = 0;
  double yshift = 0.0;
  double yscale = 0.0;
};

// One signal. The record begins with channel 1 itself, so the channel list
// can be walked from the record as from a node: for (const CTovChannel* c =
// &rec; c; c = c->next).
class CTovSigRecord : public CTovChannel {
 public:
  static constexpr int kTitleBytes = 202;
  static constexpr int kMaxTitle = 198;  // longest title SetTitle builds

  CTovSigRecord();
  ~CTovSigRecord();
  CTovSigRecord(const CTovSigRecord&) = delete;
  // Deep copy of channels, attributes (all three units) and grid (not the
  // contour list). When copying the channels fails, only the channels copied so far stay.
  CTovSigRecord& operator=(const CTovSigRecord& other);

  // --- data -----------------------------------------------------------
  // FreeData, then channel 1 becomes the array with n samples; Dim 1 when
  // the array is not null.
  void SetData(float* data, int32_t n);
  // As SetData without releasing the previous array of channel 1 (its owner
  // keeps it). The new array becomes the record's; AttachData(nullptr, 0)
  // detaches it again, leaving its release to the caller.
  void AttachData(float* data, int32_t n);
  // FreeData, then the dim arrays become the channels in order (dim >= 1,
  // else nothing happens and false is returned). With dim other than 1 a
  // record of kind 1 becomes kind 128.
  bool SetMultiData(float** data, const int32_t* sizes, int16_t dim);
  bool SetMultiData(float** data, int32_t size, int16_t dim);
  // Releases the samples and the channel nodes after the first, the grid
  // cells; Size and Dim become 0. Extremes, attributes and contours stay.
  void FreeData();
  // FreeData, then a deep copy of the other record's channels with their
  // extremes and positions. 1, or 0 when an allocation fails (the channels
  // copied so far stay, Dim counts them).
  int16_t CopyData(const CTovSigRecord& other);
  // Stores v as sample i of channel 1; false without data or i out of range.
  bool SetValue(int32_t i, float v);
  // Frees the old cells, attaches the rows (ysize + 1 pointers, rows of
  // xsize + 1 floats, allocated with new[]) and sets Type to kSigGrid.
  void SetGrid(float** rows, int32_t xsize, int32_t ysize);
  // Replaces the contour list: count + 1 starts (the last the total point
  // count) and count + 1 codes, both owned from then on; null arrays with
  // count 0 clear it.
  void SetContours(int32_t* starts, uint8_t* codes, int16_t count);
  // Replaces the contour list by count lines with zero starts and codes and
  // the closing entry set to channel 1's Size (the total point count).
  // false, with an empty list, when memory is short; count 0 clears it.
  bool NewContours(int16_t count);

  // --- attributes -----------------------------------------------------
  // Builds the title from text and the old title: mode 0 text + old, 1 old +
  // text, 2 text "(" old ")". Nothing happens for a null text, an unknown mode,
  // or when both lengths together exceed 198. Returns 0.
  int16_t SetTitle(const char* text, int16_t mode);
  int16_t SetTitle(const std::string& text, int16_t mode) { return SetTitle(text.c_str(), mode); }
  // The title, cut to n characters when n > 0.
  std::string GetTitle(int16_t n = 0) const;
  void SetComment(const char* text);
  void AppendComment(const char* text);
  // FreeData, empties comment, title and units; Type 1, Noct, Nvoice, Dim,
  // Shift and Scale 0. The contour list stays.
  void Clear();
  // Clear, then copies the three units, title, comment, Shift, Scale, Type,
  // Noct, Nvoice and the grid header; no samples, no contours.
  void CopyHeader(const CTovSigRecord& other);

  // --- queries --------------------------------------------------------
  // xsize for a grid, else channel 1's Size.
  int32_t GetSize() const;
  // Samples of channel n (from 1). For CONTOUR and PLOT -2 is channel 1 (x)
  // and -1 channel 2 (y); other negatives mean channel |n|. Null when the
  // channel does not exist.
  float* GetData(int16_t n) const;
  const CTovChannel* GetChannel(int16_t n) const;  // n from 1, null when missing
  // The channel of the y values: channel 2 of plots and contours, else 1.
  const CTovChannel* YChannel() const { return GetChannel(Type == kSigPlot || Type == kSigContour ? 2 : 1); }
  // The channels with samples, in chain order (at most Dim), and the largest
  // sample count among them in *longest.
  std::vector<const CTovChannel*> ChannelList(int32_t* longest = nullptr) const;
  CTovChannel* GetChannel(int16_t n);
  float GetArgMaxY() const { return ArgMaxY; }
  float GetArgMinY() const { return ArgMinY; }
  // n = -2 the x axis, -1 the y axis, -3 a grid's values, else channel |n|'s
  // extremes. false, outputs unchanged, when that does not exist.
  bool GetRange(int16_t n, double& lower, double& upper, bool origin) const;
  // Kinds 128 and 256: extremes over all channels; else GetRange(-1, .., false).
  bool GetYRange(double& lower, double& upper) const;
  // Checks Dim against Type, replaces non-finite samples by kUndefined and
  // computes each channel's extremes and their positions (ties keep the
  // earlier sample). false for a wrong channel count, missing samples, a
  // channel without a defined sample, or an IBI series with an undefined one.
  bool Validate();

  // x of sample i, in single precision as every user computes it.
  float XOf(int32_t i) const { return Shift + static_cast<float>(i) * Scale; }

  char Title[kTitleBytes];
  std::string Comment;
  int16_t Dim = 0;
  CTovSigGrid Grid;
  std::string UnitX, UnitY, UnitZ;
  int32_t Type = kSigSignal;
  int16_t Noct = 0;
  int16_t Nvoice = 0;
  float Shift = 0.0f;
  float Scale = 0.0f;
  int32_t* ContourStart = nullptr;  // ContourCount + 1 entries
  uint8_t* ContourCode = nullptr;   // ContourCount + 1 entries
  int16_t ContourCount = 0;

 private:
  void FreeContours();
  // UnitX, UnitY, title, comment, Shift, Scale, Type, Noct, Nvoice.
  void CopyAttributes(const CTovSigRecord& other);
};

// true for a value that is a number and not the undefined marker.
inline bool is_defined_sample(float v) { return std::isfinite(v) && v != kUndefined; }
