// CTovCanvStyle: the display model inside every canvas: up to 30 signal
// blocks (a 31st for the scroll canvas's scratch signal), up to 30 free text
// items, the plot rectangle, the current block and the window kind; and the
// mapping between world coordinates and pixels, linear or logarithmic per axis.
//
// Pixel results truncate toward zero after adding 0.5 (held within +-2^30,
// pixel.h). Every mapping without a block index works on blocks[current].
// World x is counted from the block's originX; a drawer passes x relative to
// its own signal's origin and WorldToPixelX adds the signal's Shift.
//
// The extents, world windows and tick steps are in canv_world.cpp, the
// settings texts in canv_settings.cpp, the text layout in text_layout.cpp.
// Everything runs on the GUI thread.
#pragma once

#include <wx/colour.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "draw/draw_rect.h"
#include "draw/sig_block.h"
#include "draw/text_item.h"

class wxDC;

inline constexpr int kMaxBlocks = 30;
inline constexpr int kMaxTexts = 30;

class CTovCanvStyle {
 public:
  CTovCanvStyle();
  virtual ~CTovCanvStyle();
  CTovCanvStyle(const CTovCanvStyle&) = delete;
  CTovCanvStyle& operator=(const CTovCanvStyle&) = delete;

  // --- mapping, in the order of the model's operation table --------------
  virtual double BandPixelToWorldX(int32_t px, int n, int32_t py) const;
  virtual double BandPixelToWorldY(int32_t py, int n) const;
  virtual int GetExtra() const { return 0; }
  virtual int32_t WorldToPixelX(double x) const;
  virtual int32_t WorldToPixelY(double y) const;
  virtual int32_t WorldToPixelZ(double z) const;
  virtual int32_t LinToPixelX(double x) const;
  virtual int32_t LinToPixelY(double y) const;
  virtual int32_t LinToPixelZ(double z) const;
  virtual int32_t LogToPixelX(double x) const;
  virtual int32_t LogToPixelY(double y) const;
  virtual int32_t LogToPixelZ(double z) const;
  virtual int32_t LinToLengthX(double x) const;
  virtual int32_t LinToLengthY(double y) const;
  virtual double PixelToWorldX(int32_t px, int n, int32_t py) const;
  virtual double PixelToWorldY(int32_t py, int n, int32_t px) const;
  virtual double PixelToWorldX0(int32_t px, int32_t py) const { return PixelToWorldX(px, 0, py); }
  virtual double PixelToWorldY0(int32_t py, int32_t px) const { return PixelToWorldY(py, 0, px); }
  // scaleX, scaleY, scaleZ of the current block from the plot rectangle
  // (0.001 for an empty or degenerate range).
  virtual void CalcScale();

  // --- zoom ----------------------------------------------------------------
  void ResetZoom(int n);
  void ResetZoom0() { ResetZoom(0); }

  // --- extents, world window and tick steps (canv_world.cpp) ---------------
  void InitOffsets(int n);
  void InitSampling(int n);
  void CalcExtent(int n);
  void CalcGridExtent(int n);
  void FixRangeY(int n);
  void FixRangeX(int n);
  void SurfaceSwap(int n);
  void CalcWorld(int n);
  // The tick step of a range: 0.2, 0.5 or 1 times a power of ten (linear),
  // a whole power of the base, at least 1 (logarithmic). A range of 0 or one
  // that is not a finite number counts as 1.
  static double CalcStep(double minimum, double maximum, bool log, double base);
  static double IntPow(double base, int16_t exponent);
  void CommonOffsetX();
  void CommonSampling();
  void CommonExtent();
  void ShareWorld();
  void CheckLogRanges();

  // --- settings text (canv_settings.cpp) -----------------------------------
  // Parts cut at ';' go to blocks 0, 1, ...; true when a size within
  // 100..1600 x 100..1500 was given.
  bool ApplySettings(const std::string& text, int32_t* width, int32_t* height);

  // --- window text of one block's style (window_text_style.cpp) ----------
  // ReadCanvas takes a "[Canvas 1.1]" section or an old "[Canvas]" one;
  // values out of range are held within their ranges or keep the previous
  // value (see there). false only when the stream ends or the unit, title
  // or 3D section cannot be read.
  static void WriteCanvas(const CTovSigStyle& s, std::ostream& out);
  static bool ReadCanvas(CTovSigStyle& s, std::istream& in);
  static void Write3D(const CTovView3D& v, std::ostream& out);
  static bool Read3D(CTovView3D& v, std::istream& in);

  // --- text layout (text_layout.cpp) ---------------------------------------
  // The longest line of a text in characters (lines as DrawMultiLineText cuts them).
  static int16_t TextColumns(const std::string& text);
  // Draws the lines of a text into a box (align 0 left, 1 right, 2 center;
  // angle 0, 90 or other); returns the number of lines.
  static int DrawMultiLineText(wxDC& dc, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text,
                               int32_t align, int32_t angle);

  // --- queries ---------------------------------------------------------------
  wxColour GetBackgroundColour(int n) const;
  // The channel count of the listed signals of blocks 0..n-1.
  int32_t ChannelsBefore(int n) const;
  // blocks[current], with current held within the block array.
  CTovSigBlock& Current() { return blocks[CurrentIndex()]; }
  const CTovSigBlock& Current() const { return blocks[CurrentIndex()]; }
  // blocks[n] for any n (out of range: block 0).
  CTovSigBlock& Block(int n) { return blocks[Index(n)]; }
  const CTovSigBlock& Block(int n) const { return blocks[Index(n)]; }

  int16_t signalCount = 0;
  int16_t current = 0;
  int16_t textCount = 0;
  std::array<CTovSigBlock, kMaxBlocks + 1> blocks;
  std::array<CTovTextItem, kMaxTexts> texts;
  CTovRect plotRect;
  int16_t windowKind = 0;  // 0 signal window, 1 multiple-signal, 2 scroll, 3 tag

 private:
  static size_t Index(int n) { return n >= 0 && n <= kMaxBlocks ? static_cast<size_t>(n) : 0; }
  size_t CurrentIndex() const { return Index(current); }
  double ShiftOf(const CTovSigBlock& b) const;
};
