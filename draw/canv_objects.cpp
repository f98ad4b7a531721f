// The drawing canvas's operations on single objects of its picture: finding
// and reshaping the canvas area, titles and free text items, creating text
// items, zoom markers, the clipboard commands and the picture export.
#include <fcntl.h>
#include <unistd.h>

#include <wx/dc.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

#include "draw/canv_clip_port.h"
#include "draw/canv_draw.h"
#include "draw/image_dc.h"
#include "draw/smooth_drawing.h"
#include "draw/picture_save.h"
#include "signal/listed_signal.h"
#include "signal/message_bridges.h"

namespace {

// The port is not owned here: whoever sets it must keep it alive until it is replaced. It is null
// until then, so each use tests it.
CTovCanvClipPort* g_clipPort = nullptr;

}  // namespace

void set_canv_clip_port(CTovCanvClipPort* port) { g_clipPort = port; }
CTovCanvClipPort* canv_clip_port() { return g_clipPort; }

// ------------------------------------------------------------ objects

CTovRect* CTovCanvDraw::FindObject(double x, double y) {
  if (mode == kModePositioning) return FindAreaRect(x, y);
  // Text items are searched before titles, so a text item lying over a title is the one found.
  // selKind 2 stands for a text item and 1 for a title, and SetObjectRect, Cut and Copy rely on
  // these values.
  for (int i = 0; i < style.textCount; ++i) {
    CTovTextItem& t = style.texts[static_cast<size_t>(i)];
    if (t.show && rect_holds(t.rect, x, y)) {
      selIndex = static_cast<int16_t>(i);
      selKind = 2;
      return &t.rect;
    }
  }
  for (int i = 0; i < style.signalCount; ++i) {
    CTovTextItem& t = style.blocks[static_cast<size_t>(i)].style.titleText;
    if (t.show && rect_holds(t.rect, x, y)) {
      selIndex = static_cast<int16_t>(i);
      selKind = 1;
      return &t.rect;
    }
  }
  // A miss leaves selIndex and selKind as they were; callers have to go by the null pointer.
  return nullptr;
}

CTovRect* CTovCanvDraw::FindAreaRect(double x, double y) {
  if (!rect_holds(areaRect, x, y)) return nullptr;
  selIndex = 0;
  selKind = 0;
  return &areaRect;
}

int16_t CTovCanvDraw::SetObjectRect(const CTovRect& r) {
  if (mode == kModePositioning) return SetAreaRect(r);
  // A rectangle under 20 by 10 is ignored without notice. The answer is 0 even when a title or
  // text rectangle was stored; only the area path above can answer 1.
  if (r.w >= 20 && r.h >= 10) {
    if (selKind == 1 && selIndex >= 0 && selIndex < style.signalCount) {
      CTovTextItem& t = style.blocks[static_cast<size_t>(selIndex)].style.titleText;
      t.rect = r;
      // This marks the title as placed by hand, which keeps LiftTitle from moving it.
      t.extraFlag = true;
    } else if (selKind == 2 && selIndex >= 0 && selIndex < kMaxTexts) {
      style.texts[static_cast<size_t>(selIndex)].rect = r;
    }
  }
  return 0;
}

int16_t CTovCanvDraw::SetAreaRect(const CTovRect& r) {
  if (r.w < 80 || r.h < 80) return 0;
  // The canvas size is stored with the rectangle as the size it was made for, before the refresh
  // starts a new drawing.
  layoutWidth = static_cast<int16_t>(width);
  layoutHeight = static_cast<int16_t>(height);
  areaRect = baseRect = r;
  RefreshCanvas();
  return 1;
}

CTovRect* CTovCanvDraw::AddTextItem(const CTovRect& r) {
  if (style.textCount >= kMaxTexts) return nullptr;
  // The slot may have been used before: only its rectangle and visibility are set, and other
  // settings carry over. The pointer returned refers to the slot, so it names another item once
  // Cut has closed a gap before it.
  CTovTextItem& t = style.texts[static_cast<size_t>(style.textCount)];
  t.rect = r;
  t.show = true;
  ++style.textCount;
  return &t.rect;
}

// ------------------------------------------------------------ zoom markers

