/*
 * Shows the signal bar's icons in a strip that scrolls when they do not fit. The layout comes from
 * the signal bar on each use; the strip itself keeps the scroll offset, which painting, scrolling
 * and hit testing share. Mouse events find the entry under the pointer, and that entry then serves
 * the status text, the popup menu, the double click and the drag. A left press only arms a drag;
 * moving far enough starts it. Commands go to the frame as menu events.
 */
#include "app/icon_bar.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/main_frame.h"
#include "app/signal_bar_view.h"
#include "app/signal_drag.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

CTovIconBar::CTovIconBar(CTovFrame* frame, wxWindowID id)
    : wxPanel(frame, id, wxPoint(0, 32), wxSize(500, 20), wxTAB_TRAVERSAL | wxBORDER_NONE), frame_(frame) {
  SetDropTarget(new DnDIconBarFile(frame));
  Bind(wxEVT_PAINT, &CTovIconBar::OnPaint, this);
  for (const wxEventTypeTag<wxMouseEvent>& t :
       {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
        wxEVT_MOTION, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK, wxEVT_ENTER_WINDOW,
        wxEVT_LEAVE_WINDOW})
    Bind(t, &CTovIconBar::OnMouse, this);
  Bind(wxEVT_MOUSEWHEEL, &CTovIconBar::OnWheel, this);
  Bind(wxEVT_SIZE, &CTovIconBar::OnSize, this);
  // Kept as a function object, so that StartDrag does not depend on how the drag is run. Only
  // copying is allowed: a drop never asks for the source to be removed.
  drag_starter_ = [this](CTovSignalDataObject& data) {
    wxDropSource source(data, this);
    source.DoDragDrop(wxDrag_CopyOnly);
  };
}

int CTovIconBar::IconsWidth() {
  CTovSignalBar* bar = frame_->Core().Bar();
  const std::vector<CTovIconSlot> slots = bar ? bar->IconLayout() : std::vector<CTovIconSlot>{};
  // The last slot is taken as the rightmost, so its right edge plus a margin of 6 is the full
  // width.
  return slots.empty() ? 0 : slots.back().x + CTovSignalBar::kIconSize + 6;
}

bool CTovIconBar::Scrolls() { return IconsWidth() > GetClientSize().x; }

int CTovIconBar::ViewWidth() {
  const int w = GetClientSize().x;
  // The two arrows take their room from the icons; a strip narrower than both leaves a view of 0,
  // not a negative one.
  return Scrolls() ? std::max(0, w - 2 * kArrowWidth) : w;
}

void CTovIconBar::ScrollBy(int pixels) {
  const int most = std::max(0, IconsWidth() - ViewWidth());
  // With icons 700 wide, a view of 460 and an offset of 200, scrolling by 100 stops at 240. A
  // further step changes nothing and so causes no repaint.
  const int offset = std::clamp(offset_ + pixels, 0, most);
  if (offset == offset_) return;
  offset_ = offset;
  Refresh();
}

// Returns 0 for the icon area, 1 for the left arrow and 2 for the right one.
int CTovIconBar::ArrowAt(int x) {
  if (!Scrolls()) return 0;
  const int view = ViewWidth();
  if (x < view) return 0;
  return x < view + kArrowWidth ? 1 : 2;
}

void CTovIconBar::OnWheel(wxMouseEvent& event) {
  // Turning the wheel forward gives positive notches and moves back towards the first icon; the
  // minimum of 1 prevents a division by zero.
  const int notches = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
  ScrollBy(-notches * kIconStep);
}

void CTovIconBar::OnSize(wxSizeEvent& event) {
  // Scrolling by nothing still clamps the offset to the new width.
  ScrollBy(0);
  // A strip that grew may show every icon again.
  if (offset_ > std::max(0, IconsWidth() - ViewWidth())) offset_ = std::max(0, IconsWidth() - ViewWidth());
  Refresh();
  event.Skip();
}

