// What the signal store needs of the application's main frame, behind one
// small interface that the application shell fills in.
//
// The application derives from CTovFrameServices, overrides the window sinks
// (ErrorWindow, MessageWindow, ReportWindow), the bell, the modal questions
// and RemoveSignalFromWindows, keeps the settings up to date with
// SetSettings, and installs its object with set_frame_services at start-up.
// Without that, a headless stand-in serves: the "windows" are standard
// error, and no question is ever asked.
//
// Start-up, on the main thread: set run_mode, set_frame_services(&frame),
// install_signal_bridges() (signal/message_bridges.h: marks the main thread,
// installs the message and progress sinks), CTovFileHandler::InitHandlers(),
// set_signal_bar(new CTovSignalBar), and outside batch mode the progress
// window with gauge_set_view (signal/progress.h), whose idle step calls
// gauge_queue_drain. Shutdown: gauge_set_view(nullptr), delete the bar,
// CTovFileHandler::DeleteHandlers().
//
// Threads: every member may be called from any thread. The window sinks are
// called on the thread that wrote the text; an implementation that touches
// GUI objects must pass the text to the main thread itself (in order) and
// return without waiting for a user event. Log files are written before
// WriteError/WriteMessage return, under a lock of their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "signal/run_mode.h"


// The frame's ASCII import filter ("ASCII import filter" dialog).
struct CTovAsciiImport {
  bool tab = true, space = true, comma = false, semicolon = false;
  bool other = false;
  char other_char = ' ';
  int16_t decimal = 1;        // 0 Comma, 1 Point
  bool one_channel = false;   // "Create only one channel"
  bool select_column = false; // "Select one column :"
  int32_t column = 1;         // at least 1
  int32_t signal_type = 0;    // 0 Channel, 1 IBI, 2 XY(Z) data, 3 Grid
};

// The preferences page "Export" ("Property for saving and clipboard").
struct CTovAsciiExport {
  bool decimal_point = true;  // true Point, false Comma
  int16_t separator = 0;      // index into separators: Tab, Space, Semicolon, Comma, Other
  std::vector<std::string> separators = {"\t", " ", ";", ",", " "};
};

// The preferences and frame state the signal store reads.
struct CTovStoreSettings {
  std::string user_dir;           // where log names without '/' lie; empty: default_user_dir()
  std::string error_file;         // error file (-e or preference); empty: none
  std::string message_file;       // message file (-r or preference); empty: none
  bool error_dialog = false;      // "Show error messages in a dialog"
  int16_t input_dialog = 1;       // "Show signal input dialog": 0 Always, 1 Only if number
                                  // of inputs incorrect, 2 If number of required inputs > 1
  bool restore_signals = true;    // "Signals " of "Restore all loaded :"
  int32_t frame_x = 0, frame_y = 0;  // the frame's screen position
  std::string sound_file;         // sound output into this file instead of the
                                  // sound device (else $HALVARIND_SOUND_FILE)
  CTovAsciiImport ascii_import;
  CTovAsciiExport ascii_export;
};

class CTovFrameServices {
 public:
  virtual ~CTovFrameServices() = default;

  // --- settings (copied under a lock) ------------------------------------
  CTovStoreSettings Settings() const;
  void SetSettings(const CTovStoreSettings& s);

  // Set while a macro thread runs (errors then raise no error box).
  std::atomic<bool> macro_running{false};
  // Position of the next signal that a run outside the interactive mode takes.
  std::atomic<int16_t> batch_cursor{0};

  // --- the frame's output operations -----------------------------------
  // In batch mode (CTovRunMode::Batch) there are no windows: only the files receive
  // texts, and an error without an error file goes to standard error.
  // Error window: "Error : " (unless code is -1), text, line feed; the error
  // file: text and line feed; with "Show error messages in a dialog" (mode 0,
  // no macro thread, code not -1) the bell and a pending message box. 5100.
  int WriteError(const std::string& text, int16_t code);
  // Message window and message file: the text unchanged. 5100.
  int WriteMessage(const std::string& text);
  // Report window: the text unchanged. 5100.
  int WriteReport(const std::string& text);
  // The worker-thread writer: kind 0 WriteError code 0, 1 WriteMessage,
  // 2 WriteReport, 3 WriteError code -1.
  virtual void WriteText(const std::string& text, int16_t kind);