bool CTovCanvDraw::AddZoomMarker(double x) {
  CTovSigBlock& b = style.Current();
  if (b.zoomCount >= kZoomMarkers) return false;
  // The positions are kept ascending, and k is the first place whose position lies above x. With
  // 10, 20, 30 and x = 20, k becomes 2: 30 moves to entry 3 and the new 20 goes behind the old
  // one.
  int k = 0;
  while (k < b.zoomCount && b.zoomMarkers[static_cast<size_t>(k)].pos <= x) ++k;
  // Only the positions move: every other setting stays with its place.
  for (int j = b.zoomCount; j > k; --j) b.zoomMarkers[static_cast<size_t>(j)].pos = b.zoomMarkers[static_cast<size_t>(j - 1)].pos;
  b.zoomMarkers[static_cast<size_t>(k)].pos = x;
  ++b.zoomCount;
  return true;
}

bool CTovCanvDraw::FindZoomMarker(double x) {
  CTovSigBlock& b = style.Current();
  if (b.zoomCount < 1 || !b.signal) return false;
  const auto pos = [&](int i) { return b.zoomMarkers[static_cast<size_t>(i)].pos; };
  int left = -1, right = -1;
  // With exactly two markers x plays no part: the window is the span between them, whichever was
  // set first.
  if (b.zoomCount == 2) {
    left = pos(1) < pos(0) ? 1 : 0;
    right = 1 - left;
  } else {
    // Otherwise the nearest marker on each side of x counts, and one exactly at x counts as the
    // right one. With 10, 20, 40 and x = 25, left goes from 0 to 1 and right becomes 2, giving the
    // window 20 to 40.
    for (int i = 0; i < b.zoomCount; ++i) {
      const double d = pos(i) - x;
      if (d >= 0) {
        if (right < 0 || d <= pos(right) - x) right = i;
      } else if (left < 0 || -d <= x - pos(left)) {
        left = i;
      }
    }
  }
  // Without a marker on both sides the zoom stays as it was; a single marker can thus never zoom.
  if (left < 0 || right < 0) return false;
  // Marker positions include the signal's shift and the window does not, so it is taken off, as it
  // is when the markers are drawn.
  b.style.from.x = pos(left) - b.signal->Shift;
  b.style.to.x = pos(right) - b.signal->Shift;
  RefreshCanvas();
  return true;
}

bool CTovCanvDraw::DeleteZoomMarker(double x) {
  CTovSigBlock& b = style.Current();
  if (b.zoomCount < 1) return false;
  int k = 0;
  // The nearest marker goes however far away it is. The strict comparison keeps the lower index on
  // a tie: with 10 and 20 and x = 15, the marker at 10 is deleted.
  for (int i = 1; i < b.zoomCount; ++i)
    if (std::abs(b.zoomMarkers[static_cast<size_t>(i)].pos - x) < std::abs(b.zoomMarkers[static_cast<size_t>(k)].pos - x)) k = i;
  // As in AddZoomMarker, only the positions close up; colour, width and type stay with their
  // places.
  for (int j = k; j + 1 < b.zoomCount; ++j) b.zoomMarkers[static_cast<size_t>(j)].pos = b.zoomMarkers[static_cast<size_t>(j + 1)].pos;
  --b.zoomCount;
  return true;
}

// ------------------------------------------------------------ clipboard

int CTovCanvDraw::ClipboardForm() {
  // Form 2 is the picture, 3 the metafile, and other values mean sample text. A 0 from the port
  // leaves the choice to the host; with no port or no host the answer is 2.
  const int form = g_clipPort ? g_clipPort->ClipboardForm() : 2;
  if (form != 0) return form;
  return host ? host->AskClipboardForm() : 2;
}

void CTovCanvDraw::CopyMetafile() {
  if (g_clipPort && selected && mode == kModePositioning) g_clipPort->PutMetafile(*this);
}

void CTovCanvDraw::CopyCanvas(int form) {
  if (form == 2) {
    if (g_clipPort) g_clipPort->PutBitmap(RenderBitmap());
  } else if (form == 3) {
    CopyMetafile();
  } else if (g_clipPort && style.signalCount > 0 && style.blocks[0].listed) {
    const CTovSigBlock& b = style.blocks[0];
    g_clipPort->PutSignalText(*b.listed, b.selMin.x, b.selMax.x);
  }
}

