/*
 * Turns mouse and key events into changes of the shown world window, the selection frame and the
 * canvas items. OnMouseEvent updates the read-out and hands the event to the handler of the
 * current mode; OnChar maps keys to scrolling, zooming back, cursor moves or the 3D view. The
 * handlers share dragState: 0 is idle, 1 a rubber band, 2 a selected frame being moved or resized.
 * Both drags build their result in frameRect, and the button release turns it into a zoom, a text
 * item or a new object rectangle.
 */
#include "draw/canv_zoom.h"

#include <wx/cursor.h>

#include <algorithm>
#include <cstdio>

#include "draw/rot_steps.h"
#include "signal/listed_signal.h"

namespace {

// The canvas that holds the mouse capture for a drag, shared by all
// canvases: one that starts a drag releases a capture another still holds.
CTovCanvZoom* g_captureHolder = nullptr;
int16_t g_nextCanvasId = 0;

int handle_cursor(int32_t h) {
  switch (h) {
    case 1: return wxCURSOR_HAND;
    case 2:
    case 5: return wxCURSOR_SIZENWSE;
    case 3:
    case 4: return wxCURSOR_SIZENESW;
    case 6:
    case 7: return wxCURSOR_SIZEWE;
    case 8:
    case 9: return wxCURSOR_SIZENS;
    default: return wxCURSOR_ARROW;
  }
}

}  // namespace

// A depth below 1 becomes 1, so PushZoom has an entry to write to. zoomDepth must stay declared
// before zoomStack, because the stack takes its size from the already clamped member.
CTovCanvZoom::CTovCanvZoom(int32_t w, int32_t h, int16_t depth)
    : CTovCanvas(w, h), zoomDepth(depth < 1 ? 1 : depth), zoomStack(static_cast<size_t>(zoomDepth)),
      canvasId(g_nextCanvasId++) {}

CTovCanvZoom::~CTovCanvZoom() {
  // Without this the next TakeCapture on another canvas would call DropCapture through a dangling
  // pointer.
  if (g_captureHolder == this) g_captureHolder = nullptr;
}

void CTovCanvZoom::DrawOverlay(wxDC& dc) {
  if (style.signalCount < 1) return;
  DrawTextItems(dc);
  DrawZoomMarkers(dc);
  DrawPosMarkers(dc);
}

void CTovCanvZoom::SetMode(int16_t m) {
  // The frame goes first: HideSelectionFrame does nothing once selected is null, so clearing
  // earlier would leave the frame on the screen.
  HideSelectionFrame();
  ClearSelection();
  mode = m;
}

void CTovCanvZoom::ClearSelection() {
  selected = nullptr;
  handle = -1;
}

// ------------------------------------------------------------ zoom windows

void CTovCanvZoom::PushZoom() {
  const CTovSigStyle& s = style.Current().style;
  CTovRect entry;
  entry.Set(s.from.x, s.from.y, s.to.x - s.from.x, s.to.y - s.from.y);
  // A full stack drops its oldest entry to make room. With depth 3 and zoomTop 2, entries 1 and 2
  // move to 0 and 1 and the new window lands in 2.
  if (zoomTop + 1 >= zoomDepth) {
    std::move(zoomStack.begin() + 1, zoomStack.end(), zoomStack.begin());
    zoomStack.back() = entry;
    zoomTop = static_cast<int16_t>(zoomDepth - 1);
    return;
  }
  ++zoomTop;
  zoomStack[static_cast<size_t>(zoomTop)] = entry;
}

void CTovCanvZoom::ZoomToRect() {
  CTovRect band = frameRect;
  band.w = std::min(band.w, std::max(0.0, width - band.x));
  band.h = std::min(band.h, std::max(0.0, height - band.y));
  PushZoom();
  CTovSigStyle& s = style.Current().style;
  s.from.x = PixelToWorldX(band.x);
  s.to.x = PixelToWorldX(band.x + band.w);
  s.from.y = PixelToWorldY(band.y);
  s.to.y = PixelToWorldY(band.y + band.h);
  RefreshCanvas();
}

void CTovCanvZoom::ZoomBack() {
  if (zoomTop < 0) return;
  const CTovRect& e = zoomStack[static_cast<size_t>(zoomTop)];
  CTovSigStyle& s = style.Current().style;
  s.from.x = e.x;
  s.from.y = e.y;
  s.to.x = e.x + e.w;
  s.to.y = e.y + e.h;
  --zoomTop;
  RefreshCanvas();
}

