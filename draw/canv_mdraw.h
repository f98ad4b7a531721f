// CTovCanvMDraw: the multiple-signal canvas. Every signal has its own area
// with its own axis and signal drawers. The areas are laid out
// automatically (one column for an odd count, two columns for an even one)
// until the user places one; placed areas follow window resizes scaled
// with the canvas and keep their size between drawings.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "draw/area_layout.h"
#include "draw/canv_draw.h"

class CTovCanvMDraw : public CTovCanvDraw {
 public:
  // The multiple-signal windows pass multi = true: every area keeps its own
  // logarithm and colour settings.
  CTovCanvMDraw(int32_t w, int32_t h, bool multi = true);
  ~CTovCanvMDraw() override;

  void Draw(wxDC& dc, bool flag) override;
  void DrawTitles(wxDC& dc) override;
  bool PixelToWorld(double& x, double& y) override;
  void DrawZoomMarkers(wxDC& dc) override;
  void DrawPosMarkers(wxDC& dc) override;
  bool SetSignal(CTovSignal* chain) override;
  void AddSignal(CTovSignal* chain) override;
  // As the drawing canvas; the areas of the later signals move down with
  // their blocks, so a placed area stays with its signal.
  int16_t RemoveSignal(int32_t serial) override;
  int16_t Cut() override;
  void Copy() override;
  int16_t Paste() override;
  void DrawBackground(wxDC& dc, bool flag) override;
  int16_t FindArea(double x, double y) override;
  CTovRect* FindAreaRect(double x, double y) override;
  int16_t SetAreaRect(const CTovRect& r) override;
  void ResetLayout() override;
  // Every block's area rectangle with its section, and the markers block by
  // block (window_text_mdraw.cpp).
  bool WriteWindow(std::ostream& out, const std::string& file, bool byTitle, std::string* error = nullptr) override;
  bool ReadWindow(std::istream& in, const std::string& file, std::string* error = nullptr) override;

  // --- per-area operations ------------------------------------------------
  // Offsets, sampling and extent of a block; a pending zoom reset runs.
  virtual void CalcSignal(int16_t block);
  // The area rectangles for the present canvas size.
  virtual void LayoutAreas(wxDC& dc);
  // Placed areas scaled from their layout size to the canvas size.
  virtual void RescaleAreas(wxDC& dc);
  // Area i cleared in the background colour of block i.
  virtual void ClearArea(wxDC& dc, int16_t area);
  // Block i's title line (when placed outside the plot) and its axis
  // drawer's rectangle inside area i; the stored area stays as it is.
  virtual void PlaceArea(wxDC& dc, int16_t area);
  // One block's markers with the present plot rectangle.
  virtual void DrawZoomMarkersOf(wxDC& dc, int16_t block);
  virtual void DrawPosMarkersOf(wxDC& dc, int16_t block);

  // Area i and the plot rectangle of its last drawing (i < kMaxCanvasAreas).
  const CTovRect& AreaRectOf(int i) const { return areaRects[static_cast<size_t>(i)]; }
  const CTovRect& PlotRectOf(int i) const { return plotRects[static_cast<size_t>(i)]; }
  bool AutoLayout() const { return autoLayout != 0; }

 protected:
  // The rectangle block i's axis drawer gets inside area rectangle r: r less
  // the title line when the block's title stands outside the plot.
  CTovRect TitledArea(wxDC& dc, int16_t block, const CTovRect& r);
  void DrawBlockMarkers(wxDC& dc, bool zoom);
  // The block becomes current with the plot rectangle of its area and its
  // scale factors; answers the block.
  int16_t FocusBlock(int16_t block, const CTovRect& plot);
  // Rectangle r cleared in the background colour of a block.
  void ClearRect(wxDC& dc, const CTovRect& r, int16_t block);
  // With the drawers of `block`: the current block's axes, title box (with
  // `titles` also the title and legend), grid and curve inside the axis
  // rectangle given; its plot rectangle goes to entry plotEntry.
  void DrawBlock(wxDC& dc, int16_t block, size_t plotEntry, bool titles);
  // Moves a title that took lines off the top of the plot into the empty
  // band above it (see the definition), giving the plot back its height.
  void LiftTitle(const CTovSigBlock& b, const CTovRect& laidOut);
  // A block's samples in its visible x range to the clipboard as text;
  // false when nothing could go there.
  bool PutSamples(int16_t block);
  // After a window text was read: the automatic layout goes on when the
  // areas read are the ones it makes, else they count as placed.
  void KeepReadAreas();

  std::array<CTovRect, kMaxCanvasAreas> plotRects{};
  std::array<CTovRect, kMaxCanvasAreas> areaRects{};
  int16_t autoLayout = 1;
};
