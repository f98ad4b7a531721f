/*
 * Runs what the signal windows share: the constructor wires the menus and events, and the subclass
 * then hands its canvas to SetCanvas, before which Canvas() must not be called. Signals dropped on
 * the window go through the frame, while AddSignals and InsertSignals ask CheckSignals first, so a
 * refused chain never reaches the canvas. Saving and exporting run in two stages: a menu handler
 * asks for a path, then SaveWindowAs or ExportWindowAs does the work. Refusals and failures are
 * reported through core_.WriteError.
 */
#include "app/sig_child.h"

#include <sys/stat.h>
#include <wx/cmndata.h>
#include <wx/filedlg.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>

#include <algorithm>
#include <sstream>

#include "app/app_core.h"
#include "app/eps_export.h"
#include "app/export_type.h"
#include "app/main_frame.h"
#include "app/window_file_text.h"
#include "dialogs/about_dialog.h"
#include "dialogs/canvas_style_dialog.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "draw/canvas_window.h"
#include "draw/picture_save.h"
#include "signal/listed_signal.h"
#include "signal/save_services.h"
#include "signal/signal_bar.h"

namespace {

// Canvas modes of the Mode menu items, in item order.
constexpr int16_t kCanvasModes[3] = {6518, 6519, 6520};

constexpr const char* kWindowFileFilter = "Halvarind configuration file (*.hvf)|*.hvf";
constexpr const char* kExportFilter =
    "Bitmap file (*.png)|*.png|Bitmap file (*.jpg)|*.jpg|Encapsulated PostScript (*.eps)|*.eps";

// Window files are shared like documents: readable by the group and others
// as the umask allows.
void share_like_a_document(const std::string& path) {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. With a umask
  // of 022 the file gets 0664 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(path.c_str(), 0664 & ~mask);
}

}  // namespace

CTovSigChild::CTovSigChild(wxWindow* parent, const wxString& title, CTovAppCore& core, int16_t type)
    : CTovChild(parent, title, wxPoint(0, 0), wxSize(600, 450), wxDEFAULT_FRAME_STYLE, kSignal),
      core_(core),
      windowType_(type) {
  // There is no canvas yet at this point. SetModeChecks needs the menu bar that CreateMenus
  // installs, so these two calls keep this order.
  SetCursor(wxCursor(wxCURSOR_PENCIL));
  CreateMenus();
  SetModeChecks();
  Bind(wxEVT_MENU, &CTovSigChild::OnMode, this, kModeAnnotation, kModeZoom);
  Bind(wxEVT_MENU, &CTovSigChild::OnChildSettings, this, kChildSettings);
  // The canvas popup: its Child settings edit this window's canvas; Cut out
  // and Clip run functions, which the frame starts on the active canvas.
  Bind(wxEVT_MENU, &CTovSigChild::OnChildSettings, this, kMenuChildSettings);
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
    SetActive(this);
    if (GetParent()) GetParent()->GetEventHandler()->ProcessEvent(event);
  }, kMenuCutOutSignal, kMenuClipSignal);
  Bind(wxEVT_MENU, &CTovSigChild::OnSaveWindow, this, kSaveWindow);
  Bind(wxEVT_MENU, &CTovSigChild::OnExportWindow, this, kExportWindow);
  // OnEditCommand treats any id of this range other than kCut and kCopy as a paste, so no further
  // command may be numbered in between.
  Bind(wxEVT_MENU, &CTovSigChild::OnEditCommand, this, kCut, kPaste);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    CTovAboutDialog about(this);
    show_modal(about);
  }, kAbout);
  Bind(wxEVT_SIZE, &CTovSigChild::OnSize, this);
  Bind(wxEVT_ACTIVATE, &CTovSigChild::OnActivateCanvas, this);
}

