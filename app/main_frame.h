// The interactive main frame: it owns the application core of the
// interactive mode (CTovGuiCore, gui_core.h) and the windows that core's
// hooks reach: the signal bar panel, the drawing area, the Error, Message and
// Report windows, the status bar and the menus whose commands exist.
//
// Texts from worker threads reach the message windows through the core's
// one first-in-first-out queue on the main thread (CallAfter), never by
// touching GTK from a worker. The command server and the idle step are
// served from a short timer on the main thread.
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <iosfwd>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "app/canv_clip.h"
#include "app/frame_print.h"
#include "app/gui_core.h"
#include "app/help_controller.h"
#include "app/text_window.h"

class CTovIconBar;
class CTovSplittWin;
class CTovToolBar;
#include "app/frame_dialogs.h"

class CTovCanvDraw;
class CTovPaneWindow;
class CTovClipboardColumns;
class CTovEditText;
class CTovFrame;
class CTovPrintout;
class wxPreviewFrame;
class CTovSoundPlayback;
class CTovGridChild;
class CTovProgramChild;
class CTovSigChild;
class CTovSignalChild;
struct CTovWindowRequest;

class CTovFrame : public wxFrame {
 public:
  // Menu command IDs of the main frame.
  enum : int {
    kExit = 100,
    kNewFile = 101,
    kLoadSignal = 102,
    kLoadSignals = 103,
    kSaveSignal = 104,
    kPageSetup = kPageSetupCommand,
    kPrintPreview = kPrintPreviewCommand,
    kPrint = kPrintCommand,
    kLoadMacros = 115,
    kLoadWindow = 118,
    kLoadText = 110,
    kCut = 119,
    kCopy = 120,
    kPaste = 121,
    kOpenSignalWindow = 122,
    kOpenMultipleWindow = 123,
    kOpenScrollWindow = 124,
    kOpenTagWindow = 125,
    kEditSignal = 126,
    kEditMenu = 130,
    kStartMacro = 133,
    kPreferences = 128,
    kChildSettings = 129,
    kSaveConfiguration = 131,
    kStopMacro = 134,
    kDeleteMacros = 135,
    kHelpManual = 136,
    kHelpMacro = 137,
    kFunctionList = 138,
    kMacroDefinitions = 139,
    kAbout = 141,
    // The message windows' items, outside the function menus' commands.
    kShowError = 160,
    kShowMessage = 161,
    kShowReport = 162,
  };

  CTovFrame(const CTovStartSwitches& switches, const std::vector<std::string>& args);
  ~CTovFrame() override;

