// The frame's side of window files: restoring a window from one, Load
// window, and the session's window files ("win0.hvf" ... in the user
// directory), written at exit and restored at the next start of the
// interactive program. Batch and silent runs never touch them.
#include <unistd.h>
#include <wx/filedlg.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/config_files.h"
#include "app/main_frame.h"
#include "app/signal_child.h"
#include "app/signal_mchild.h"
#include "app/signal_schild.h"
#include "app/signal_tchild.h"
#include "app/window_file_text.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "draw/canv_draw.h"
#include "draw/window_lines.h"
#include "draw/window_refs.h"
#include "signal/listed_signal.h"

namespace {

// Lines of a window file are read up to this length.
constexpr size_t kLineLimit = 199;

bool read_limited_line(std::istream& in, std::string* line) {
  if (!read_window_line(in, *line)) return false;
  if (line->size() > kLineLimit) line->resize(kLineLimit);
  return true;
}

// Whether the stream, read past its first two lines, is a window file.
bool skip_window_header(std::istream& in) {
  std::string banner, tag;
  return read_limited_line(in, &banner) && read_limited_line(in, &tag) && line_holds(tag, kWindowFileTag);
}

// The title of a window of the type before the title of its first signal.
const char* window_title_prefix(int type) {
  switch (type) {
    case kSignalWindowType: return "Signal window :";
    case kMultipleWindowType: return "Multiple signals window :";
    case kScrollWindowType: return "Scroll signal window :";
    case kTagWindowType: return "Tag signal window :";
    default: return "";
  }
}

}  // namespace

CTovSigChild* CTovFrame::CreateWindowOfType(int type) {
  const wxString title = window_title_prefix(type);
  switch (type) {
    case kSignalWindowType: return new CTovSignalChild(this, title, Core(), false);
    case kMultipleWindowType: return new CTovSignalMChild(this, title, Core());
    case kScrollWindowType: return new CTovSignalSChild(this, title, Core());
    case kTagWindowType: return new CTovSignalTChild(this, title, Core());
    default: return nullptr;
  }
}

CTovSigChild* CTovFrame::RestoreSignalWindow(std::istream& in, const std::string& path) {
  std::string line;
  int type = -1;
  if (!read_limited_line(in, &line) || !read_window_type(line, &type)) return nullptr;
  CTovWindowGeometry g;
  if (!read_limited_line(in, &line) || !read_window_geometry(line, &g)) return nullptr;
  // The rest is the canvas's text; its first signal tells whether a signal
  // window carries the 3D tools, which must be in place before it is sized.
  std::ostringstream rest;
  rest << in.rdbuf();
  const std::string text = rest.str();
  int32_t first_type = 0;
  int16_t first_dim = 0;
  const bool with3D = type == kSignalWindowType && first_window_signal_kind(text, path, &first_type, &first_dim) &&
                      first_type == kSigPlot && first_dim == 3;
  CTovSigChild* child =
      with3D ? new CTovSignalChild(this, window_title_prefix(type), Core(), true) : CreateWindowOfType(type);
  if (!child) return nullptr;
  child->SetSize(g.x, g.y, g.w, g.h);
  std::string error;
  std::istringstream canvas_text(text);
  if (!child->ReadWindowInfo(canvas_text, path, &error)) {
    if (!error.empty()) Core().WriteError("Can't restore the window of " + path + ": " + error, 0);
    child->Destroy();
    return nullptr;
  }
  CTovCanvDraw& canvas = child->Canvas();
  // Titled and equipped as a window opened on the same signals.
  if (const CTovSignal* first = canvas.Style().signalCount > 0 ? canvas.Style().blocks[0].listed : nullptr)
    child->SetTitle(wxString::FromUTF8(window_title_prefix(type) + std::string(first->Title).substr(0, 30)));
  if (g.cw >= 101 && g.ch >= 101) canvas.SetLayoutSize(static_cast<int16_t>(g.cw), static_cast<int16_t>(g.ch));
  canvas.Style().windowKind = child->WindowType();
  canvas.Redraw();
  if (Core().Mode() == 0) {
    child->Show();
    // A window manager places a window it maps: the saved place is kept.
    KeepPlacing(child, wxRect(g.x, g.y, g.w, g.h));
  }
  return child;
}

CTovSigChild* CTovFrame::LoadWindowFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in || !skip_window_header(in)) {
    Core().WriteError("The file " + path + " holds no window.", 0);
    return nullptr;
  }
  Core().SetLastDir(path, 5);
  return RestoreSignalWindow(in, path);
}

void CTovFrame::OnLoadWindow() {
  wxString path;
  if (!ask_file(this, "Load window information", from_bytes(Core().GetLastDir(5)),
                "Halvarind configuration file (*.hvf)|*.hvf", wxFD_OPEN, &path) ||
      path.empty())
    return;
  LoadWindowFile(path.utf8_string());
}

void CTovFrame::RestoreWindows() {
  if (!Core().UserDirExists()) return;
  for (int k = 0; k < kMaxWindowFiles; ++k) {
    const std::string path = session_window_file(Core().UserDir(), k);
    std::ifstream in(path, std::ios::binary);
    if (!in) break;
    if (skip_window_header(in)) RestoreSignalWindow(in, path);
  }
}

void CTovFrame::SaveSessionWindows() {
  if (Core().Mode() != 0 || !Core().UserDirExists()) return;
  const std::string& dir = Core().UserDir();
  for (int k = 0; k < kMaxWindowFiles; ++k) {
    const std::string path = session_window_file(dir, k);
    if (::unlink(path.c_str()) != 0) break;
  }
  int written = 0;
  for (CTovChild* child : CTovChild::Windows()) {
    auto* window = dynamic_cast<CTovSigChild*>(child);
    if (!window || window->IsBeingDeleted() || window->WindowType() == kScrollWindowType) continue;
    if (written >= kMaxWindowFiles) break;
    const std::string path = session_window_file(dir, written);
    std::ostringstream text;
    std::string error;
    if (!window->WriteWindowInfo(text, path, true, &error) || !write_file_safely(path, text.str())) continue;
    ++written;
  }
}
