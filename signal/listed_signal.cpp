/*
 * Routes a path to the handler that fits its extension and keeps file name, directory, icon and
 * band table beside the record's samples. Loading runs from handler to validation to storing the
 * path, saving from the check of the signal's kind to the handler to storing the path. Signal-set
 * names bypass the handler for the path, because a set has its own header before the binary
 * records. The path is stored as the last step, so a failed save keeps the earlier name.
 */
#include "signal/listed_signal.h"

#include <atomic>
#include <fstream>
#include <istream>
#include <ostream>

#include "numlib/bridge.h"
#include "signal/band_table.h"
#include "signal/file_handler.h"
#include "signal/read_detail.h"
#include "signal/save_services.h"
#include "signal/sig_icon.h"
#include "signal/signal_set.h"

namespace {

std::atomic<int32_t> serial_counter{0};

// fetch_add returns the old value, so the first call draws 0, loops and hands out 1; 0 is never a
// serial. Relaxed order is enough because only the uniqueness of the number matters, and the
// atomic add gives that by itself.
int32_t NextSerial() {
  int32_t s = serial_counter.fetch_add(1, std::memory_order_relaxed);
  while (s == 0) s = serial_counter.fetch_add(1, std::memory_order_relaxed);
  return s;
}

}  // namespace

CTovSignal::CTovSignal() : Serial(NextSerial()) {}

CTovSignal::~CTovSignal() {
  delete Icon;
  delete Bands;
}

CTovSignal& CTovSignal::operator=(const CTovSignal& other) {
  if (this == &other) return *this;
  CTovSigRecord::operator=(other);
  FileName = other.FileName;
  Directory = other.Directory;
  NextSelected = nullptr;
  // Must follow the copy of the record: when the other signal has no icon, one already here would
  // still show the old samples and is redrawn from the new ones. With no icon on either side none
  // is made.
  if (other.Icon) {
    if (!Icon) Icon = new CTovSigIcon;
    *Icon = *other.Icon;
  } else if (Icon) {
    MakeIcon();
  }
  return *this;
}

void CTovSignal::SetBands(CTovPointArray* bands) {
  // Setting the table already held must leave before the delete, or the signal would keep a freed
  // pointer. Any other table, null included, replaces the old one, and the signal then owns it.
  if (bands == Bands) return;
  delete Bands;
  Bands = bands;
}

const char* CTovSignal::TypeName(int32_t type) {
  switch (type) {
    case kSigContour: return "CONTOUR";
    case kSigPlot: return "PLOT";
    case kSigComplex: return "SIGNAL COMPLEX";
    case kSigIbi: return "IBI";
    case kSigGrid: return "GRID2D";
    default: return "SIGNAL";
  }
}

const char* CTovSignal::WaveletTypeName(int32_t type) {
  switch (type) {
    case kSigCwt: return "CWT";
    case kSigWpd: return "WPD";
    case kSigDwt: return "DWT";
    case kSigEmap: return "EMAP";
    default: return "";
  }
}

void CTovSignal::SetTypeFromText(const std::string& text) {
  static const struct {
    const char* word;
    int32_t type;
  } kWords[] = {{"CWT", kSigCwt},         {"WPD", kSigWpd},         {"DWT", kSigDwt},
                {"EMAP", kSigEmap},       {"CONTOUR", kSigContour}, {"GRID3D", kSigGrid}};
  // There is no break, so the order of the table decides, not the place in the text: "CONTOUR CWT"
  // ends as kSigContour because CONTOUR stands after CWT in the table.
  for (const auto& w : kWords)
    if (text.find(w.word) != std::string::npos) Type = w.type;
}

void CTovSignal::Clear() {
  CTovSigRecord::Clear();
  FileName.clear();
  Directory.clear();
  NextSelected = nullptr;
}

void CTovSignal::SetFileName(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    FileName = path;
    Directory.clear();
  } else {
    // "/data/run/a.hvb" splits into "a.hvb" and "/data/run"; the slash itself is in neither part,
    // and GetPath puts it back.
    FileName = path.substr(slash + 1);
    Directory = path.substr(0, slash);
  }
}

