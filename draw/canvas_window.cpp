/*
 * Shows one canvas in a scrolled window and passes toolkit events to it. OnPaint copies a cached
 * bitmap of the back buffer and draws titles, overlay and frame over it. Between paints ShowFrame
 * and HideFrame work on a toolkit overlay: frameShown_ tells whether a frame is wanted,
 * overlayLive_ whether the overlay holds it. fitting_ keeps size changes made by the canvas from
 * coming back through OnSize.
 */
#include "draw/canvas_window.h"

#include <wx/choicdlg.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/textdlg.h>

#include "draw/smooth_drawing.h"

CTovCanvasWindow::CTovCanvasWindow(wxWindow* parent, std::unique_ptr<CTovCanvDraw> canvas, const wxPoint& pos)
    : wxScrolledWindow(parent, wxID_ANY, pos, wxDefaultSize, wxSUNKEN_BORDER, "panel"), canvas_(std::move(canvas)) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  popup_.Append(kMenuChildSettings, "&Child settings...");
  popup_.AppendSeparator();
  popup_.Append(kMenuAddZoomMarker, "&Add zoom marker");
  popup_.Append(kMenuZoomToMarker, "&Zoom to marker");
  popup_.Append(kMenuDelZoomMarker, "&Del zoom marker");
  if (!canvas_->multiArea) {
    popup_.AppendSeparator();
    popup_.Append(kMenuCutOutSignal, "C&ut out signal");
    popup_.Append(kMenuClipSignal, "&Clip signal");
  }
  popup_.AppendSeparator();
  popup_.Append(kMenuReset, "Reset");

  Bind(wxEVT_PAINT, &CTovCanvasWindow::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &CTovCanvasWindow::OnEraseBackground, this);
  for (const wxEventTypeTag<wxMouseEvent>& t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                        wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
                        wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW})
    Bind(t, &CTovCanvasWindow::OnMouse, this);
  Bind(wxEVT_KEY_DOWN, &CTovCanvasWindow::OnKeyDown, this);
  Bind(wxEVT_CHAR, &CTovCanvasWindow::OnChar, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTovCanvasWindow::OnCaptureLost, this);
  Bind(wxEVT_SIZE, &CTovCanvasWindow::OnSize, this);
  // The id range takes in 194 to 198. Child settings, cut out and clip lie outside it and do not
  // reach OnMarkerCommand.
  Bind(wxEVT_MENU, &CTovCanvasWindow::OnMarkerCommand, this, kMenuAddZoomMarker, kMenuReset);
  canvas_->SetHost(this);
  const wxSize size = canvas_->GetCanvasSize();
  FitClientSize(size.x, size.y);
  // SetHost again, because it takes blitRect from the client size that the fit has just changed.
  canvas_->SetHost(this);
}

CTovCanvasWindow::~CTovCanvasWindow() {
  if (HasCapture()) wxScrolledWindow::ReleaseMouse();
  // The canvas outlives this body, so its host pointer is cleared before the window goes.
  canvas_->SetHost(nullptr);
}

// ------------------------------------------------------------ host

void CTovCanvasWindow::Repaint() {
  Refresh();
  Update();
}

void CTovCanvasWindow::ClientSize(int* w, int* h) const { GetClientSize(w, h); }

void CTovCanvasWindow::FitClientSize(int w, int h) {
  fitting_ = true;
  SetClientSize(w, h);
  fitting_ = false;
}

void CTovCanvasWindow::CaptureMouse() {
  if (!HasCapture()) wxScrolledWindow::CaptureMouse();
}

void CTovCanvasWindow::ReleaseMouse() {
  if (HasCapture()) wxScrolledWindow::ReleaseMouse();
}

void CTovCanvasWindow::SetCursorKind(int cursor) { SetCursor(wxCursor(static_cast<wxStockCursor>(cursor))); }

void CTovCanvasWindow::StatusText(const std::string& text) {
  auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
  wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
  if (bar && bar->GetFieldsCount() > 1) bar->SetStatusText(wxString::FromUTF8(text), 1);
}

void CTovCanvasWindow::DrawFrameOn(wxDC& dc) const {
  dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  const int x = static_cast<int>(frame_.x), y = static_cast<int>(frame_.y);
  const int w = static_cast<int>(frame_.w), h = static_cast<int>(frame_.h);
  // wxRect orders the two corners itself, so a band dragged left or up, with negative w or h,
  // still covers the area between them.
  dc.DrawRectangle(wxRect(wxPoint(x, y), wxPoint(x + w, y + h)));
  if (!frameHandles_) return;
  dc.SetPen(*wxBLACK_PEN);
  for (const wxPoint& c : {wxPoint(x, y), wxPoint(x, y + h), wxPoint(x + w, y), wxPoint(x + w, y + h)})
    dc.DrawRectangle(c.x - 2, c.y - 2, 4, 4);
}

void CTovCanvasWindow::ShowFrame(const CTovRect& r, bool handles) {
  // The overlay keeps the picture beneath it; it must start from a picture
  // without a frame drawn into it.
  if (!overlayLive_ && frameShown_) {
    frameShown_ = false;
    Repaint();
  }
  frame_ = r;
  frameHandles_ = handles;
  frameShown_ = true;
  wxClientDC dc(this);
  wxDCOverlay odc(overlay_, &dc);
  // Puts back the picture saved under the previous frame, so a drag leaves no trail.
  odc.Clear();
  DrawFrameOn(dc);
  overlayLive_ = true;
}

void CTovCanvasWindow::HideFrame() {
  if (!frameShown_) return;
  // Cleared first, since Repaint below ends in OnPaint, which draws the frame while this is set.
  frameShown_ = false;
  if (overlayLive_) {
    {
      wxClientDC dc(this);
      wxDCOverlay odc(overlay_, &dc);
      odc.Clear();
    }
    // Reset comes after the inner block because the wxDCOverlay must be gone before its overlay is
    // reset.
    overlay_.Reset();
    overlayLive_ = false;
  } else {
    Repaint();
  }
}