void CTovCanvZoom::ScrollLeft() {
  CTovSigStyle& s = style.Current().style;
  const double half = (s.to.x - s.from.x) / 2;
  s.from.x -= half;
  s.to.x -= half;
  // The window stops at 0 with its width kept: 5..25 has half 10, would become -5..15 and is set
  // to 0..20.
  if (s.from.x < 0) {
    s.from.x = 0;
    s.to.x = 2 * half;
  }
  RefreshCanvas();
}

void CTovCanvZoom::ScrollRight() {
  CTovSigBlock& b = style.Current();
  CTovSigStyle& s = b.style;
  const double half = (s.to.x - s.from.x) / 2;
  s.from.x += half;
  s.to.x += half;
  if (s.to.x > b.fullMaxX) {
    s.from.x = b.fullMaxX - 2 * half;
    s.to.x = b.fullMaxX;
  }
  RefreshCanvas();
}

void CTovCanvZoom::ScrollY(double direction) {
  CTovSigStyle& s = style.Current().style;
  const double half = (s.to.y - s.from.y) / 2 * direction;
  s.from.y += half;
  s.to.y += half;
  RefreshCanvas();
}

void CTovCanvZoom::ScrollDown() { ScrollY(-1); }

void CTovCanvZoom::ScrollUp() { ScrollY(1); }

// ------------------------------------------------------------ rubber band

void CTovCanvZoom::TakeCapture() {
  if (g_captureHolder) g_captureHolder->DropCapture();
  if (host) host->CaptureMouse();
  g_captureHolder = this;
}

void CTovCanvZoom::DropCapture() {
  if (g_captureHolder != this) return;
  g_captureHolder = nullptr;
  if (host) host->ReleaseMouse();
}

// The capture is already gone, so the holder is only forgotten and ReleaseMouse is not called.
// SetObjectRect is not reached, so a moved object keeps its old rectangle.
void CTovCanvZoom::OnCaptureLost() {
  if (g_captureHolder == this) g_captureHolder = nullptr;
  if (dragState == 1 && host) host->HideFrame();
  if (dragState == 2) {
    ClearSelection();
    if (host) host->HideFrame();
  }
  dragState = 0;
}

void CTovCanvZoom::BeginBand(int32_t x, int32_t y) {
  TakeCapture();
  dragState = 1;
  frameRect.Set(x, y, 1, 1);
  if (host) host->ShowFrame(frameRect, false);
}

void CTovCanvZoom::DragBand(int32_t x, int32_t y) {
  frameRect.w = x - frameRect.x;
  frameRect.h = y - frameRect.y;
  if (host) host->ShowFrame(frameRect, false);
}

void CTovCanvZoom::EndBand() {
  DropCapture();
  dragState = 0;
  if (host) host->HideFrame();
  // Dragging left or up leaves a negative size, which is turned round here. A press at 200,150
  // dragged to 120,100 gives w -80, h -50 and ends as x 120, y 100, w 80, h 50.
  if (frameRect.w < 0) {
    frameRect.x += frameRect.w;
    frameRect.w = -frameRect.w;
  }
  if (frameRect.h < 0) {
    frameRect.y += frameRect.h;
    frameRect.h = -frameRect.h;
  }
  // A band of 10 pixels or less in either direction counts as a click and has no effect.
  if (!(frameRect.w > 10 && frameRect.h > 10)) return;
  if (mode == kModeZooming) ZoomToRect();
  else if (mode == kModeAnnotation) AddTextFromBand();
}

void CTovCanvZoom::AddTextFromBand() {
  if (CTovRect* r = AddTextItem(frameRect)) {
    selected = r;
    frameRect = *r;
    ShowSelectionFrame();
  }
  handle = -1;
}

void CTovCanvZoom::ShowSelectionFrame() {
  if (host && selected) host->ShowFrame(frameRect, true);
}

void CTovCanvZoom::HideSelectionFrame() {
  if (host && selected) host->HideFrame();
}

// ------------------------------------------------------------ mouse

bool CTovCanvZoom::MarkerItemsEnabled() const {
  const CTovSigBlock& b = style.blocks[0];
  if (b.style.lineType[0] == 12 || style.windowKind == 2) return false;
  const int32_t type = b.signal ? b.signal->Type : kSigSignal;
  return type != kSigCwt && type != kSigWpd && type != kSigDwt && type != kSigEmap;
}

