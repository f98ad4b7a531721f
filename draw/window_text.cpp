// The window text of a drawing canvas: its signals with their styles, the
// free text items and the markers of block 0.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "draw/canv_draw.h"
#include "draw/signal_draw.h"
#include "draw/window_lines.h"
#include "signal/listed_signal.h"
#include "signal/save_services.h"
#include "signal/signal_bar.h"

namespace {

// The folder of a path ("." when it has none) and its name without folder
// and extension.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string stem_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string in_folder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// A companion reference names a file of the window's own folder.
bool plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool CTovCanvDraw::WriteWindow(std::ostream& out, const std::string& file, bool byTitle, std::string* error) {
  if (error) error->clear();
  const std::string folder = folder_of(file), stem = stem_of(file);
  std::vector<std::string> refs;
  for (int i = 0; i < style.signalCount; ++i) {
    CTovSignal* s = style.blocks[static_cast<size_t>(i)].listed;
    if (!s) return fail(error, "The window has a signal block without a signal.");
    if (byTitle) {
      refs.push_back(":" + s->GetTitle());
      continue;
    }
    const std::string name = stem + static_cast<char>('a' + i) + ".hvb";
    const std::string path = in_folder(folder, name);
    if (!confirm_overwrite(path)) return fail(error, "The file " + path + " was kept, so the window was not saved.");
    if (s->SaveSignal(path) < 0) return fail(error, "Can't save the signal of the window as " + path + ".");
    refs.push_back(name);
  }
  for (int i = 0; i < style.signalCount; ++i) {
    out << "[Signal]\n" << refs[static_cast<size_t>(i)] << '\n';
    write_doubles(out, {areaRect.x, areaRect.y, areaRect.w, areaRect.h});
    CTovCanvStyle::WriteCanvas(style.blocks[static_cast<size_t>(i)].style, out);
  }
  for (int t = 0; t < style.textCount; ++t) style.texts[static_cast<size_t>(t)].Write(out);
  const CTovSigBlock& b = style.blocks[0];
  out << "[Marker Zoom]\n";
  for (int m = 0; m < b.zoomCount; ++m) b.zoomMarkers[static_cast<size_t>(m)].Write(out);
  out << "[Marker Pos]\n";
  for (int m = 0; m < b.posCount; ++m) b.posMarkers[static_cast<size_t>(m)].Write(out);
  return true;
}

bool CTovCanvDraw::ReadWindow(std::istream& in, const std::string& file, std::string* error) {
  if (error) error->clear();
  const std::string folder = folder_of(file);
  style.signalCount = 0;
  std::string line;
  bool more = read_window_line(in, line);
  while (more && line_holds(line, "[Signal]") && style.signalCount < kMaxBlocks) {
    std::string ref;
    if (!read_window_line(in, ref)) return fail(error, "The window text ends inside a signal section.");
    CTovSignalBar* bar = signal_bar();
    if (!bar) return fail(error, "There is no signal bar for the signals of the window.");
    CTovSignal* sig = nullptr;
    if (!ref.empty() && ref[0] == ':') {
      sig = bar->FindSignalByName(ref.substr(1));
      if (!sig) return fail(error, "Can't find the signal '" + ref.substr(1) + "' of the window.");
    } else {
      if (!plain_file_name(ref))
        return fail(error, "The window refers to the file '" + ref + "' outside its folder.");
      const std::string path = in_folder(folder, ref);
      const int status = bar->LoadSignalFile(path);
      sig = status >= 0 || status == -4 ? bar->GetSignal(-1) : nullptr;
      if (!sig) return fail(error, "Can't load the signal file " + path + " of the window.");
    }
    if (!read_window_line(in, line)) return fail(error, "The window text ends inside a signal section.");
    CTovRect r;
    if (enough_commas(line, "%lf,%lf,%lf,%lf") && parse_rect_line(line, &r)) areaRect = r;
    CTovSigStyle& st = style.blocks[static_cast<size_t>(style.signalCount)].style;
    if (!CTovCanvStyle::ReadCanvas(st, in)) return fail(error, "The window text ends inside a signal section.");
    const std::string title = st.titleText.text;
    sig->NextSelected = nullptr;
    InsertSignal(sig);
    style.blocks[static_cast<size_t>(style.signalCount - 1)].style.titleText.text = title;
    if (!read_window_line(in, line)) return fail(error, "The window text ends inside a signal section.");
  }
  baseRect = areaRect;
  if (style.signalCount > 0) {
    CreateDrawers(0, false);
    CTovSigBlock& b0 = style.blocks[0];
    if (b0.signalDraw) b0.signalDraw->SetStyle(b0.style.colourMap);
    style.CommonOffsetX();
  }
  style.textCount = 0;
  while (more && style.textCount < kMaxTexts && !line_holds(line, "[Marker Zoom]")) {
    const int mode = line_holds(line, "[Text 1.1]") ? 2 : line_holds(line, "[Text]") ? 1 : 0;
    if (!style.texts[static_cast<size_t>(style.textCount)].Read(in, mode))
      return fail(error, "The window text has a text item that ends early.");
    ++style.textCount;
    more = read_window_line(in, line);
  }
  CTovSigBlock& b = style.blocks[0];
  b.zoomCount = 0;
  while (more && read_window_line(in, line) && !line_holds(line, "[Marker Pos]"))
    if (!line.empty() && b.zoomCount < kZoomMarkers) b.zoomMarkers[static_cast<size_t>(b.zoomCount++)].Read(line);
  b.posCount = 0;
  while (b.posCount < kPosMarkers && read_window_line(in, line))
    if (!line.empty()) b.posMarkers[static_cast<size_t>(b.posCount++)].Read(line);
  return true;
}