// The canvas window is a child that the wxWindow base destroys after this body has run. Setting a
// null target deletes the old one while its sink still exists.
CTovSigChild::~CTovSigChild() {
  // The drop target points at this window as its sink.
  if (canvasWindow_) canvasWindow_->SetDropTarget(nullptr);
}

// Must run once before Canvas() is used. Ownership of the canvas passes to the canvas window, so
// size and window kind are set before the move, after which the pointer is null. Both sides are
// raised to at least 11 pixels, the same limit below which LayoutCanvas does nothing.
void CTovSigChild::SetCanvas(std::unique_ptr<CTovCanvDraw> canvas, const wxPoint& pos, const wxSize& size) {
  canvas->SetCanvasSize(std::max(size.x, 11), std::max(size.y, 11));
  canvas->Style().windowKind = windowType_;
  canvasWindow_ = new CTovCanvasWindow(this, std::move(canvas), pos);
  canvasWindow_->SetDropTarget(new CTovSignalDropTarget(this));
}

// Grows the client height to the rows plus 10 pixels and the margin below, capped by the screen.
// With 4 rows of 120 and 20 below, 480 + 10 + 20 = 510 is wanted. On a display 1080 high with 50
// pixels of frame and menu, room is 990, so 20 such rows (2430) stop at 990. Because room is at
// least the present height, a window already taller than the screen keeps its size.
void CTovSigChild::FitAreaRows(int rows, int row_height, int below) {
  if (rows < 1) return;
  const wxSize client = GetClientSize();
  const int chrome = GetSize().y - client.y;
  const wxRect screen = wxGetClientDisplayRect();
  const int room = std::max(client.y, screen.height - chrome - 40);
  const int wanted = std::min(rows * row_height + 10 + below, room);
  if (wanted > client.y) SetClientSize(client.x, wanted);
}

CTovCanvDraw& CTovSigChild::Canvas() { return canvasWindow_->Canvas(); }

void CTovSigChild::CreateMenus() {
  auto* file = new wxMenu;
  file->Append(kSaveWindow, "Save &window");
  file->AppendSeparator();
  file->Append(kExportWindow, "E&xport window");
  file->AppendSeparator();
  AppendPrintItems(file);
  wxMenu* edit = NewEditMenu();
  // These are check items, not radio items, so the toolkit does not keep them exclusive; OnMode
  // does.
  auto* mode = new wxMenu;
  mode->AppendCheckItem(kModeAnnotation, "&Annotation");
  mode->AppendCheckItem(kModePositioning, "&Positioning");
  mode->AppendCheckItem(kModeZoom, "&Zoom");
  auto* options = new wxMenu;
  options->Append(kChildSettings, "&Child settings...");
  auto* help = new wxMenu;
  help->Append(kAbout, "&About");
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(edit, "&Edit");
  bar->Append(mode, "&Mode");
  bar->Append(options, "&Options");
  bar->Append(help, "&Help");
  SetMenuBar(bar);
}

// Sets the mark alone; no mode is sent to a canvas, which does not exist yet when the constructor
// calls this.
void CTovSigChild::SetModeChecks() { GetMenuBar()->Check(kModeZoom, true); }

// Ticks the chosen item and unticks the others, which also restores the tick when the user clicks
// the item already checked. modeGuard_ turns away a call that arrives while the marks are
// changing. The id then indexes kCanvasModes: kModePositioning gives 167 - 166 = 1, hence 6519.
// Ids and table must therefore stay in the same order.
void CTovSigChild::OnMode(wxCommandEvent& event) {
  if (modeGuard_) return;
  modeGuard_ = true;
  const int id = event.GetId();
  for (int item = kModeAnnotation; item <= kModeZoom; ++item) GetMenuBar()->Check(item, item == id);
  modeGuard_ = false;
  if (canvasWindow_) Canvas().SetMode(kCanvasModes[id - kModeAnnotation]);
}

void CTovSigChild::OnEditCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kCut: Cut(); break;
    case kCopy: Copy(); break;
    default: Paste(); break;
  }
}