void CTovCanvZoom::OnMouseEvent(wxMouseEvent& event) {
  if (!interactive || style.signalCount < 1) return;
  const int32_t x = event.GetX(), y = event.GetY();
  if (event.RightDown() && host) host->ShowPopup(x, y, MarkerItemsEnabled());
  if (event.MiddleDown()) {
    double wx = x, wy = y;
    if (PixelToWorld(wx, wy)) MoveCursor(wx, 0);
  }
  if (event.GetEventType() == wxEVT_MOTION) {
    double wx = x, wy = y;
    std::string text;
    if (PixelToWorld(wx, wy)) {
      char buf[80];
      std::snprintf(buf, sizeof buf, " X: %6.6g  Y: %6.6g", wx, wy);
      text = buf;
      // Kept only for points that map to world coordinates. Elsewhere the status text is emptied,
      // yet the popup commands still act at the last valid position.
      lastWorldX = wx;
    }
    if (host) host->StatusText(text);
  }
  switch (mode) {
    case kModeAnnotation: OnAnnotationMouse(event, x, y); break;
    case kModePositioning: OnPositionMouse(event, x, y); break;
    case kModeZooming: OnZoomMouse(event, x, y); break;
    default: break;
  }
}

void CTovCanvZoom::OnZoomMouse(wxMouseEvent& event, int32_t x, int32_t y) {
  // The toolkit sends down and up before the double click, so a tiny band has already been started
  // and dropped by the size test in EndBand. The up that follows finds dragState 0 and is ignored.
  if (event.LeftDClick()) {
    style.ResetZoom(style.current);
    RefreshCanvas();
  } else if (event.LeftUp()) {
    if (dragState == 1) EndBand();
  } else if (event.LeftDown()) {
    BeginBand(x, y);
  } else if (event.Dragging() && dragState == 1) {
    DragBand(x, y);
  }
}

int32_t CTovCanvZoom::HitHandle(int32_t x, int32_t y) const {
  if (!selected) return 0;
  const double dx = x - frameRect.x, dy = y - frameRect.y, w = frameRect.w, h = frameRect.h;
  constexpr double m = 10;
  if (dx < 0 || dy < 0 || dx >= w || dy >= h) return 0;
  // The left and top strips are tested first and win in a frame too small for both sides. In a 100
  // by 60 frame the offset 5,55 gives 3 (bottom left) and 95,30 gives 7 (right edge).
  if (dx <= m) return dy <= m ? 2 : (dy + m < h ? 6 : 3);
  if (dy <= m) return dx + m < w ? 9 : 4;
  if (dx < w - m) return dy < h - m ? 1 : 8;
  return dy < h - m ? 7 : 5;
}

bool CTovCanvZoom::IsInsideWindow(const CTovRect& r) const {
  int cw = width, ch = height;
  if (host) host->ClientSize(&cw, &ch);
  return r.x > 0 && r.y > 0 && r.x + r.w < cw - 1 && r.y + r.h < ch - 1;
}

void CTovCanvZoom::OnPositionMouse(wxMouseEvent& event, int32_t x, int32_t y) {
  if (event.LeftDown() && dragState == 0) {
    CTovRect* r = FindObject(x, y);
    if (r) {
      // A press on the object already selected keeps the handle found while hovering, so the drag
      // can resize. A new selection starts with handle 1, which makes an immediate drag a move.
      if (!selected || *r != *selected) {
        HideSelectionFrame();
        selected = r;
        frameRect = *r;
        ShowSelectionFrame();
        if (host) host->SetCursorKind(wxCURSOR_HAND);
        handle = 1;
      }
    } else {
      HideSelectionFrame();
      ClearSelection();
      if (host) host->SetCursorKind(wxCURSOR_ARROW);
    }
    lastX = x;
    lastY = y;
  } else if (event.LeftUp() && dragState == 2) {
    DropCapture();
    if (host) host->HideFrame();
    ClearSelection();
    dragState = 0;
    if (SetObjectRect(frameRect) == 0 && host) host->Repaint();
    if (host) host->SetCursorKind(wxCURSOR_ARROW);
  } else if (event.Dragging() && handle >= 0 && selected) {
    if (dragState == 0) {
      dragState = 2;
      TakeCapture();
    }
    const double dx = x - lastX, dy = y - lastY;
    CTovRect r = frameRect;
    switch (handle) {
      case 1: r.x += dx, r.y += dy; break;
      // Handles on the left or top move the origin and shrink the size by the same amount, which
      // pins the opposite side. With dx 5 and dy 3, 100,100,50,40 becomes 105,103,45,37 and the
      // corner 150,140 stays.
      case 2: r.x += dx, r.w -= dx, r.y += dy, r.h -= dy; break;
      case 3: r.x += dx, r.w -= dx, r.h += dy; break;
      case 4: r.w += dx, r.y += dy, r.h -= dy; break;
      case 5: r.w += dx, r.h += dy; break;
      case 6: r.x += dx, r.w -= dx; break;
      case 7: r.w += dx; break;
      case 8: r.h += dy; break;
      case 9: r.y += dy, r.h -= dy; break;
      default: break;
    }
    // A step that leaves the window is refused whole, and lastX and lastY stay too. The next delta
    // counts from the last accepted point, so the frame does not drift from the pointer.
    if (IsInsideWindow(r)) {
      frameRect = r;
      if (host) host->ShowFrame(frameRect, true);
      lastX = x;
      lastY = y;
    }
  } else if (event.GetEventType() == wxEVT_MOTION && !event.Dragging() && dragState == 0 && selected) {
    const int32_t h = HitHandle(x, y);
    if (h != handle) {
      handle = h;
      if (host) host->SetCursorKind(handle_cursor(h));
    }
  }
}

