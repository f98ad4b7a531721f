// CTovCanvDraw: the canvas that shows signals. It keeps up to 30 signals in
// the blocks of its display model, makes their drawers by kind
// (drawer_factory.h), lays out the canvas area, draws background, axes,
// grid and curves into the back buffer and titles, text items and markers
// over it, and handles the canvas objects, zoom markers, clipboard commands
// and picture export (canv_objects.cpp). A plain CTovCanvDraw overlays its
// signals in one plot area with the drawers of block 0.
//
// The canvas needs no display: a batch run builds one without a host and
// saves its picture (SaveBitmap).
#pragma once

#include <wx/image.h>

#include <cstdint>
#include <iosfwd>
#include <string>

#include "draw/canv_zoom.h"

class CTovSignal;

// Bitmap types of SaveBitmap.
enum CTovBitmapType : int { kBitmapBmp = 1, kBitmapXpm = 9, kBitmapPng = 15, kBitmapJpeg = 17 };

class CTovCanvDraw : public CTovCanvZoom {
 public:
  CTovCanvDraw(int32_t w, int32_t h, bool multi);
  ~CTovCanvDraw() override;

  // --- the canvas interface --------------------------------------------
  void Draw(wxDC& dc, bool flag) override;
  void DrawTitles(wxDC& dc) override;
  double PixelToWorldX(double px) override;
  double PixelToWorldY(double py) override;
  bool PixelToWorld(double& x, double& y) override;
  void RefreshCanvas() override;
  CTovRect* FindObject(double x, double y) override;
  int16_t SetObjectRect(const CTovRect& r) override;
  CTovRect* AddTextItem(const CTovRect& r) override;
  void DrawTextItems(wxDC& dc) override;
  void DrawZoomMarkers(wxDC& dc) override;
  void DrawPosMarkers(wxDC& dc) override;

  virtual void CalcLayout();
  virtual void InsertSignal(CTovSignal* chain);
  // The block's drawers and, with `init`, the style of a new block: both as
  // the row of its kind in the kind table (draw/signal_kinds.h) says.
  virtual void CreateDrawers(int16_t block, bool init);
  virtual bool SetSignal(CTovSignal* chain);
  virtual void AddSignal(CTovSignal* chain);
  // 1 when the canvas became empty.
  virtual int16_t RemoveSignal(int32_t serial);
  virtual int16_t Cut();
  virtual void Copy();
  virtual int16_t Paste();
  virtual void DrawBackground(wxDC& dc, bool flag);
  virtual void LayoutArea(wxDC& dc);
  virtual int16_t FindArea(double x, double y);
  virtual CTovRect* FindAreaRect(double x, double y);
  virtual int16_t SetAreaRect(const CTovRect& r);
  virtual void ResetLayout();

  // --- zoom markers of the current signal (x includes the x origin) ------
  bool AddZoomMarker(double x);
  bool FindZoomMarker(double x);
  bool DeleteZoomMarker(double x);

  // --- picture export -----------------------------------------------------
  // The picture of the canvas size with text items, titles and markers
  // over it; the back buffer stays as it is.
  wxImage RenderBitmap();
  // RenderBitmap saved as a picture file of a bitmap type (BMP, XPM, PNG,
  // JPEG), through a temporary file beside it that replaces the file only
  // when it was written whole. false, the old file untouched, otherwise.
  bool SaveBitmap(const std::string& file, int type, int32_t unused = 0);

  // --- window text (window_text.cpp) ------------------------------------
  // Writes every signal's section (its reference, the area rectangle, its
  // style), the free text items and block 0's markers. A signal is referred
  // to by ":" and its title, or by the companion file "<name><letter>.hvb"
  // saved beside the window file: all companions are saved before anything
  // is written; one that exists is overwritten only when confirmed, and a
  // refused or failed save writes nothing and gives false with the reason.
  virtual bool WriteWindow(std::ostream& out, const std::string& file, bool byTitle, std::string* error = nullptr);
  // Rebuilds the canvas from a window text; companion files are loaded into
  // the signal bar from the window file's folder and must lie in it. false,
  // with the reason and the signals read so far inserted, when a signal
  // cannot be found or loaded or a section ends early.
  virtual bool ReadWindow(std::istream& in, const std::string& file, std::string* error = nullptr);

  void InitLayout();
  // Whether markers are drawn for a block (-1 the current one): as its
  // kind's row says, and never over a 3D grid.
  bool MarkersAllowed(int block) const;
  const CTovRect& AreaRect() const { return areaRect; }
  const CTovRect& SavedPlotRect() const { return savedPlotRect; }
  int16_t LayoutWidth() const { return layoutWidth; }
  int16_t LayoutHeight() const { return layoutHeight; }
  void SetLayoutSize(int16_t w, int16_t h) { layoutWidth = w, layoutHeight = h; }
  const CTovRect& BaseRect() const { return baseRect; }
  // The area as a window file restores it: the base rectangle and the size
  // it was laid out for (the next drawing scales it to the canvas).
  void RestoreLayout(const CTovRect& base, int16_t w, int16_t h) {
    baseRect = areaRect = base;
    layoutWidth = w;
    layoutHeight = h;
  }

 protected:
  void CopyAttributes();
  void PrepareGrid(int block, bool mesh = true);
  void RescaleTexts(wxDC& dc);
  // The drawing defaults of a block by the kind of the first signal (its
  // row's style; kinds drawn in a style of their own keep the block's).
  void KindDefaults(int block, int16_t colourStart);
  int ClipboardForm();
  void CopyCanvas(int form);
  void CopyMetafile();
  // The steps of LayoutArea: false when the canvas has no size (a layout
  // size of 0 or less restarts from a 1 x 1 base rectangle); the base
  // rectangle scaled into the area; the title lines, the text items and the
  // axis drawer's rectangle that follow from the area.
  bool LayoutSizeUsable();
  void ScaleBaseRect(double fx, double fy);
  void FinishArea(wxDC& dc);

  CTovRect areaRect;
  CTovRect baseRect;
  CTovRect savedPlotRect;
  int16_t layoutWidth = 0, layoutHeight = 0;
  bool keepLastLink = false;  // SetSignal: the thirtieth signal keeps its chain link
  // The line type block 0's grid was last drawn or made with (-1 unknown):
  // a grid whose line type changed is drawn in its whole extent, since
  // contour lines and the flat pictures have world windows of their own.
  int32_t drawnGridType = -1;
};
