// The icon bar: the strip of the main frame in which the loaded signals
// appear as icons, left to right. A click selects or deselects a signal, a
// double click opens a window on it, a drag carries it (wx drag and drop,
// CTovSignalDataObject) to any window that takes signals, a right click
// opens the signal-bar popup menu, and moving the pointer shows the
// signal's data in the status bar. Files dropped from the desktop are loaded.
// When the icons are wider than the strip, it scrolls: two arrow buttons at
// its right end and the mouse wheel move the icons by a page or an icon;
// newly added signals are scrolled into view.
#pragma once

#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <memory>

class CTovFrame;
class CTovSignalDataObject;

class CTovIconBar : public wxPanel {
 public:
  static constexpr int kId = 3002;
  static constexpr int kHeight = 36;
  static constexpr int kControlDrop = 308;  // the drop mode with Control held
  static constexpr int kDragStart = 6;      // pixels of movement before a drag starts
  static constexpr int kArrowWidth = 18;    // each scroll button at the right end
  static constexpr int kIconStep = 28;      // from one icon to the next
  // The signal-bar popup menu's commands, which go to the frame.
  enum : int {
    kOpenWindow = 142,
    kOpenWindowWithSelected = 143,
    kPlaySound = 145,
    kDeleteSignal = 146,
    kDeleteSelected = 147,
    kLoadSignals = 148,
    kSaveSelected = 149,
    kSaveSignals = 150,
  };

  CTovIconBar(CTovFrame* frame, wxWindowID id);

  // What starts the drag of a signal (wx drag and drop unless replaced).
  using DragStarter = std::function<void(CTovSignalDataObject& data)>;
  void SetDragStarter(DragStarter starter) { drag_starter_ = std::move(starter); }
  int DropMode() const { return drop_mode_; }
  int16_t PointerEntry() const { return pointer_entry_; }
  bool Dragging() const { return dragging_; }
  // The popup menu, with the entry items enabled only on an entry.
  static std::unique_ptr<wxMenu> SignalBarMenu(bool on_entry);

  // How far the icons are scrolled to the left (pixels, 0 at the start).
  int ScrollOffset() const { return offset_; }
  // Scrolls by pixels (positive: towards the last icons), within the icons.
  void ScrollBy(int pixels);
  // Whether the icons need more room than the strip has (the arrows show).
  bool Scrolls();
  // The width the icons take (from the left edge to the last icon's end).
  int IconsWidth();
  // The width left to the icons (the strip less the arrows when they show).
  int ViewWidth();

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void ShowSignalInfo();
  void StartDrag();
  void SendToFrame(int command);
  void OnWheel(wxMouseEvent& event);
  void OnSize(wxSizeEvent& event);
  // 1 on the left arrow, 2 on the right arrow, 0 elsewhere.
  int ArrowAt(int x);

  CTovFrame* frame_;
  int drop_mode_ = 0;
  float press_x_ = 0, press_y_ = 0;
  int32_t drag_serial_ = -1;
  bool dragging_ = false;
  int16_t pointer_entry_ = -1;
  int offset_ = 0;
  size_t painted_icons_ = 0;  // icons at the last paint: new ones are scrolled into view
  DragStarter drag_starter_;
};

// Files dropped on the strip (and the drawing area) are loaded in order: a
// signal set, a signal file or a macro file by its extension.
class DnDIconBarFile : public wxFileDropTarget {
 public:
  explicit DnDIconBarFile(CTovFrame* frame) : frame_(frame) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

 private:
  CTovFrame* frame_;
};
