/*
 * Turns the signals of a canvas into reference lines for the window text, and such lines back into
 * signals of the signal bar. On writing, a signal is named by place and title or saved as a
 * companion file. On reading, resolve_ref tries the place form, then the title form, then a file
 * name, and looks for a matching listed signal before it loads a file. The place form counts from
 * session_base, so a base other than 0 must be set before such references are resolved.
 */
#include "draw/window_refs.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "draw/canv_draw.h"
#include "draw/window_lines.h"
#include "signal/listed_signal.h"
#include "signal/save_services.h"
#include "signal/signal_bar.h"
#include "signal/signal_set.h"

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
  // Only the last extension goes, "a.b.txt" giving "a.b"; a name whose only dot comes first, such
  // as ".conf", stays whole.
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

std::atomic<int16_t> session_base{0};

// "@<n>:<title>": the place n and the title; false for any other text.
bool parse_place_ref(const std::string& ref, int* place, std::string* title) {
  if (ref.size() < 3 || ref[0] != '@') return false;
  const size_t colon = ref.find(':');
  // The number has one to three digits, so it is at most 999 and n cannot overflow. The first
  // colon ends it, so the title may hold more of them: "@12:A:B" gives 12 and "A:B".
  if (colon == std::string::npos || colon == 1 || colon > 4) return false;
  int n = 0;
  for (size_t k = 1; k < colon; ++k) {
    if (ref[k] < '0' || ref[k] > '9') return false;
    n = n * 10 + (ref[k] - '0');
  }
  *place = n;
  *title = ref.substr(colon + 1);
  return true;
}

bool same_samples(const CTovSignal& a, const CTovSignal& b) {
  // Grids never count as the same, so listed_from_file does not reuse one and resolve_ref loads
  // its file again.
  if (a.GetTitle() != b.GetTitle() || a.Type != b.Type || a.Dim != b.Dim || a.Type == kSigGrid) return false;
  for (int16_t n = 1; n <= a.Dim; ++n) {
    const CTovChannel* p = a.GetChannel(n);
    const CTovChannel* q = b.GetChannel(n);
    if (!p || !q || p->Size != q->Size) return false;
    // Compares the bytes of the floats, so equal NaN patterns match while 0.0 and -0.0 differ.
    if (p->Size > 0 && std::memcmp(p->Data, q->Data, sizeof(float) * static_cast<size_t>(p->Size)) != 0) return false;
  }
  return true;
}

// A listed signal loaded from the file at path that still holds what the
// file holds, or null.
CTovSignal* listed_from_file(CTovSignalBar* bar, const std::string& path) {
  // The file is read into a local signal first, so that a listed signal changed in memory since
  // its loading is not taken for what the file holds.
  CTovSignal file;
  const int status = file.LoadSignal(path);
  // Status -4 is accepted like success, as in the two other places here that load a signal file.
  if (status < 0 && status != -4) return nullptr;
  std::lock_guard<std::recursive_mutex> g(bar->Lock());
  for (int16_t i = 0, n = bar->GetCount(); i < n; ++i) {
    CTovSignal* s = bar->GetSignal(i);
    std::error_code ec;
    // equivalent compares the files themselves, so two spellings of one path match; a path that
    // cannot be examined sets ec and the signal is passed over.
    if (s && !s->GetFileName().empty() && std::filesystem::equivalent(s->GetPath(), path, ec) && !ec &&
        same_samples(*s, file))
      return s;
  }
  return nullptr;
}

// The signal a reference names: the session's signal at its place, the
// listed signal of that title, or the companion file loaded into the signal
// bar (a signal the bar already loaded from that file is used again).
CTovSignal* resolve_ref(const std::string& ref, const std::string& folder, std::string* error) {
  CTovSignalBar* bar = signal_bar();
  if (!bar) return window_fail(error, "There is no signal bar for the signals of the window."), nullptr;
  int place = 0;
  std::string title;
  if (parse_place_ref(ref, &place, &title)) {
    // With a base of 40, "@2:Speed" means position 42. The sum is an int and is tested before the
    // cast, since base plus place can exceed int16_t.
    const int position = session_base.load() + place;
    CTovSignal* sig = position < 32767 ? bar->GetSignal(static_cast<int16_t>(position)) : nullptr;
    // The place counts only if the title agrees; if the bar holds another signal there, the title
    // alone decides.
    if (sig && sig->GetTitle() == title) return sig;
    sig = bar->FindSignalByName(title);
    if (!sig) window_fail(error, "Can't find the signal '" + title + "' of the window.");
    return sig;
  }
  if (!ref.empty() && ref[0] == ':') {
    CTovSignal* sig = bar->FindSignalByName(ref.substr(1));
    if (!sig) window_fail(error, "Can't find the signal '" + ref.substr(1) + "' of the window.");
    return sig;
  }
  if (!plain_file_name(ref))
    return window_fail(error, "The window refers to the file '" + ref + "' outside its folder."), nullptr;
  const std::string path = in_folder(folder, ref);
  if (CTovSignal* again = listed_from_file(bar, path)) return again;
  const int status = bar->LoadSignalFile(path);
  CTovSignal* sig = status >= 0 || status == -4 ? bar->GetSignal(-1) : nullptr;
  if (!sig) window_fail(error, "Can't load the signal file " + path + " of the window.");
  return sig;
}

}  // namespace

