/*
 * Builds the main frame, starts and ends the interactive session and routes menu and tool
 * commands. The constructor creates the core and the windows its texts go to, then initializes the
 * core and binds the event handlers last; StartInteractive afterwards reads the saved state and
 * shows the frame. From then on a short timer drives the work: each tick holds restored windows in
 * place, polls the core and checks whether the program is to end. Menu commands go to
 * DispatchCommand first and reach the switch in OnMenu only when it declines them. Closing passes
 * through OnClose, which may refuse, and which saves the session while the child windows still
 * exist.
 */
#include "app/main_frame.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/tipdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app/clipboard_columns.h"
#include "app/command_line.h"
#include "app/config_dialog.h"
#include "app/edit_text.h"
#include "app/function_menu_bar.h"
#include "app/gauge_window.h"
#include "app/grid_child.h"
#include "app/icon_bar.h"
#include "app/program_window.h"
#include "app/signal_table.h"
#include "app/sound_playback.h"
#include "app/split_area.h"
#include "app/tool_bar.h"
#include "app/tree_child.h"
#include "catalog/func_catalog.h"
#include "catalog/window_requests.h"
#include "dialogs/about_dialog.h"
#include "dialogs/ascii_import_dialog.h"
#include "dialogs/choice_list.h"
#include "dialogs/edit_text_dialog.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "draw/canvas_window.h"
#include "macro/macro_manager.h"
#include "macro/program_records.h"
#include "signal/file_handler.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

// The timer's period, and so the unit of every tick count here: about 40 ticks a second at best,
// fewer while the main thread is busy.
constexpr int kPollMilliseconds = 25;
// How long restored geometry is held against the window manager's placing,
// and for how many timer ticks a window must keep it to count as placed.
constexpr int kPlacingMilliseconds = 3000;
// At 25 ms a tick, 8 ticks mean a window must hold its geometry for about 200 ms, well inside the
// 3000 ms limit.
constexpr int kSteadyTicks = 8;
// Index i belongs to window number i + 1, as in windows_ and in the tool ids counted from
// kErrorWindow.
const char* const kWindowTitles[3] = {"Error window", "Message window", "Report window"};