int CTovSigChild::Cut() {
  const int cut = Canvas().Cut();
  canvasWindow_->Refresh();
  return cut;
}

void CTovSigChild::Copy() { Canvas().Copy(); }

void CTovSigChild::Paste() {
  // The window is repainted only when the canvas reports that something was pasted, whereas Cut
  // repaints whatever its result.
  if (Canvas().Paste()) canvasWindow_->Refresh();
}

bool CTovSigChild::CheckSignals(CTovSignal* chain, bool replacing) {
  const CTovCanvStyle& style = Canvas().Style();
  // The first block stands for the whole content. An empty canvas, or a first block without a
  // listed signal, gives kind 0, which the acceptance rule reads as nothing shown.
  const int32_t canvasKind = style.signalCount > 0 && style.blocks[0].listed ? style.blocks[0].listed->Type : 0;
  const std::string refusal = signal_window_refusal(windowType_, chain, replacing, canvasKind);
  if (refusal.empty()) return true;
  core_.WriteError(refusal, 0);
  return false;
}

// A null chain fails silently; one refused by CheckSignals leaves its text in the Error window.
// The window kind is written again after SetSignal, so the style carries this window's type
// whatever SetSignal did to it.
bool CTovSigChild::AddSignals(CTovSignal* chain) {
  if (!chain || !CheckSignals(chain, true)) return false;
  if (!Canvas().SetSignal(chain)) return false;
  Canvas().Style().windowKind = windowType_;
  return true;
}

bool CTovSigChild::InsertSignals(CTovSignal* chain) {
  if (!chain || !CheckSignals(chain, false)) return false;
  Canvas().AddSignal(chain);
  return true;
}

bool CTovSigChild::RemoveSignal(int32_t serial) { return Canvas().RemoveSignal(serial) != 0; }

void CTovSigChild::DrawOnDC(wxDC& dc) { Canvas().Draw(dc, false); }

// The drag carries a serial, so the signal is looked up in the bar at the moment of the drop. Mind
// the names: add leads to InsertSignalsInChild, and its absence to AddSignalsToChild. A parent
// that is not a CTovFrame makes the drop fail.
bool CTovSigChild::DropSignal(int32_t serial, bool add) {
  auto* frame = dynamic_cast<CTovFrame*>(GetParent());
  CTovSignalBar* bar = core_.Bar();
  CTovSignal* signal = bar ? bar->FindSignal(serial) : nullptr;
  if (!frame) return false;
  return add ? frame->InsertSignalsInChild(signal, this) : frame->AddSignalsToChild(signal, this);
}

// ------------------------------------------------------------ size

void CTovSigChild::LayoutCanvas() {
  const wxSize client = GetClientSize();
  // Size events can arrive before SetCanvas has run, and a shrunken window may have almost no
  // client area; in both cases the canvas is left as it is.
  if (!canvasWindow_ || client.x < 11 || client.y < 11) return;
  Canvas().ClearSelection();
  canvasWindow_->SetSize(0, 0, client.x, client.y);
}

void CTovSigChild::OnSize(wxSizeEvent& event) {
  // Skipping lets the frame's own size handling run as well.
  event.Skip();
  LayoutCanvas();
}

void CTovSigChild::OnActivateCanvas(wxActivateEvent& event) {
  event.Skip();
  if (event.GetActive() && canvasWindow_) canvasWindow_->SetFocus();
}

// ------------------------------------------------------------ dialogs

void CTovSigChild::OnChildSettings(wxCommandEvent&) {
  CTovCanvasStyleDialog dialog(this, Canvas().Style());
  if (show_modal(dialog) != kDialogOk) return;
  Canvas().RefreshCanvas();
  canvasWindow_->Refresh();
}

