// Dragging a signal from the icon bar onto a window: a drag-and-drop data
// format that carries the signal's serial number and whether it is added to
// the target's content (Control held) or replaces it, and the drop target
// that hands a dropped signal to the window that accepts signals.
#pragma once

#include <wx/dataobj.h>
#include <wx/dnd.h>

#include <cstdint>
#include <functional>

// What a window that takes dropped signals implements (signal windows and
// drawing canvases).
class CTovSignalDropSink {
 public:
  virtual ~CTovSignalDropSink() = default;
  // Shows the signal with that serial number, added to the content or
  // replacing it; false when the window refuses it.
  virtual bool DropSignal(int32_t serial, bool add) = 0;
};

// The dragged signal.
class CTovSignalDataObject : public wxCustomDataObject {
 public:
  static const char* const kFormatName;
  explicit CTovSignalDataObject(int32_t serial = -1, bool add = false);
  // The serial number and mode the data holds; false when it holds none.
  bool Read(int32_t* serial, bool* add) const;
};

// The drop target of a window that takes signals; the sink is not owned and
// must outlive the target (the target belongs to the sink's window).
class CTovSignalDropTarget : public wxDropTarget {
 public:
  explicit CTovSignalDropTarget(CTovSignalDropSink* sink);
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
  // Hands the data to the sink as a drop does.
  static bool Deliver(CTovSignalDropSink* sink, const CTovSignalDataObject& data);

 private:
  CTovSignalDropSink* sink_;
};

// The drop target of a window that takes both signals from the icon bar and
// files from the desktop (the frame's drawing area).
class CTovSignalOrFileDropTarget : public wxDropTarget {
 public:
  using FileHandler = std::function<bool(const wxArrayString& names)>;
  CTovSignalOrFileDropTarget(CTovSignalDropSink* sink, FileHandler files);
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

 private:
  CTovSignalDropSink* sink_;
  FileHandler files_;
  CTovSignalDataObject* signal_;  // owned by the composite
  wxFileDataObject* file_;        // owned by the composite
};