  CTovGuiCore& Core() { return *core_; }
  CTovTextChild* MessageWindowOf(int number) const;  // 1 Error, 2 Message, 3 Report
  // Shows message window number (its tool pressed), taking the focus only
  // when activate is set.
  void ShowMessageWindow(int number, bool activate);
  CTovIconBar* IconBar() const { return icon_bar_; }
  CTovToolBar* Tools() const { return tool_bar_; }
  CTovSplittWin* DrawingArea() const { return area_; }
  // The frame's tool bar is always a CTovToolBar.
  wxToolBar* OnCreateToolBar(long style, wxWindowID id, const wxString& name) override;
  // Builds the menu bar (also after the function menus change).
  void CreateMenuBar();
  // Reads the ini files, lays out the frame and loads the start files.
  void StartInteractive();
  void LayoutFrame();
  // Makes the frame at least as wide as its tool bar and menu bar need
  // (within the screen).
  void WidenForToolBar();
  // A text window (role 0) on the file when one is given.
  CTovTextChild* OpenTextWindow(const std::string& file = std::string());
  // The tip of the day from the home directory's "halvarindtip.txt".
  void ShowTip();
  // The "ASCII import filter" over the file's first lines: true on OK, with
  // the frame's import settings changed.
  bool ShowAsciiImportDialog(const std::string& file);
  CTovHelpController* Help() const { return help_.get(); }
  // The edit-signal window over a signal (kind 1 table), or a new table of
  // the kind without one; nothing for a signal the table cannot show.
  CTovGridChild* OpenGridWindow(const CTovSignal* signal, int32_t kind);
  // --- signal windows (app/signal_windows.cpp) ---------------------------
  // A signal window on a selection chain, sized by a display-settings text
  // when it names a size; nothing without a chain or when the window
  // refuses it.
  CTovSignalChild* OpenSignalWindow(CTovSignal* chain, const std::string& settings = std::string());
  // The window of a window type (0 signal, 1 multiple, 2 scroll, 3 tag).
  CTovSigChild* OpenWindowOfType(int16_t type, CTovSignal* chain, const std::string& settings);
  // Carries out a worker's request for a signal, multiple or scroll window.
  void OpenRequestedWindow(const CTovWindowRequest& request);
  // A signal dropped on a window: it becomes the content, or with Control
  // (Insert) is added to it. false, with the reason in the Error window,
  // when the window is no signal window or refuses the signal.
  bool AddSignalsToChild(CTovSignal* signal, wxWindow* window);
  bool InsertSignalsInChild(CTovSignal* signal, wxWindow* window);
  // Takes a deleted signal out of every signal window; a window left empty
  // is closed.
  void RemoveSignalFromWindows(int32_t serial);
  // View > Open ... window (122 to 125) and Edit signal (126) on the
  // selected signals, else the current one.
  void OpenViewWindow(int command);
  // The tool "Open window": asks which kind of window to open.
  void AskWindowKind();
  // --- window files (app/window_files.cpp) -------------------------------
  // A window from a window file whose first two lines were read; nothing
  // when the file describes no usable window.
  CTovSigChild* RestoreSignalWindow(std::istream& in, const std::string& path);
  // File > Load window, and its file.
  void OnLoadWindow();
  CTovSigChild* LoadWindowFile(const std::string& path);
  // The windows of the last interactive session, from the user directory.
  void RestoreWindows();
  // At exit (interactive only): replaces the session's window files by the
  // open signal windows (scroll windows are not kept).
  void SaveSessionWindows();
  // Asks every open edit-signal window's question and closes it (at exit,
  // before the session is saved).
  void CloseEditSignalWindows();
  // File > New file: the kinds of window it offers, and opening one by its
  // choice text (false for a text it does not know).
  static std::vector<std::string> NewFileChoices();
  bool OpenNewFile(const std::string& choice);
  // The programming window ("Test Graphic macro").
  CTovProgramChild* OpenProgramWindow();

  // Printing (app/frame_print.cpp). A command whose id is not
  // kPrintFromChild prints the drawing area, not the active child window.
  CTovPrintSettings& PrintSettings();
  void OnPageSetup(wxCommandEvent& event);
  // The preview frame shown, or null (the reason in the Error window).
  wxPreviewFrame* OnPrintPreview(wxCommandEvent& event);
  void OnPrint(wxCommandEvent& event);
  // --- file commands (app/frame_files.cpp) ------------------------------
  void OnNewFile();
  // Load signal: the chosen files in order; an ASCII file only after its
  // import dialog was confirmed (a cancel skips it and every later file).
  void OnLoadSignal();
  void OnLoadSignals();
  // One selected signal as a signal file, two or more as a signal list.
  void OnSaveSignal();
  void OnLoadText();
  void OnLoadMacros();
  // Loads a signal file, list or set and shows the current signal in the
  // first pane; the load status ("Error by load signal." outside 0..10).
  int LoadSignalFile(const std::string& path);
  // Loads the macro files a "[Macro-list]" file names; false when the file
  // is no macro list.
  bool LoadMacroList(const std::string& path);
  // Writes the selected chain as a signal list; false, after the message,
  // when one of them has no file name.
  bool WriteSignalList(const std::string& path, CTovSignal* chain);
  int16_t LastLoadedType() const { return last_loaded_type_; }
  int16_t LastSavedType() const { return last_saved_type_; }