void CTovIconBar::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  CTovSignalBar* bar = frame_->Core().Bar();
  std::vector<CTovIconSlot> slots = bar ? bar->IconLayout() : std::vector<CTovIconSlot>{};
  const int w = GetClientSize().x, h = GetClientSize().y;
  // The same test as Scrolls(), but made on the slots fetched above, so that one paint works with
  // one layout.
  const bool scrolls = !slots.empty() && slots.back().x + CTovSignalBar::kIconSize + 6 > w;
  if (!scrolls) {
    offset_ = 0;
    painted_icons_ = slots.size();
    draw_icon_bar(dc, w, slots);
    return;
  }
  const int view = std::max(0, w - 2 * kArrowWidth);
  const int most_offset = std::max(0, slots.back().x + CTovSignalBar::kIconSize + 6 - view);
  // A signal added since the last paint (they come at the end) is shown.
  if (slots.size() > painted_icons_ && painted_icons_ > 0) offset_ = most_offset;
  // Remembered so that growth shows at the next paint: after 12 painted icons, a 13th moves the
  // view to the end. A count of 0 before leaves the offset alone, so a bar filled from empty
  // starts at its first icon.
  painted_icons_ = slots.size();
  offset_ = std::clamp(offset_, 0, most_offset);
  // Only this local copy is shifted. The arrow code below must therefore add the offset back to
  // get the full width.
  for (CTovIconSlot& s : slots) s.x -= offset_;
  // Keeps an icon that is cut off at the edge from being drawn into the arrows' area.
  dc.SetClippingRegion(0, 0, view, h);
  draw_icon_bar(dc, w, slots);
  dc.DestroyClippingRegion();
  // The two arrows, each greyed when there is nothing more on its side.
  const int most = std::max(0, slots.back().x + offset_ + CTovSignalBar::kIconSize + 6 - view);
  for (int k = 0; k < 2; ++k) {
    const int left = view + k * kArrowWidth;
    dc.SetPen(*wxMEDIUM_GREY_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(left, 4, kArrowWidth - 1, h - 8);
    const bool active = k == 0 ? offset_ > 0 : offset_ < most;
    const wxColour ink = active ? wxColour(40, 40, 40) : wxColour(170, 170, 170);
    dc.SetPen(wxPen(ink));
    dc.SetBrush(wxBrush(ink));
    const int cx = left + kArrowWidth / 2, cy = h / 2;
    const wxPoint left_arrow[3] = {{cx - 4, cy}, {cx + 3, cy - 6}, {cx + 3, cy + 6}};
    const wxPoint right_arrow[3] = {{cx + 4, cy}, {cx - 3, cy - 6}, {cx - 3, cy + 6}};
    dc.DrawPolygon(3, k == 0 ? left_arrow : right_arrow);
  }
}

void CTovIconBar::SendToFrame(int command) {
  wxCommandEvent e(wxEVT_MENU, command);
  e.SetEventObject(this);
  frame_->GetEventHandler()->ProcessEvent(e);
}

std::unique_ptr<wxMenu> CTovIconBar::SignalBarMenu(bool on_entry) {
  auto menu = std::make_unique<wxMenu>();
  menu->Append(kOpenWindow, "Open window");
  menu->Append(kOpenWindowWithSelected, "Open window with selected");
  menu->Append(kPlaySound, "Play sound signal");
  menu->AppendSeparator();
  menu->Append(kDeleteSignal, "Delete signal");
  menu->Append(kDeleteSelected, "Delete selected signals");
  menu->AppendSeparator();
  menu->Append(kLoadSignals, "Load si&gnals");
  menu->Append(kSaveSelected, "Save s&elected signals");
  menu->Append(kSaveSignals, "&Save signals");
  // These three act on the icon under the pointer and are greyed when there is none; the others do
  // not need one.
  for (int id : {kOpenWindow, kPlaySound, kDeleteSignal}) menu->Enable(id, on_entry);
  return menu;
}