  // Message-box list: at most 50 pending pairs (text, title); further ones
  // are dropped. Returns whether the pair was kept.
  bool AddResultPair(const std::string& text, const std::string& title);
  std::vector<std::pair<std::string, std::string>> TakeResultPairs();

  // --- what the windows do (override in the application) ---------------
  // The exact text to append to each window.
  virtual void ErrorWindow(const std::string& text);
  virtual void MessageWindow(const std::string& text);
  virtual void ReportWindow(const std::string& text);
  virtual void RingBell() {}
  // Removes the signal from every signal window before the signal bar deletes it.
  virtual void RemoveSignalFromWindows(int32_t serial) { (void)serial; }
  // Repaints the icon bar (erasing its background).
  virtual void RefreshIconBar() {}
  // A modal OK/Cancel box: 1 OK, 0 Cancel, -1 when no dialog can be shown
  // (the caller then takes its documented default). Only called on the main
  // thread in the interactive mode.
  virtual int AskOkCancel(const std::string& caption, const std::string& text) {
    (void)caption;
    (void)text;
    return -1;
  }
  // A modal message box with an OK button: false when none can be shown.
  // Only called on the main thread in the interactive mode.
  virtual bool ShowMessageBox(const std::string& caption, const std::string& text) {
    (void)caption;
    (void)text;
    return false;
  }
  // The "WAV - format" dialog: shows the title and the frequency and offers
  // 11025, 22050 and 44100, preset to nearest. The chosen rate, or -1 when
  // no dialog can be shown. Only called on the main thread in the
  // interactive mode.
  virtual int32_t AskWavFormat(double frequency, int32_t nearest, const std::string& title) {
    (void)frequency;
    (void)nearest;
    (void)title;
    return -1;
  }
  // The signal selection dialog (id 231) with this title, position and size,
  // run modally over the signal bar's candidates (CTovSignalBar::GetLineText,
  // CTovSignalBar::SelectSignal): 5100 OK, 5101 Cancel, -1 when it cannot be
  // shown. Only called on the main thread in the interactive mode, without
  // the bar lock held.
  virtual int RunSelectionDialog(const std::string& title, int x, int y, int width, int height) {
    (void)title;
    (void)x;
    (void)y;
    (void)width;
    (void)height;
    return -1;
  }

  // Appends text to a log file (a name without '/' lies in the user
  // directory; created 0600 when missing). false when it cannot be written:
  // a symbolic link, not a plain file, another user's file in a shared
  // folder with the sticky bit, or a failed write; the cause is then said
  // once on standard error.
  bool AppendToLog(const std::string& name, const std::string& text);
  // Where a log name lies (a name without '/' in the user directory).
  std::string LogPath(const std::string& name) const;
  // True when texts were appended to the log and none was lost.
  bool LogWhole(const std::string& name) const;

 private:
  struct LogState {
    bool written = false;
    bool failed = false;
    std::string refusal;  // the last cause said on standard error
  };
  mutable std::mutex settings_lock_;
  CTovStoreSettings settings_;
  mutable std::mutex log_lock_;
  std::map<std::string, LogState> logs_;
  std::mutex pairs_lock_;
  std::vector<std::pair<std::string, std::string>> pairs_;
};

// The installed frame services (the headless stand-in until one is set).
CTovFrameServices& frame_services();
// Installs services (not owned); null restores the headless stand-in.
// Returns the previous ones.
CTovFrameServices* set_frame_services(CTovFrameServices* services);

// The thread that counts as the main (GUI) thread: the one that called
// set_main_thread (install_signal_bridges does). Until then every thread
// counts as the main thread.
void set_main_thread();
bool on_main_thread();
// True when a modal question may be asked: interactive mode, main thread,
// and no command-port request being served.
bool can_ask_user();
// Marks the thread as working for the command port for the scope's life
// (serving a request, running a call a request started, or starting up
// while clients wait): its texts go to the Error window only, no box or
// question is shown (the documented defaults are taken), so the port keeps
// serving.
class CTovRemoteRequestScope {
 public:
  CTovRemoteRequestScope();
  ~CTovRemoteRequestScope();
  CTovRemoteRequestScope(const CTovRemoteRequestScope&) = delete;
  CTovRemoteRequestScope& operator=(const CTovRemoteRequestScope&) = delete;
};
bool serving_remote_request();

// .Halvarind in $HOME, or in the current directory when HOME is unset.
std::string default_user_dir();