void CTovSigChild::OnSaveWindow(wxCommandEvent&) {
  // Tested before the dialog so that nobody picks a name in vain. SaveWindowAs tests again because
  // it can be called directly with a path.
  if (windowType_ == kScrollWindowType) {
    core_.WriteError(kScrollNotSaved, 0);
    return;
  }
  wxString path;
  // Saving and exporting both use directory slot 5, so each dialog starts where the last save or
  // export went.
  if (!ask_file(this, "Save the window information", from_bytes(core_.GetLastDir(5)), kWindowFileFilter, wxFD_SAVE,
                &path) ||
      path.empty())
    return;
  SaveWindowAs(path.utf8_string());
}

void CTovSigChild::OnExportWindow(wxCommandEvent&) {
  wxString path;
  if (!ask_file(this, "Export window", from_bytes(core_.GetLastDir(5)), kExportFilter, wxFD_SAVE, &path) ||
      path.empty())
    return;
  ExportWindowAs(path.utf8_string());
}

// ------------------------------------------------------------ window files

bool CTovSigChild::WriteWindowInfo(std::ostream& out, const std::string& file, bool byTitle, std::string* error) {
  // The canvas's part comes first: when it cannot be written (a companion
  // file kept or not saved) nothing is.
  std::ostringstream canvas;
  if (!Canvas().WriteWindow(canvas, file, byTitle, error)) return false;
  // The geometry holds two sizes: the outer window's size and position, and the canvas's own
  // layout size.
  CTovWindowGeometry g;
  GetSize(&g.w, &g.h);
  GetPosition(&g.x, &g.y);
  g.cw = Canvas().LayoutWidth();
  g.ch = Canvas().LayoutHeight();
  out << kWindowFileBanner << '\n' << kWindowFileTag << '\n' << windowType_ << '\n' << window_geometry_line(g) << '\n'
      << canvas.str();
  // A failed stream returns false without setting error; SaveWindowAs then falls back on its
  // general message.
  return out.good();
}

// The caller must already have consumed the banner, tag, type and geometry lines that
// WriteWindowInfo puts in front.
bool CTovSigChild::ReadWindowInfo(std::istream& in, const std::string& file, std::string* error) {
  if (!in.good()) return false;
  return Canvas().ReadWindow(in, file, error);
}

void CTovSigChild::SaveWindowAs(const std::string& path) {
  if (windowType_ == kScrollWindowType) {
    core_.WriteError(kScrollNotSaved, 0);
    return;
  }
  if (!confirm_overwrite(path)) return;
  core_.SetLastDir(path, 5);
  // The whole text is built in memory first, so if the canvas cannot be written, an existing file
  // at the path has not been touched by this window's text.
  std::ostringstream text;
  std::string error;
  if (!WriteWindowInfo(text, path, false, &error)) {
    core_.WriteError(error.empty() ? "Can't save the window in " + path + "." : error, 0);
    return;
  }
  if (!write_file_safely(path, text.str())) {
    core_.WriteError("Can't write the window file " + path + ".", 0);
    return;
  }
  // Comes last because the mode is set by path, so the file must be in place.
  share_like_a_document(path);
}

void CTovSigChild::ExportWindowAs(const std::string& path) {
  if (!confirm_overwrite(path)) return;
  core_.SetLastDir(path, 5);
  const int type = export_type_of(path);
  if (type == kExportNone) {
    core_.WriteError("Can't write this bitmap type", 0);
    return;
  }
  // Codes other than kExportNone and kExportEps are cast straight to wxBitmapType, so they must
  // have the values wxWidgets gives its bitmap types.
  if (type != kExportEps) {
    std::string why;
    if (!save_picture_safely(Canvas().RenderBitmap(), path, static_cast<wxBitmapType>(type), &why))
      core_.WriteError("Can't write the picture file " + path + ": " + why + ".", 0);
    return;
  }
  std::string error;
  if (!write_canvas_eps(Canvas(), path, &error)) core_.WriteError(error, 0);
}