void set_session_signal_base(int16_t position) { session_base = position < 0 ? 0 : position; }

// Answering false lets a caller set the reason and return in one statement; a null error drops the
// text.
bool window_fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Goes through the blocks in order, so refs[i] belongs to block i. A failure midway leaves refs
// partly filled and the companions saved so far on disk, so refs is of use only after true.
bool window_signal_refs(const CTovCanvStyle& style, const std::string& file, bool byTitle,
                        std::vector<std::string>* refs, std::string* error) {
  const std::string folder = folder_of(file), stem = stem_of(file);
  refs->clear();
  for (int i = 0; i < style.signalCount; ++i) {
    CTovSignal* s = style.blocks[static_cast<size_t>(i)].listed;
    if (!s) return window_fail(error, "The window has a signal block without a signal.");
    if (byTitle) {
      CTovSignalBar* bar = signal_bar();
      const int16_t place = bar ? bar->PositionOf(s->GetSerial()) : -1;
      refs->push_back(place >= 0 && place < kMaxSetSignals ? "@" + std::to_string(place) + ":" + s->GetTitle()
                                                            : ":" + s->GetTitle());
      continue;
    }
    // The letter follows the block: for "/data/run.txt" blocks 0 and 1 go to "/data/runa.hvb" and
    // "/data/runb.hvb".
    const std::string name = stem + static_cast<char>('a' + i) + ".hvb";
    const std::string path = in_folder(folder, name);
    if (!confirm_overwrite(path))
      return window_fail(error, "The file " + path + " was kept, so the window was not saved.");
    if (s->SaveSignal(path) < 0) return window_fail(error, "Can't save the signal of the window as " + path + ".");
    refs->push_back(name);
  }
  return true;
}

bool first_window_signal_kind(const std::string& text, const std::string& file, int32_t* type, int16_t* dim) {
  std::istringstream in(text);
  std::string line, ref;
  while (read_window_line(in, line))
    if (line_holds(line, "[Signal]")) break;
  // A failed stream means that the loop ran out of lines without finding a section.
  if (!in || !read_window_line(in, ref) || ref.empty()) return false;
  int place = 0;
  std::string title;
  if (parse_place_ref(ref, &place, &title) || ref[0] == ':') {
    // Named by place or title: a lookup, which loads nothing.
    std::string error;
    const CTovSignal* s = resolve_ref(ref, folder_of(file), &error);
    if (!s) return false;
    *type = s->Type;
    *dim = s->Dim;
    return true;
  }
  if (!plain_file_name(ref)) return false;
  CTovSignal s;
  const int status = s.LoadSignal(in_folder(folder_of(file), ref));
  if (status < 0 && status != -4) return false;
  *type = s.Type;
  *dim = s.Dim;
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
    // A line that does not parse is no failure: the signal is still inserted and placed learns of
    // it through read.
    const bool read = enough_commas(line, "%lf,%lf,%lf,%lf") && parse_rect_line(line, &r);
    // Taken before the insertion, so that reading the style, putting it back and calling placed
    // all mean the same block.
    const int block = style.signalCount;
    CTovSigStyle& st = style.blocks[static_cast<size_t>(block)].style;
    if (!CTovCanvStyle::ReadCanvas(st, in)) return window_fail(error, early);
    // Inserting sets the block's style from the signal (units, title, log
    // axes); the window's own style, as it was read, is put back over it.
    const CTovSigStyle read_style = st;
    sig->NextSelected = nullptr;
    canvas.InsertSignal(sig);
    style.blocks[static_cast<size_t>(block)].style = read_style;
    placed(block, r, read);
    if (!read_window_line(in, line)) return window_fail(error, early);
  }
  return true;
}

bool read_text_items(CTovCanvStyle& style, std::istream& in, std::string& line, bool& more, std::string* error) {
  style.textCount = 0;
  while (more && style.textCount < kMaxTexts && !line_holds(line, "[Marker Zoom]")) {
    // The header has already been taken from the stream into line, so Read must be told which one
    // it was.
    const int mode = line_holds(line, "[Text 1.1]") ? 2 : line_holds(line, "[Text]") ? 1 : 0;
    if (!style.texts[static_cast<size_t>(style.textCount)].Read(in, mode))
      return window_fail(error, "The window text has a text item that ends early.");
    ++style.textCount;
    // The end of the stream after a whole item is no failure; it clears more and so ends the loop.
    more = read_window_line(in, line);
  }
  return true;
}