void CTovCanvZoom::OnAnnotationMouse(wxMouseEvent& event, int32_t x, int32_t y) {
  if (event.LeftDClick() && selIndex >= 0 && (selKind == 1 || selKind == 2)) {
    DropCapture();
    std::string* text = selKind == 1 ? &style.Block(selIndex).style.titleText.text
                                     : &style.texts[static_cast<size_t>(std::min<int>(selIndex, kMaxTexts - 1))].text;
    // The dialog works on a copy, so cancelling leaves the text untouched.
    std::string edited = *text;
    if (host && host->EditText(edited, x, y)) {
      *text = edited;
      host->Repaint();
    }
    return;
  }
  // With a selection the mouse moves or resizes it. A press on empty canvas only deselects here;
  // the next press can begin a band.
  if (selected && dragState != 1) {
    OnPositionMouse(event, x, y);
    return;
  }
  if (event.LeftUp()) {
    if (dragState == 1) EndBand();
  } else if (event.LeftDown()) {
    OnPositionMouse(event, x, y);
    if (!selected) BeginBand(x, y);
  } else if (event.Dragging() && dragState == 1) {
    DragBand(x, y);
  }
}

// ------------------------------------------------------------ keys

bool CTovCanvZoom::View3DKey(int key) {
  CTovView3D& v = style.Current().style.view3D;
  switch (key) {
    case WXK_LEFT: v.azimuth = rot_prev_step(v.azimuth); return true;
    case WXK_RIGHT: v.azimuth = rot_next_step(v.azimuth); return true;
    case WXK_UP: v.elevation = rot_next_step(v.elevation); return true;
    case WXK_DOWN: v.elevation = rot_prev_step(v.elevation); return true;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
      // The test comes before the step, so panY can reach -249, and 249 the other way. At a limit
      // the key still returns true and OnChar refreshes.
      if (v.panY >= -248) --v.panY;
      return true;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
      if (v.panY <= 248) ++v.panY;
      return true;
    case WXK_NUMPAD_ADD:
    case WXK_ADD:
    case '+':
      if (v.distance > 10) v.distance -= 1;
      return true;
    case WXK_NUMPAD_SUBTRACT:
    case WXK_SUBTRACT:
    case '-':
      if (v.distance < 90) v.distance += 1;
      return true;
    default: return false;
  }
}

void CTovCanvZoom::OnChar(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (mode == kModeAnnotation) return;
  // Tested before the mode, so the 3D keys also work while positioning and with multiArea set. The
  // keys below need zooming mode and a single area.
  if (style.Current().style.lineType[0] == 12) {
    if (View3DKey(key)) RefreshCanvas();
    return;
  }
  if (mode != kModeZooming || multiArea) return;
  switch (key) {
    case WXK_LEFT:
    case '-':
    case WXK_NUMPAD_SUBTRACT: ScrollLeft(); break;
    case WXK_RIGHT:
    case '+':
    case WXK_NUMPAD_ADD: ScrollRight(); break;
    case WXK_UP: ScrollDown(); break;
    case WXK_DOWN: ScrollUp(); break;
    case WXK_ESCAPE: ZoomBack(); break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: MoveCursor(0, kCursorForward); break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: MoveCursor(0, kCursorBack); break;
    default: break;
  }
}