void CTovIconBar::ShowSignalInfo() {
  CTovSignalBar* bar = frame_->Core().Bar();
  std::string info;
  // The comma expression fills the text first and then tests it. Entry numbers are shown from 1,
  // so entry 4 reads "  5 : " and its text.
  if (bar && pointer_entry_ >= 0 && (bar->GetInfoText(info, pointer_entry_), !info.empty())) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d : ", pointer_entry_ + 1);
    const std::string text = number + info;
    wxString w = wxString::FromUTF8(text);
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8; they are then shown one
    // character per byte.
    if (w.empty()) w = wxString::From8BitData(text.data(), text.size());
    frame_->SetStatusText(w, 0);
  } else {
    frame_->SetStatusText(wxEmptyString, 0);
  }
}

void CTovIconBar::StartDrag() {
  CTovSignalDataObject data(drag_serial_, drop_mode_ == kControlDrop);
  // Cleared before the drag runs, because DoDragDrop returns only when the drag is over, and later
  // mouse moves must not start another one.
  dragging_ = false;
  drag_starter_(data);
}

void CTovIconBar::OnMouse(wxMouseEvent& event) {
  CTovSignalBar* bar = frame_->Core().Bar();
  if (!bar) return;
  // An armed drag skips this test, so a press on an icon that slides over an arrow can still
  // become a drag.
  if (!dragging_ && ArrowAt(event.GetX()) != 0) {
    // The arrows page through the icons; they are no entry.
    if (event.LeftDown() || event.LeftDClick()) {
      // A page is the number of whole icon steps in the view less one, so one icon stays in sight,
      // but at least one step. With a step of 40 and a view of 230 that is 200 - 40 = 160.
      const int page = std::max(kIconStep, ViewWidth() / kIconStep * kIconStep - kIconStep);
      ScrollBy(ArrowAt(event.GetX()) == 1 ? -page : page);
    }
    pointer_entry_ = -1;
    if (event.Moving()) frame_->SetStatusText(wxEmptyString, 0);
    return;
  }
  // Bar coordinates: the icons lie offset_ pixels further left than drawn.
  const float x = static_cast<float>(event.GetX() + offset_), y = static_cast<float>(event.GetY());
  if (!dragging_) {
    if (event.GetX() != 0 && y != 0) pointer_entry_ = bar->HitTest(x, y);
    // Not updated once a drag is armed, so the Control key counts as it was at the press.
    drop_mode_ = event.ControlDown() ? kControlDrop : 0;
    if (event.LeftDClick() && pointer_entry_ >= 0) {
      SendToFrame(kOpenWindow);
      return;
    }
  }
  if (event.Dragging() && dragging_) {
    // A drag starts after a few pixels: a press without moving is a click.
    if (std::fabs(x - press_x_) >= kDragStart || std::fabs(y - press_y_) >= kDragStart) StartDrag();
    return;
  }
  if (event.LeftUp()) dragging_ = false;
  if (event.Moving() || event.Dragging() || event.Entering()) ShowSignalInfo();
  if (event.Leaving()) frame_->SetStatusText(wxEmptyString, 0);
  if (event.LeftDown() && pointer_entry_ >= 0) {
    CTovSignal* sig = bar->GetSignal(pointer_entry_);
    if (!sig) return;
    // The drag carries the signal's serial, not its pointer or its place in the bar.
    drag_serial_ = sig->GetSerial();
    bar->ToggleCurrent();
    Refresh();
    dragging_ = true;
    press_x_ = x;
    press_y_ = y;
  }
  if (event.RightDown()) {
    std::unique_ptr<wxMenu> menu = SignalBarMenu(pointer_entry_ >= 0);
    // PopupMenu returns after the menu has closed, so the menu may be freed at the end of this
    // block.
    PopupMenu(menu.get(), event.GetPosition());
  }
}

bool DnDIconBarFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) {
  for (const wxString& name : names) frame_->Core().LoadArgumentFile(name.utf8_string());
  // One refresh after the last file serves the whole drop.
  frame_->Core().RefreshIconBar();
  return true;
}
