/*
 * Carries a signal from the icon bar to a window by drag and drop. The source packs a serial and
 * an add flag into a private format; a drop target unpacks them and calls the sink's DropSignal,
 * whose answer decides the drag result. Targets keep a plain pointer to the sink, which must
 * outlive them.
 */
#include "app/signal_drag.h"

#include <cstring>
#include <utility>

namespace {

struct Payload {
  int32_t serial;
  int32_t add;
};

}  // namespace

const char* const CTovSignalDataObject::kFormatName = "application/x-halvarind-signal";

CTovSignalDataObject::CTovSignalDataObject(int32_t serial, bool add)
    : wxCustomDataObject(wxDataFormat(kFormatName)) {
  // A negative serial leaves the object empty, so Read fails on it until data arrives.
  if (serial < 0) return;
  const Payload p{serial, add ? 1 : 0};
  SetData(sizeof p, &p);
}

bool CTovSignalDataObject::Read(int32_t* serial, bool* add) const {
  if (GetSize() != sizeof(Payload) || !GetData()) return false;
  Payload p;
  // Copied out because the buffer is raw bytes with no promised alignment for Payload.
  std::memcpy(&p, GetData(), sizeof p);
  if (p.serial < 0) return false;
  *serial = p.serial;
  *add = p.add != 0;
  return true;
}

CTovSignalDropTarget::CTovSignalDropTarget(CTovSignalDropSink* sink)
    : wxDropTarget(new CTovSignalDataObject), sink_(sink) {}

bool CTovSignalDropTarget::Deliver(CTovSignalDropSink* sink, const CTovSignalDataObject& data) {
  int32_t serial = -1;
  bool add = false;
  return sink && data.Read(&serial, &add) && sink->DropSignal(serial, add);
}

wxDragResult CTovSignalDropTarget::OnData(wxCoord, wxCoord, wxDragResult def) {
  // GetData fills the data object from the drop, so it must precede any reading.
  if (!GetData()) return wxDragNone;
  return Deliver(sink_, *static_cast<CTovSignalDataObject*>(GetDataObject())) ? def : wxDragNone;
}

CTovSignalOrFileDropTarget::CTovSignalOrFileDropTarget(CTovSignalDropSink* sink, FileHandler files)
    : sink_(sink), files_(std::move(files)), signal_(new CTovSignalDataObject), file_(new wxFileDataObject) {
  auto* both = new wxDataObjectComposite;
  // The composite owns both objects; signal_ and file_ are borrowed pointers. The signal format is
  // the preferred one.
  both->Add(signal_, true);
  both->Add(file_);
  SetDataObject(both);
}

wxDragResult CTovSignalOrFileDropTarget::OnData(wxCoord, wxCoord, wxDragResult def) {
  if (!GetData()) return wxDragNone;
  const wxDataFormat format = static_cast<wxDataObjectComposite*>(GetDataObject())->GetReceivedFormat();
  if (format == wxDataFormat(CTovSignalDataObject::kFormatName))
    return CTovSignalDropTarget::Deliver(sink_, *signal_) ? def : wxDragNone;
  if (format == wxDataFormat(wxDF_FILENAME) && files_) return files_(file_->GetFilenames()) ? wxDragCopy : wxDragNone;
  return wxDragNone;
}