std::string CTovSignal::GetPath() const {
  if (Directory.empty()) return FileName;
  return Directory + "/" + FileName;
}

void CTovSignal::CopyHeader(const CTovSignal& other) {
  if (this == &other) return;
  CTovSigRecord::CopyHeader(other);
  FileName.clear();
  Directory = other.Directory;
  NextSelected = nullptr;
}

namespace {

CTovFileHandler* HandlerFor(const std::string& path) {
  CTovHandlerList* list = CTovFileHandler::Handlers();
  CTovFileHandler* h = CTovFileHandler::FindHandlerForFile(list, path);
  return h ? h : CTovFileHandler::DefaultHandler(list);
}

// A signal set named as one signal: its first record.
int16_t ReadFirstOfSet(const std::string& path, CTovSignal& sig) {
  std::ifstream in(path, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  // A negative count is the header reader's status and is passed on. The record is read from where
  // the header ended, so nothing may move the stream in between.
  int count = read_signal_set_header(in);
  if (count < 0) return static_cast<int16_t>(count);
  if (count == 0) return kHandlerDamaged;
  return static_cast<int16_t>(sig.ReadHvbStream(in));
}

}  // namespace

int CTovSignal::LoadSignal(const std::string& path) {
  int status = 0;
  // Drops a note left by an earlier read, which would otherwise be reported for this file.
  take_short_read_note();
  if (FileTypeFromName(path) == kFileHvs) {
    status = ReadFirstOfSet(path, *this);
  } else {
    CTovFileHandler* h = HandlerFor(path);
    if (!h) return kHandlerNotFormat;
    status = h->Read(path.c_str(), this);
  }
  // A handler's failure is reported as it is; -6 is for a record that was
  // read (completely, or partly with -4) but does not validate.
  const std::string short_note = take_short_read_note();
  if (status < 0 && status != kHandlerShort) return status;
  // Runs for -4 too, so a partly read record that does not validate gives -6 and shows no message.
  if (!Validate()) return kHandlerDamaged;
  // The samples that are there are loaded; the user learns what is missing.
  if (!short_note.empty()) msg_error((path + " " + short_note + ".").c_str());
  // -4 leaves here, so the path of a partly read file is not stored.
  if (status != 0) return status;
  SetFileName(path);
  return FileTypeFromName(path);
}

int CTovSignal::SaveSignal(const std::string& path) {
  int16_t code = FileTypeFromName(path);
  int32_t mask = 0;  // 0: every kind passes
  if (code == kFileMw) mask = kSigSignal;
  else if (code != kFileHva && code != kFileHvb && code != kFileHdr && code != kFileHvs) mask = kSigSignal | kSigChannel | kSigComplex;
  // Asked before a file is opened, so a refusal leaves an existing file as it was.
  if (mask && !check_save_format(code, *this, mask)) return kHandlerCannotOpen;
  int status = 0;
  if (code == kFileHvs) {
    // A set of this one signal, so that the name reads back as a set.
    status = CTovFileHandler::WriteFileSafely(path, [this](std::ostream& out) {
      return write_signal_set(out, {this});
    });
  } else {
    CTovFileHandler* h = HandlerFor(path);
    if (!h) return kHandlerDamaged;
    status = h->Write(path.c_str(), this);
  }
  if (status != 0) return status;
  SetFileName(path);
  return code;
}

int CTovSignal::ReadHvbStream(std::istream& in) {
  CTovFileHandler* h = CTovFileHandler::FindHandler(CTovFileHandler::Handlers(), kFileHvb);
  return h ? h->ReadRecord(in, *this) : int{kHandlerDamaged};
}

int CTovSignal::WriteHvbStream(std::ostream& out) {
  CTovFileHandler* h = CTovFileHandler::FindHandler(CTovFileHandler::Handlers(), kFileHvb);
  return h ? h->WriteRecord(out, *this) : int{kHandlerDamaged};
}

void CTovSignal::MakeIcon() {
  if (!Icon) Icon = new CTovSigIcon;
  draw_signal_icon(*this, *Icon);
}