void CTovCanvasWindow::ShowPopup(int x, int y, bool markerItems) {
  for (int id : {kMenuAddZoomMarker, kMenuZoomToMarker, kMenuDelZoomMarker}) popup_.Enable(id, markerItems);
  PopupMenu(&popup_, x, y);
}

CTovCanvasWindow::Dialogs& CTovCanvasWindow::InstalledDialogs() {
  // Shared by all canvas windows. An entry left empty makes the toolkit's own dialog appear.
  static Dialogs dialogs;
  return dialogs;
}

bool CTovCanvasWindow::EditText(std::string& text, int x, int y) {
  if (InstalledDialogs().edit_text) return InstalledDialogs().edit_text(this, &text, ClientToScreen(wxPoint(x, y)));
  wxTextEntryDialog dialog(this, "Text", "Edit text", wxString::FromUTF8(text), wxOK | wxCANCEL | wxTE_MULTILINE,
                           ClientToScreen(wxPoint(x, y)));
  if (dialog.ShowModal() != wxID_OK) return false;
  text = dialog.GetValue().utf8_string();
  return true;
}

int CTovCanvasWindow::AskClipboardForm() {
  const wxString choices[] = {"text", "bitmap", "metafile"};
  if (InstalledDialogs().choose) {
    const int chosen = InstalledDialogs().choose(this, "Copy / Cut as", "Clipboard", wxArrayString(3, choices));
    return chosen < 0 ? 1 : chosen + 1;  // as before: a dismissed question copies text
  }
  wxSingleChoiceDialog dialog(this, "Copy / Cut as", "Clipboard", 3, choices);
  dialog.SetSelection(0);
  dialog.Centre();
  dialog.ShowModal();
  // Index 0 was selected beforehand, so a dismissed dialog gives 1, text. Choosing metafile, index
  // 2, gives 3.
  return dialog.GetSelection() + 1;
}

// ------------------------------------------------------------ events

void CTovCanvasWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Painting makes the picture saved in the overlay stale; the next ShowFrame must save a new one.
  overlay_.Reset();
  overlayLive_ = false;
  // Converting the image to a bitmap is costly, so it is done only when the version shows a
  // changed buffer. A repaint for a marker or a frame reuses the bitmap.
  if (bufferVersion_ != canvas_->BufferVersion()) {
    buffer_ = wxBitmap(canvas_->GetBitmap());
    bufferVersion_ = canvas_->BufferVersion();
  }
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  if (buffer_.IsOk()) {
    const CTovRect& blit = canvas_->BlitRect();
    dc.SetClippingRegion(0, 0, static_cast<int>(blit.w), static_cast<int>(blit.h));
    dc.DrawBitmap(buffer_, 0, 0, false);
    dc.DestroyClippingRegion();
  }
  {
    const CTovSmoothDrawing smooth(dc);
    canvas_->DrawTitles(dc);
    canvas_->DrawOverlay(dc);
  }
  if (frameShown_) DrawFrameOn(dc);
}

void CTovCanvasWindow::OnMouse(wxMouseEvent& event) {
  // Key events go to the focused window, so a press makes the arrow keys act on this canvas.
  if (event.LeftDown() || event.RightDown()) SetFocus();
  canvas_->OnMouseEvent(event);
  event.Skip();
}

bool CTovCanvasWindow::IsMenuKey(const wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // Alt together with Ctrl is left to the canvas, since AltGr arrives that way on Windows.
  return (event.AltDown() && !event.ControlDown()) || key == WXK_F10 || key == WXK_MENU || key == WXK_ALT;
}

void CTovCanvasWindow::OnKeyDown(wxKeyEvent& event) {
  // Alt with a letter, F10 and the menu key open the window's menus: the
  // toolkit sees them only when the canvas lets them pass.
  if (IsMenuKey(event)) {
    event.Skip();
    return;
  }
  // The event is not skipped, so the toolkit makes no char event from it.
  canvas_->OnChar(event);
}

void CTovCanvasWindow::OnCaptureLost(wxMouseCaptureLostEvent&) { canvas_->OnCaptureLost(); }

void CTovCanvasWindow::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (fitting_) return;
  const wxSize client = GetClientSize();
  if (client.x < 1 || client.y < 1 || client == canvas_->GetCanvasSize()) return;
  fitting_ = true;
  // With a host set, SetCanvasSize would call FitClientSize, resizing the window inside its own
  // size event and clearing fitting_ early. Setting the host back afterwards takes blitRect from
  // the new client size.
  canvas_->SetHost(nullptr);
  canvas_->SetCanvasSize(client.x, client.y);
  canvas_->SetHost(this);
  fitting_ = false;
  canvas_->RefreshCanvas();
}

void CTovCanvasWindow::OnMarkerCommand(wxCommandEvent& event) {
  CTovCanvDraw& c = *canvas_;
  switch (event.GetId()) {
    case kMenuAddZoomMarker:
      // Repaint is enough for a marker, as markers are drawn in the overlay and not in the buffer.
      // Reset changes the layout, so it redraws the buffer first.
      if (c.AddZoomMarker(c.LastWorldX())) Repaint();
      break;
    case kMenuZoomToMarker: c.FindZoomMarker(c.LastWorldX()); break;
    case kMenuDelZoomMarker:
      if (c.DeleteZoomMarker(c.LastWorldX())) Repaint();
      break;
    case kMenuReset:
      c.ResetLayout();
      c.Redraw();
      Repaint();
      break;
    default: event.Skip(); break;
  }
}
