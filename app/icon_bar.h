// The icon bar: the strip of the main frame in which the loaded signals
// appear as icons, left to right. A click selects or deselects a signal, a
// double click opens a window on it, a drag carries it (wx drag and drop,
// CTovSignalDataObject) to any window that takes signals, a right click
// opens the signal-bar popup menu, and moving the pointer shows the
// signal's data in the status bar. Files dropped from the desktop are loaded.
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

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void ShowSignalInfo();
  void StartDrag();
  void SendToFrame(int command);

  CTovFrame* frame_;
  int drop_mode_ = 0;
  float press_x_ = 0, press_y_ = 0;
  int32_t drag_serial_ = -1;
  bool dragging_ = false;
  int16_t pointer_entry_ = -1;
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