// The frame's icon: a sine on white in a dark frame, 32 x 32.
wxIcon frame_icon() {
  const int n = 32;
  wxImage image(n, n);
  image.SetRGB(wxRect(0, 0, n, n), 255, 255, 255);
  for (int i = 0; i < n; ++i) {
    image.SetRGB(i, 0, 40, 40, 90);
    image.SetRGB(i, n - 1, 40, 40, 90);
    image.SetRGB(0, i, 40, 40, 90);
    image.SetRGB(n - 1, i, 40, 40, 90);
  }
  for (int x = 2; x < n - 2; ++x) {
    // One full period spans the 28 columns from 2 to 29. The row counts downwards, hence the
    // minus: at x = 9 the sine is 1 and y is 6, at x = 23 it is -1 and y is 26. The second pixel
    // at y + 1 thus stays at 27 or above, inside the dark border at 31.
    const int y = 16 - static_cast<int>(10.0 * std::sin((x - 2) * 2.0 * M_PI / (n - 4)));
    image.SetRGB(x, y, 200, 30, 30);
    image.SetRGB(x, y + 1, 200, 30, 30);
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

}  // namespace

// The order matters: the core gets the frame first, the windows follow, and only then does Init
// run, as its messages need the text windows. The handlers are bound at the end, so size events
// raised during construction do not reach LayoutFrame.
CTovFrame::CTovFrame(const CTovStartSwitches& switches, const std::vector<std::string>& args)
    : wxFrame(nullptr, wxID_ANY, "Halvarind", wxPoint(0, 0), wxSize(750, 460)), timer_(this) {
  core_ = std::make_unique<CTovGuiCore>(this, switches);
  clip_columns_ = std::make_unique<CTovClipboardColumns>();
  CTovChild::SetApplicationClosing(false);
  CreateToolBar();
  // The cast holds because CreateToolBar calls OnCreateToolBar, whose override here returns a
  // CTovToolBar.
  tool_bar_ = static_cast<CTovToolBar*>(GetToolBar());
  icon_bar_ = new CTovIconBar(this, CTovIconBar::kId);
  area_ = new CTovSplittWin(this, CTovSplittWin::kId);
  tool_bar_->SetArea(area_);
  // Files from the desktop load wherever they are dropped on the frame; a
  // signal icon dropped on a pane is shown there.
  for (CTovPaneWindow* pane : {area_->FirstPane(), area_->SecondPane()}) {
    pane->SetDropHandler(
        [this](CTovPaneWindow& target, int32_t serial, bool add) { return DropSignalOnPane(target, serial, add); });
    // The pane takes ownership of its drop target, as wxWindow does, so nothing here deletes it.
    // The files load in the order of the list, and the icon bar is refreshed once after the last.
    pane->SetDropTarget(new CTovSignalOrFileDropTarget(pane, [this](const wxArrayString& names) {
      for (const wxString& name : names) Core().LoadArgumentFile(name.utf8_string());
      Core().RefreshIconBar();
      return true;
    }));
    pane->SetPopupListener([this](int16_t canvas_id) { SetActiveCanvas(canvas_id); });
  }
  CreateStatusBar(2);
  // A negative width is a share of what is left: the first field takes all the room beside the
  // fixed 200 pixels of the second.
  const int widths[2] = {-1, 200};
  SetStatusWidths(2, widths);
  Centre(wxBOTH);
  SetIcon(frame_icon());
  for (int i = 0; i < 3; ++i) windows_[i] = new CTovTextChild(this, kWindowTitles[i], static_cast<int16_t>(i + 1));
  gauge_ = new CTovGaugeWin(this);
  // The port listens from here on: what start-up says goes to the Error window.
  std::optional<CTovRemoteRequestScope> port_serves;
  // The scope lasts to the end of the constructor, so it also covers the command line parsed
  // below. Without a listening port the optional stays empty.
  if (core_->Server().Listening()) port_serves.emplace();
  core_->Init();
  // Cut out, Edit comment and Option show their dialogs in the interactive mode only.
  if (run_mode.load() == CTovRunMode::Interactive) {
    dialogs_ = std::make_unique<CTovFrameDialogs>(this, *core_->Catalog());
    SetGenericDialogs(dialogs_.get());
  }
  // The callbacks below copy this raw pointer, so they may run only while core_ still holds the
  // object.
  CTovGuiCore* core = core_.get();
  help_ = std::make_unique<CTovHelpController>(help_book_path(),
                                               [core](const std::string& text) { core->WriteError(text, -1); });
  // Outside the interactive mode this stays an empty function, since there is nobody to answer a
  // question box.
  std::function<bool(const std::string&)> confirm;
  if (run_mode.load() == CTovRunMode::Interactive)
    confirm = [this](const std::string& q) { return wxMessageBox(q, "Clipboard", wxYES_NO, this) == wxYES; };
  // The default format and the ASCII export settings are passed as functions, not values, so a
  // change in the preferences counts from the next call on.
  clip_ = std::make_unique<CTovCanvClip>([core] { return static_cast<int>(core->Prefs().ClipboardDefault); },
                                         [] { return frame_services().Settings().ascii_export; }, confirm);
  set_canv_clip_port(clip_.get());
  // Canvas windows ask with the program's own dialogs.
  CTovCanvasWindow::InstalledDialogs().edit_text = [](wxWindow* parent, std::string* text, const wxPoint& near) {
    return EditTextDialog(parent, text, near);
  };
  CTovCanvasWindow::InstalledDialogs().choose = [](wxWindow* parent, const wxString& message,
                                                   const wxString& caption, const wxArrayString& choices) {
    return choose_one(parent, message, caption, choices);
  };
  if (args.size() > 1) core_->ParseCommandLine(args);

  Bind(wxEVT_CLOSE_WINDOW, &CTovFrame::OnClose, this);
  Bind(wxEVT_MENU, &CTovFrame::OnMenu, this);
  Bind(wxEVT_SIZE, &CTovFrame::OnSize, this);
  Bind(wxEVT_TIMER, &CTovFrame::OnTimer, this);
  timer_.Start(kPollMilliseconds);
}

wxToolBar* CTovFrame::OnCreateToolBar(long, wxWindowID, const wxString&) {
  return new CTovToolBar(this, CTovToolBar::kId, wxPoint(0, 0), wxSize(500, 32));
}

// The timer stops first so that no tick reaches a core that is going away. The dialogs and the
// clipboard port are registered globally as raw pointers, so they are withdrawn before the members
// that own them are destroyed.
CTovFrame::~CTovFrame() {
  timer_.Stop();
  StopSound();
  if (dialogs_) SetGenericDialogs(nullptr);
  set_canv_clip_port(nullptr);
  // core_ is declared before the other owning members and would otherwise be destroyed after them;
  // the explicit reset ends it while they still exist.
  core_.reset();
}

// Window 1 goes with the tool kErrorWindow, window 2 with kErrorWindow + 1 and window 3 with
// kErrorWindow + 2. An unknown number, or a window already dropped by OnClose, is ignored.
void CTovFrame::ShowMessageWindow(int number, bool activate) {
  CTovTextChild* w = MessageWindowOf(number);
  if (!w) return;
  if (activate)
    w->Show();
  else
    w->ShowWithoutActivating();
  if (tool_bar_) tool_bar_->ToggleTool(CTovToolBar::kErrorWindow + number - 1, true);
}

// Null for a number outside 1 to 3, and for every number once OnClose has cleared windows_, so
// callers must test the result.
CTovTextChild* CTovFrame::MessageWindowOf(int number) const {
  return number >= 1 && number <= 3 ? windows_[number - 1] : nullptr;
}

// Builds the whole bar anew each time, so any item state set on the old bar is lost and must be
// set again here or by the caller.
void CTovFrame::CreateMenuBar() {
  auto* file = new wxMenu;
  file->Append(kNewFile, "&New file");
  file->Append(kLoadSignal, "&Load signal");
  file->Append(kLoadSignals, "Load si&gnals");
  file->Append(kLoadText, "L&oad text");
  file->Append(kLoadMacros, "Load &macros");
  file->Append(kLoadWindow, "Load w&indow");
  file->AppendSeparator();
  file->Append(kSaveSignal, "&Save signal");
  file->AppendSeparator();
  file->Append(kPageSetup, "Page set&up");
  file->Append(kPrintPreview, "Print pre&view");
  file->Append(kPrint, "&Print");
  file->AppendSeparator();
  file->Append(kExit, "&Exit");
  auto* edit = new wxMenu;
  edit->Append(kCut, "Cu&t");
  edit->Append(kCopy, "&Copy");
  edit->Append(kPaste, "&Paste");
  auto* view = new wxMenu;
  view->Append(kOpenSignalWindow, "Open signal &window");
  view->Append(kOpenMultipleWindow, "Open &multiple signal window");
  view->Append(kOpenTagWindow, "Open &tag window");
  view->Append(kOpenScrollWindow, "Open &scroll window");
  view->AppendSeparator();
  view->Append(kShowError, "&Error window");
  view->Append(kShowMessage, "Messa&ge window");
  view->Append(kShowReport, "&Report window");
  view->AppendSeparator();
  view->Append(kEditSignal, "E&dit signal");
  auto* macro = new wxMenu;
  macro->Append(kStartMacro, "&Start");
  macro->Append(kStopMacro, "Stop &running macro");
  macro->Enable(kStopMacro, false);
  macro->AppendSeparator();
  macro->Append(kDeleteMacros, "&Delete");
  auto* options = new wxMenu;
  options->Append(kChildSettings, "&Child settings...");
  options->AppendSeparator();
  options->Append(kPreferences, "&Preferences...");
  options->Append(kEditMenu, "&Edit menu...");
  options->AppendSeparator();
  options->Append(kSaveConfiguration, "&Save configuration");
  auto* help = new wxMenu;
  auto* help_macro = new wxMenu;
  help->Append(kHelpManual, "&Halvarind\tF1");
  help_macro->Append(kFunctionList, "&Function");
  help_macro->Append(kMacroDefinitions, "&Macro definitions");
  help->Append(kHelpMacro, "&Macro", help_macro);
  help->Append(kAbout, "&About");

  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(edit, "&Edit");
  bar->Append(view, "&View");
  // The menus appear in the order they are appended, so the catalogue's menus stand between View
  // and Macro.
  AppendFunctionMenus(bar, core_->Catalog()->BuildMenuBar());
  bar->Append(macro, "M&acro");
  bar->Append(options, "&Options");
  bar->Append(help, "&Help");
  // SetMenuBar only detaches the previous bar and leaves it to the caller, so it is fetched before
  // the exchange and deleted after it. On the first call it is null, which delete accepts.
  wxMenuBar* old = GetMenuBar();
  SetMenuBar(bar);
  delete old;
  // The new Child settings item starts out enabled whatever the first pane shows, so its state is
  // worked out again.
  UpdateChildSettingsItem();
}

// Each step builds on earlier ones: the function menus are loaded before the bar that lists them,
// and the bar and the saved size must be there before WidenForToolBar measures. The start files
// are loaded before the last session's windows are restored.
void CTovFrame::StartInteractive() {
  // Requests wait while start-up works: with the port serving, a damaged
  // start file's texts go to the Error window and its questions take their
  // defaults (with a note there) instead of waiting for a person.
  std::optional<CTovRemoteRequestScope> port_serves;
  if (core_->Server().Listening()) port_serves.emplace();
  core_->LoadFunctionMenus();
  CreateMenuBar();
  CTovIniRead read;
  if (!core_->ReadIniFile(&read)) {
    windows_[0]->Show();
    tool_bar_->ToggleTool(CTovToolBar::kErrorWindow, true);
  }
  if (read.size_valid) SetSize(read.width, read.height);
  WidenForToolBar();
  LayoutFrame();
  const wxSize size = GetSize();
  const wxRect d = wxGetClientDisplayRect();
  Show();
  // Centres the frame in the usable part of the screen: with a 1920 x 1080 area at 0, 0 and a 750
  // x 460 frame the corner is at 585, 310. It is registered after Show, as the window manager may
  // move it once it is mapped.
  KeepPlacing(this, wxRect(d.x + (d.width - size.x) / 2, d.y + (d.height - size.y) / 2, size.x, size.y));
  // A split area at the last exit is split again at its position.
  if (read.split_valid && read.split > 10 && read.split < 1500) {
    // Only a position strictly between 10 and 1500 gets here. It is stored before the tool is
    // pressed so that the split finds it.
    tool_bar_->splitPosition = read.split;
    tool_bar_->PressTool(CTovToolBar::kSplit);
  }
  if (core_->Switches().load_start_files) {
    core_->LoadStartMacros();
    core_->LoadStartSignals();
  }
  ApplyTextWindows(core_->ReadTextIni());
  RestoreWindows();
  SetStatusText("Ready", 0);
  // The tip dialog is modal and holds up this method until it is closed, so it comes when
  // everything else is in place.
  if (core_->Prefs().ShowTips) ShowTip();
}

// The window is returned in every mode but shown only in the interactive one; the frame is its
// parent.
CTovTextChild* CTovFrame::OpenTextWindow(const std::string& file) {
  auto* window = new CTovTextChild(this, "Text window", CTovTextChild::kPlain);
  if (!file.empty()) window->LoadText(file);
  if (run_mode.load() == CTovRunMode::Interactive) window->Show();
  return window;
}

void CTovFrame::ShowTip() {
  // Without a tip file there is nothing to show.
  const std::string file = core_->HomeDir() + "/halvarindtip.txt";
  if (!file_exists(file)) return;
  CTovSettings& prefs = core_->Prefs();
  std::unique_ptr<wxTipProvider> tips(
      wxCreateFileTipProvider(wxString::FromUTF8(file), static_cast<size_t>(prefs.TipIndex < 0 ? 0 : prefs.TipIndex)));
  // wxShowTip returns the state of the dialog's check box, which decides whether the next start
  // shows a tip.
  prefs.ShowTips = wxShowTip(this, tips.get(), true);
  // After the dialog the provider's index names the tip it would give next, so the next start goes
  // on from there instead of repeating one.
  prefs.TipIndex = static_cast<int32_t>(tips->GetCurrentTip());
}

// With a signal the kind argument is not used: the signal's own type decides whether a window
// opens, and the table is always of kind 1. A caller must expect null for a type the table cannot
// show.
CTovGridChild* CTovFrame::OpenGridWindow(const CTovSignal* signal, int32_t kind) {
  if (signal && !table_shows_kind(signal->Type)) return nullptr;
  auto* window = new CTovGridChild(this, "Edit signal window :");
  if (signal) {
    window->FillFromSignals(signal, 1);
    window->SetTitle(from_bytes(signal->GetFileName() + " , T: " + signal->GetTitle(30)));
  } else {
    window->FillFromSignals(nullptr, kind);
  }
  window->Show();
  return window;
}

CTovProgramChild* CTovFrame::OpenProgramWindow() {
  auto* window = new CTovProgramChild(this, core_->Catalog(), core_->Macros());
  window->Show();
  return window;
}

void CTovFrame::CloseEditSignalWindows() {
  // Runs over a copy of the list, because windows may leave the original while they are being
  // closed.
  for (CTovChild* child : std::vector<CTovChild*>(CTovChild::Windows())) {
    auto* grid = dynamic_cast<CTovGridChild*>(child);
    if (!grid || grid->IsBeingDeleted()) continue;
    // The question comes before Destroy, as the signal is made from the window's table.
    grid->AskCreateSignal();
    grid->Destroy();
  }
}

bool CTovFrame::ShowAsciiImportDialog(const std::string& file) {
  // The dialog works on a copy, so Cancel leaves the core's settings as they were.
  CTovStoreSettings settings = core_->Settings();
  if (!show_ascii_import_dialog(this, file, &settings.ascii_import)) return false;
  core_->SetSettings(settings);
  return true;
}

void CTovFrame::ApplyTextWindows(const CTovTextWindows& windows) {
  for (int i = 0; i < 3; ++i) {
    const CTovTextWindowGeometry& g = windows[static_cast<size_t>(i)];
    // An entry counts only when its number fits its slot: the first must carry 1, the second 2,
    // the third 3. Any other number leaves that window as it is.
    if (g.number != i + 1) continue;
    // A window shown at the last exit is shown again, where it was.
    windows_[i]->Show();
    KeepPlacing(windows_[i], wxRect(g.x, g.y, g.width, g.height));
    tool_bar_->ToggleTool(CTovToolBar::kErrorWindow + i, true);
  }
}

void CTovFrame::KeepPlacing(wxTopLevelWindow* window, const wxRect& rect) {
  window->SetSize(rect);
  placements_.push_back(Placement{window, rect, 0});
  // The deadline is shared: each call moves it to 3 seconds from now for all the windows still
  // held, not just for the new one.
  placing_until_ = wxGetLocalTimeMillis() + kPlacingMilliseconds;
}

void CTovFrame::PlaceWindows() {
  if (placements_.empty()) return;
  // Past the deadline every window is released, even one that never settled, so that the user's
  // own moves are not undone for good.
  if (wxGetLocalTimeMillis() > placing_until_) {
    placements_.clear();
    return;
  }
  // Counts down so that erasing an entry moves only those already visited. The decrement in the
  // test lets the unsigned index stop after 0.
  for (size_t i = placements_.size(); i-- > 0;) {
    Placement& p = placements_[i];
    // A window closed while it was being placed is forgotten.
    if (!p.window || p.window->IsBeingDeleted()) {
      placements_.erase(placements_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (p.window->GetRect() != p.rect) {
      // A window found elsewhere is put back and its count starts again, so only an unbroken run
      // of ticks in place releases it.
      p.window->SetSize(p.rect);
      p.steady = 0;
    } else if (++p.steady >= kSteadyTicks) {
      placements_.erase(placements_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void CTovFrame::WidenForToolBar() {
  if (!tool_bar_) return;
  // The bar's natural width holds every tool; below it the toolkit moves
  // the last tools behind an overflow arrow.
  const int border = GetSize().x - GetClientSize().x;
  // The wider of the two bars counts, plus the frame's own border. With bars of 900 and 700, a
  // border of 10 and a frame of 750 the result is 910, or 800 on a display only 800 wide. A frame
  // wider than the display is narrowed to it.
  const int wanted = std::max(tool_bar_->GetBestSize().x, GetMenuBar() ? GetMenuBar()->GetBestSize().x : 0) + border;
  const wxRect display = wxGetClientDisplayRect();
  const int width = std::min(std::max(GetSize().x, wanted), display.width);
  if (width != GetSize().x) SetSize(width, GetSize().y);
}

// The icon bar takes the top 36 pixels and the drawing area the rest: a client height of 400
// leaves it 364, and a height below 36 leaves it 0 rather than a negative size.
void CTovFrame::LayoutFrame() {
  int w = 0, h = 0;
  GetClientSize(&w, &h);
  if (icon_bar_) icon_bar_->SetSize(0, 0, w, CTovIconBar::kHeight);
  if (area_) area_->SetSize(0, CTovIconBar::kHeight, w, std::max(h - CTovIconBar::kHeight, 0));
}

void CTovFrame::OnSize(wxSizeEvent& event) {
  LayoutFrame();
  // Skipping passes the event on to wxFrame, which places the tool bar and status bar itself.
  event.Skip();
}

void CTovFrame::OnTimer(wxTimerEvent&) {
  PlaceWindows();
  core_->PollOnce(0);
  CTovEditText::UpdateAllPositions();
  if (core_->CloseAfterThreads()) {
    // Returns at once, so a quit request waiting in the same tick does not ask for a second close.
    Close(true);
    return;
  }
  if (core_->QuitRequested()) {
    // Cleared before the close is tried; otherwise a refused quit would be tried again at every
    // tick.
    core_->ClearQuitRequest();
    // The quit came over the port: a refusal goes to the Error window.
    CTovRemoteRequestScope remote;
    Close(true);
  }
}

// Leaves the frame untouched on a refusal, and otherwise saves the session, destroys the children
// and then the frame. RequestClose is asked only after CanClose agreed.
void CTovFrame::OnClose(wxCloseEvent& event) {
  // Signals made from edit-signal windows join the session before it is
  // saved. A refusal (or a question about running threads) comes once.
  const bool can_close = core_->CanClose();
  if (can_close) CloseEditSignalWindows();
  if (!can_close || !core_->RequestClose()) {
    // Close(true) sends an event that cannot be vetoed, and calling Veto on it is not allowed. The
    // close is still refused, because returning here skips Destroy.
    if (event.CanVeto()) event.Veto();
    return;
  }
  timer_.Stop();
  // Must come before the loop below, since it writes out the signal windows that the loop
  // destroys.
  SaveSessionWindows();
  // Every child window goes now, without questions it would veto with.
  CTovChild::SetApplicationClosing(true);
  // The three text windows are left out here because the next loop destroys them through windows_,
  // which also clears the pointers.
  for (CTovChild* child : std::vector<CTovChild*>(CTovChild::Windows()))
    if (child->GetParent() == this && child != windows_[0] && child != windows_[1] && child != windows_[2])
      child->Destroy();
  for (CTovTextChild*& w : windows_) {
    if (w) w->Destroy();
    // Destroy may delete the window only later, so the pointer is cleared now and MessageWindowOf
    // gives null from here on.
    w = nullptr;
  }
  if (gauge_) gauge_->Destroy();
  gauge_ = nullptr;
  Destroy();
}

void CTovFrame::EditPreferences() {
  CTovConfigDialog d(this, core_->Prefs());
  if (d.ShowModal() == kDialogOk) core_->SettingsChanged();
}

// On Cancel neither the path nor the remembered directory changes. The same dir_kind is used to
// read and to store the directory, so each kind of file keeps its own.
bool CTovFrame::AskPath(const char* title, int dir_kind, const char* pattern, long style, std::string* path) {
  wxFileDialog d(this, title, wxString::FromUTF8(core_->GetLastDir(dir_kind)), "", pattern, style);
  if (d.ShowModal() != wxID_OK) return false;
  *path = d.GetPath().utf8_string();
  core_->SetLastDir(*path, dir_kind);
  return true;
}

void CTovFrame::OnMenu(wxCommandEvent& event) {
  // Commands handled there never reach the switch, so a case added below for one of them would
  // have no effect.
  if (DispatchCommand(event)) return;
  switch (event.GetId()) {
    case kExit:
      // Forced, but OnClose can still refuse it and keep the frame open.
      Close(true);
      break;
    case kPageSetup:
      OnPageSetup(event);
      break;
    case kPrintPreview:
      OnPrintPreview(event);
      break;
    case kPrint:
      OnPrint(event);
      break;
    case kPrintFromChild:
      // The event's integer holds the command really meant. The event is handed on unchanged,
      // because its id tells the printing code to take the active child window instead of the
      // drawing area.
      if (event.GetInt() == kPrintPreview)
        OnPrintPreview(event);
      else
        OnPrint(event);
      break;
    case kPreferences:
      EditPreferences();
      break;
    case kSaveConfiguration:
      core_->SaveAll(true);
      break;
    case kOpenSignalWindow:
      // The tool "Open window" asks which window.
      if (event.GetEventObject() == tool_bar_) AskWindowKind(); else OpenViewWindow(kOpenSignalWindow);
      break;
    case kOpenMultipleWindow:
    case kOpenScrollWindow:
    case kOpenTagWindow:
      OpenViewWindow(event.GetId());
      break;
    case kLoadWindow:
      OnLoadWindow();
      break;
    case kEditMenu:
      // Every use opens one more editor.
      (new CTovTreeChild(this, "Edit Menu"))->Show();
      break;
    case kStartMacro:
      core_->Macros()->StartDialog();
      break;
    case kStopMacro:
      core_->Macros()->RequestStop();
      break;
    case kDeleteMacros:
      // While a macro runs the command does nothing, so no macro is deleted during a run.
      if (!core_->IsMacroRunning()) core_->Macros()->DeleteDialog();
      break;
    case kAbout: {
      CTovAboutDialog about(this);
      show_modal(about);
      break;
    }
    case kHelpManual:
    case kHelpMacro:
    case kMacroDefinitions:
    case CTovToolBar::kHelp:
      help_->ShowManual();
      break;
    case kShowError:
    case kShowMessage:
    case kShowReport:
    case CTovToolBar::kErrorWindow:
    case CTovToolBar::kErrorWindow + 1:
    case CTovToolBar::kErrorWindow + 2: {
      // The View items and the tools show or hide the same three windows.
      const int index = event.GetId() >= CTovToolBar::kErrorWindow ? event.GetId() - CTovToolBar::kErrorWindow
                                                                   : event.GetId() - kShowError;
      CTovTextChild* w = windows_[index];
      if (w->IsShown()) {
        w->Hide();
        // The tool is released here too, as the command may have come from the View menu, which
        // does not change the tool.
        tool_bar_->ToggleTool(CTovToolBar::kErrorWindow + index, false);
      } else {
        ShowMessageWindow(index + 1, true);
      }
      break;
    }
    // The cases above win over the function-menu range, whose two ends are included. Whatever fits
    // neither is skipped so that other handlers can take it.
    default:
      // A tool whose id lies among the function-menu commands starts no function.
      if (event.GetId() >= kFirstMenuCommand && event.GetId() <= kLastMenuCommand &&
          event.GetEventObject() != tool_bar_)
        core_->StartMenuCommand(event.GetId());
      else
        event.Skip();
      break;
  }
}
