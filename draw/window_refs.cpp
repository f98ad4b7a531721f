#include "draw/window_refs.h"

#include "draw/canv_draw.h"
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

// The signal a reference names: the listed signal of that title, or the
// companion file loaded into the signal bar.
CTovSignal* resolve_ref(const std::string& ref, const std::string& folder, std::string* error) {
  CTovSignalBar* bar = signal_bar();
  if (!bar) return window_fail(error, "There is no signal bar for the signals of the window."), nullptr;
  if (!ref.empty() && ref[0] == ':') {
    CTovSignal* sig = bar->FindSignalByName(ref.substr(1));
    if (!sig) window_fail(error, "Can't find the signal '" + ref.substr(1) + "' of the window.");
    return sig;
  }
  if (!plain_file_name(ref))
    return window_fail(error, "The window refers to the file '" + ref + "' outside its folder."), nullptr;
  const std::string path = in_folder(folder, ref);
  const int status = bar->LoadSignalFile(path);
  CTovSignal* sig = status >= 0 || status == -4 ? bar->GetSignal(-1) : nullptr;
  if (!sig) window_fail(error, "Can't load the signal file " + path + " of the window.");
  return sig;
}

}  // namespace

bool window_fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool window_signal_refs(const CTovCanvStyle& style, const std::string& file, bool byTitle,
                        std::vector<std::string>* refs, std::string* error) {
  const std::string folder = folder_of(file), stem = stem_of(file);
  refs->clear();
  for (int i = 0; i < style.signalCount; ++i) {
    CTovSignal* s = style.blocks[static_cast<size_t>(i)].listed;
    if (!s) return window_fail(error, "The window has a signal block without a signal.");
    if (byTitle) {
      refs->push_back(":" + s->GetTitle());
      continue;
    }
    const std::string name = stem + static_cast<char>('a' + i) + ".hvb";
    const std::string path = in_folder(folder, name);
    if (!confirm_overwrite(path))
      return window_fail(error, "The file " + path + " was kept, so the window was not saved.");
    if (s->SaveSignal(path) < 0) return window_fail(error, "Can't save the signal of the window as " + path + ".");
    refs->push_back(name);
  }
  return true;
}

bool read_signal_sections(CTovCanvDraw& canvas, std::istream& in, const std::string& file, std::string& line,
                          bool& more, const CTovAreaRead& placed, std::string* error) {
  const std::string folder = folder_of(file);
  CTovCanvStyle& style = canvas.Style();
  const char* early = "The window text ends inside a signal section.";
  while (more && line_holds(line, "[Signal]") && style.signalCount < kMaxBlocks) {
    std::string ref;
    if (!read_window_line(in, ref)) return window_fail(error, early);
    CTovSignal* sig = resolve_ref(ref, folder, error);
    if (!sig) return false;
    if (!read_window_line(in, line)) return window_fail(error, early);
    CTovRect r;
    const bool read = enough_commas(line, "%lf,%lf,%lf,%lf") && parse_rect_line(line, &r);
    const int block = style.signalCount;
    CTovSigStyle& st = style.blocks[static_cast<size_t>(block)].style;
    if (!CTovCanvStyle::ReadCanvas(st, in)) return window_fail(error, early);
    // Taking the signal sets a new block's title and clears its log z axis:
    // the window's own settings hold.
    const std::string title = st.titleText.text;
    const bool logZ = st.logZ;
    sig->NextSelected = nullptr;
    canvas.InsertSignal(sig);
    style.blocks[static_cast<size_t>(block)].style.titleText.text = title;
    style.blocks[static_cast<size_t>(block)].style.logZ = logZ;
    placed(block, r, read);
    if (!read_window_line(in, line)) return window_fail(error, early);
  }
  return true;
}

bool read_text_items(CTovCanvStyle& style, std::istream& in, std::string& line, bool& more, std::string* error) {
  style.textCount = 0;
  while (more && style.textCount < kMaxTexts && !line_holds(line, "[Marker Zoom]")) {
    const int mode = line_holds(line, "[Text 1.1]") ? 2 : line_holds(line, "[Text]") ? 1 : 0;
    if (!style.texts[static_cast<size_t>(style.textCount)].Read(in, mode))
      return window_fail(error, "The window text has a text item that ends early.");
    ++style.textCount;
    more = read_window_line(in, line);
  }
  return true;
}