  // --- canvas, popups and clipboard (app/frame_popups.cpp) ---------------
  // The canvas that the last canvas popup or the active signal window names.
  CTovCanvDraw* GetActiveCanvas();
  void SetActiveCanvas(int16_t canvas_id) { active_canvas_ = canvas_id; }
  void OnEditCommand(int id);
  // Options > Child settings (and the canvas popup's): the canvas style
  // dialog on the active canvas when it shows a signal.
  void OnChildSettings();
  // Enables Options > Child settings when the first pane shows a signal.
  void UpdateChildSettingsItem();
  // Takes a signal that leaves the signal bar out of the drawing area.
  void RemoveSignalFromPanes(int32_t serial);
  // A signal icon dropped on a pane of the drawing area: added to its content
  // (Control held) or replacing it; false when there is no such signal.
  bool DropSignalOnPane(CTovPaneWindow& pane, int32_t serial, bool add);
  void ClearPanes();
  void OnSignalBarMenu(int id);
  void OnCanvasPopup(int id);
  // Plays a signal's sound off the main thread (a playing one stops first);
  // false, after "Can't play this signal type", for other kinds.
  bool PlaySignal(const CTovSignal& signal);
  void StopSound();
  bool SoundPlaying() const;
  // The clipboard text as number columns (true when there are some).
  bool ReadClipboardColumns();
  void FreeClipboardColumns();
  const CTovClipboardColumns& ClipboardColumns() const { return *clip_columns_; }
  // An edit-signal window on the clipboard's columns.
  void PasteSignal();
  // Help > Function: the catalogue's and the macros' listing, read-only.
  CTovTextChild* ShowFunctionList();
  // Where the interactive menus and popups send the commands of this file.
  bool DispatchCommand(wxCommandEvent& event);

 private:
  void OnClose(wxCloseEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnTimer(wxTimerEvent& event);
  // A window manager places a window when it maps it, some time after Show
  // returned, and overrides a position set before. So a restored geometry
  // is set, and set again from the timer until the window has kept it for
  // a few ticks (for at most a few seconds after start-up).
  void KeepPlacing(wxTopLevelWindow* window, const wxRect& rect);
  void PlaceWindows();
  void ApplyTextWindows(const CTovTextWindows& windows);
  // A file dialog starting in the remembered directory of that kind, which
  // then remembers the chosen file's directory; false on Cancel.
  bool AskPath(const char* title, int dir_kind, const char* pattern, long style, std::string* path);

  // Options > Preferences: the "Configuration" dialog; OK stores and applies.
  void EditPreferences();
  // A printout of the active child window with the print preferences.
  CTovPrintout* NewPrintout(const wxString& title);
  // Signal windows: the filling of a new window, the drop, the view's chain
  // and a window of a type as a window file names it.
  CTovSigChild* FillNewWindow(CTovSigChild* child, CTovSignal* chain, const std::string& settings);
  bool DropOnChild(CTovSignal* signal, wxWindow* window, bool add);
  CTovSignal* ViewChain();
  CTovSigChild* CreateWindowOfType(int type);

  std::unique_ptr<CTovGuiCore> core_;
  std::unique_ptr<CTovFrameDialogs> dialogs_;
  std::unique_ptr<CTovHelpController> help_;
  std::unique_ptr<CTovCanvClip> clip_;  // the canvases' clipboard exchange
  std::unique_ptr<CTovPrintSettings> print_;
  std::unique_ptr<CTovClipboardColumns> clip_columns_;
  std::unique_ptr<CTovSoundPlayback> sound_;
  int16_t last_loaded_type_ = 0;
  int16_t last_saved_type_ = 0;
  int16_t active_canvas_ = -1;
  CTovIconBar* icon_bar_ = nullptr;
  CTovToolBar* tool_bar_ = nullptr;
  CTovSplittWin* area_ = nullptr;
  wxFrame* gauge_ = nullptr;
  CTovTextChild* windows_[3] = {nullptr, nullptr, nullptr};
  wxTimer timer_;
  struct Placement {
    wxWeakRef<wxTopLevelWindow> window;
    wxRect rect;
    int steady;
  };
  std::vector<Placement> placements_;
  wxLongLong placing_until_ = 0;
};