int16_t CTovCanvDraw::Cut() {
  if (!selected) {
    msg_error_direct("Can't cut. Please select a frame.");
    return 0;
  }
  if (selIndex < 0) return 0;
  if (mode == kModeAnnotation) {
    if (selKind == 1 && selIndex < style.signalCount) {
      // A cut title is only hidden; its text stays in the block.
      style.blocks[static_cast<size_t>(selIndex)].style.titleText.show = false;
      if (host) host->Repaint();
    } else if (selKind == 2 && selIndex < style.textCount) {
      HideSelectionFrame();
      // The items stay contiguous, since AddTextItem writes at textCount. Cutting item 1 of 3
      // copies entry 2 to entry 1; the text left over in entry 2 is then cleared, so that a new
      // item there starts without it.
      for (int i = selIndex; i + 1 < style.textCount; ++i)
        style.texts[static_cast<size_t>(i)] = style.texts[static_cast<size_t>(i + 1)];
      --style.textCount;
      style.texts[static_cast<size_t>(style.textCount)].text.clear();
      ClearSelection();
      if (host) host->Repaint();
    }
    return 0;
  }
  if (mode != kModePositioning && mode != kModeZooming) return 0;
  const int form = ClipboardForm();
  // A picture is a copy only and the signal stays. Only forms 1 and 3 lead to the removal below,
  // and ClipboardForm answers neither without a port.
  if (form != 1 && form != 3) {
    if (g_clipPort) g_clipPort->PutBitmap(RenderBitmap());
    return 0;
  }
  if (selIndex >= style.signalCount || !style.blocks[0].listed) return 0;
  if (form == 1) {
    const CTovSigBlock& b = style.blocks[0];
    if (g_clipPort) g_clipPort->PutSignalText(*b.listed, b.selMin.x, b.selMax.x);
  } else {
    CopyMetafile();
  }
  HideSelectionFrame();
  return RemoveSignal(style.blocks[0].listed->GetSerial());
}

void CTovCanvDraw::Copy() {
  if (selected && mode == kModeAnnotation) {
    if (!g_clipPort) return;
    if (selKind == 1 && selIndex >= 0 && selIndex < style.signalCount)
      g_clipPort->PutText(style.blocks[static_cast<size_t>(selIndex)].style.titleText.text);
    else if (selKind == 2 && selIndex >= 0 && selIndex < style.textCount)
      g_clipPort->PutText(style.texts[static_cast<size_t>(selIndex)].text);
    return;
  }
  // A selection in another mode blocks the command, while without a selection the canvas is copied
  // in any mode.
  if (selected && mode != kModePositioning && mode != kModeZooming) return;
  const int form = ClipboardForm();
  CopyCanvas(form == 2 || form == 3 ? form : 1);
}

// Nothing is inserted here: the caller gets the kind of the clipboard's content, or 3 without a
// port.
int16_t CTovCanvDraw::Paste() { return static_cast<int16_t>(g_clipPort ? g_clipPort->GetKind() : 3); }

// ------------------------------------------------------------ picture export

wxImage CTovCanvDraw::RenderBitmap() {
  // The overlays are drawn into a copy, so the back buffer stays without them. The inner braces
  // end the drawing context before the picture is returned; if the context cannot be set up, the
  // picture comes back without overlays.
  wxImage picture = backBuffer.GetSubImage(wxRect(0, 0, width, height));
  {
    CTovImageDC idc(picture);
    if (idc.IsOk()) {
      wxDC& dc = idc.dc();
      const CTovSmoothDrawing smooth(dc);
      DrawTextItems(dc);
      DrawTitles(dc);
      DrawZoomMarkers(dc);
      DrawPosMarkers(dc);
    }
  }
  return picture;
}

bool CTovCanvDraw::SaveBitmap(const std::string& file, int type, int32_t /*unused*/) {
  if (file.empty()) return false;
  // The type is checked before the cast to wxBitmapType, and before a picture is rendered for
  // nothing.
  if (type != kBitmapBmp && type != kBitmapXpm && type != kBitmapPng && type != kBitmapJpeg) return false;
  return save_picture_safely(RenderBitmap(), file, static_cast<wxBitmapType>(type));
}
