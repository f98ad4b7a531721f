// CTovCanvZoom: what a user does with the mouse and the keys on a canvas:
// the display model, a zoom stack, rubber-band zooming, scrolling by half
// windows, the selection, moving and resizing of the canvas area, titles and
// text items, the creation of text items, the read-out of world
// coordinates, the 3D view keys and the popup menu. Its own versions of the
// operations that the drawing canvas gives behaviour to are inert.
//
// Events arrive from the window that shows the canvas (canvas_window.h) as
// toolkit mouse and key events in canvas pixels; the rubber band and the
// selection frame are shown by the host as an overlay, never drawn into
// the picture.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draw/canv_style.h"
#include "draw/canvas.h"

inline constexpr int16_t kModeAnnotation = 6518;
inline constexpr int16_t kModePositioning = 6519;
inline constexpr int16_t kModeZooming = 6520;

// Commands of the canvas popup menu.
enum CTovCanvMenuId : int {
  kMenuChildSettings = 193,
  kMenuAddZoomMarker = 194,
  kMenuZoomToMarker = 195,
  kMenuDelZoomMarker = 196,
  kMenuReset = 198,
  kMenuCutOutSignal = 199,
  kMenuClipSignal = 200,
};

// Tag-cursor codes of MoveCursor.
inline constexpr int32_t kCursorForward = 368;
inline constexpr int32_t kCursorBack = 369;

class CTovCanvZoom : public CTovCanvas {
 public:
  CTovCanvZoom(int32_t w, int32_t h, int16_t depth);
  ~CTovCanvZoom() override;

  void DrawOverlay(wxDC& dc) override;

  virtual double PixelToWorldX(double px) { return (void)px, 0.0; }
  virtual double PixelToWorldY(double py) { return (void)py, 0.0; }
  virtual bool PixelToWorld(double& x, double& y) {
    x = y = 0;
    return false;
  }
  virtual void RefreshCanvas() {}
  virtual CTovRect* FindObject(double x, double y) { return (void)x, (void)y, nullptr; }
  virtual int16_t SetObjectRect(const CTovRect& r) { return (void)r, 0; }
  virtual CTovRect* AddTextItem(const CTovRect& r) { return (void)r, nullptr; }
  virtual void DrawTextItems(wxDC& dc) { (void)dc; }
  virtual void DrawZoomMarkers(wxDC& dc) { (void)dc; }
  virtual void DrawPosMarkers(wxDC& dc) { (void)dc; }
  virtual void MoveCursor(double x, int32_t code) { (void)x, (void)code; }

  // Hides the selection frame, forgets the selection and sets the mode.
  void SetMode(int16_t m);
  int16_t GetMode() const { return mode; }

  // --- zoom windows of the current signal --------------------------------
  void PushZoom();
  void ZoomToRect();
  void ZoomBack();
  void ScrollLeft();
  void ScrollRight();
  void ScrollDown();
  void ScrollUp();
  void ClearZoomStack() { zoomTop = -1; }
  int16_t ZoomCount() const { return static_cast<int16_t>(zoomTop + 1); }
  // Entry k of the stack (0 the oldest).
  const CTovRect& ZoomEntry(int k) const { return zoomStack[static_cast<size_t>(k)]; }

  // --- events ---------------------------------------------------------------
  void OnMouseEvent(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  // The mouse capture was taken away: a drag in progress ends without effect.
  void OnCaptureLost();

  void ClearSelection();
  const CTovRect* Selected() const { return selected; }
  const CTovRect& FrameRect() const { return frameRect; }
  int16_t SelIndex() const { return selIndex; }
  int16_t SelKind() const { return selKind; }
  int32_t Handle() const { return handle; }
  // Which handle of the selected frame a point hits (0 none, 1 inside,
  // 2..5 corners, 6..9 edges).
  int32_t HitHandle(int32_t x, int32_t y) const;

  CTovCanvStyle& Style() { return style; }
  const CTovCanvStyle& Style() const { return style; }
  int16_t CanvasId() const { return canvasId; }
  // The world position of the last motion read-out (the popup's zoom-marker
  // commands act there).
  double LastWorldX() const { return lastWorldX; }
  // Whether the zoom-marker items of the popup apply to this canvas.
  bool MarkerItemsEnabled() const;

  bool interactive = true;
  bool multiArea = false;

 protected:
  void BeginBand(int32_t x, int32_t y);
  void DragBand(int32_t x, int32_t y);
  void EndBand();
  void AddTextFromBand();
  void ShowSelectionFrame();
  void HideSelectionFrame();
  void OnZoomMouse(wxMouseEvent& event, int32_t x, int32_t y);
  void OnPositionMouse(wxMouseEvent& event, int32_t x, int32_t y);
  void OnAnnotationMouse(wxMouseEvent& event, int32_t x, int32_t y);
  bool IsInsideWindow(const CTovRect& r) const;
  void TakeCapture();
  void DropCapture();
  bool View3DKey(int key);
  // Moves the y window by half its height (direction -1 down, 1 up).
  void ScrollY(double direction);

  int16_t zoomDepth;
  std::vector<CTovRect> zoomStack;
  int16_t zoomTop = -1;
  CTovRect frameRect;
  int16_t dragState = 0;
  int16_t mode = kModeZooming;
  CTovRect* selected = nullptr;
  int32_t lastX = 0, lastY = 0;
  int32_t handle = -1;
  int16_t selIndex = -1;
  int16_t selKind = 0;
  CTovCanvStyle style;
  int16_t canvasId;
  double lastWorldX = 0.0;
};
