// The main frame's file commands: New file, loading and saving signals,
// signal lists and sets, loading texts, macro lists and macros.
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>

#include <fstream>

#include "app/file_patterns.h"
#include "app/main_frame.h"
#include "app/split_area.h"
#include "app/text_window.h"
#include "dialogs/choice_list.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "dialogs/multiple_dialog.h"
#include "macro/macro_manager.h"
#include "signal/file_handler.h"
#include "signal/listed_signal.h"
#include "signal/save_services.h"
#include "signal/signal_bar.h"

namespace {

const char* const kLoadSignalFilter =
    "Halvarindfile (*.hva)|*.hva|Halvarind binary (*.hvb)|*.hvb|Halvarind signals (*.hvs)|*.hvs|"
    "Halvarind old file format(*.tov)|*.tov|Halvarind old binary format (*.tbf)|*.tbf|MegaWave2 file (*.mw)|*.mw|"
    "WAVE file(*.wav)|*.wav|Taff file (*.hdr)|*.hdr|Ascii file (*.*)|*.*|All files (*)|*";
const char* const kSaveSignalFilter =
    "Halvarind file (*.hva)|*.hva|Halvarind binary (*.hvb)|*.hvb|MegaWave2 file (*.mw)|*.mw|"
    "WAVE file (*.wav)|*.wav|text file (*.txt)|*.txt";
const char* const kTextFilter =
    "Halvarind macro file (*.hvm)|*.hvm|Halvarind macro list file (*.hvl)|*.hvl|Text file (*.txt)|*.txt|"
    "Ascii file (*.*)|*.*|All files (*)|*";
const char* const kNoFileNameText =
    "Error: A selected signal has no filename.\nPlease save the signal before calling this function.\n";

// The edit-signal window kinds that New file offers, in its order.
struct NewWindowChoice {
  const char* text;
  int32_t kind;
};
// The texts are both what the user sees and the keys by which OpenNewFile finds the kind, so a new
// kind needs just an entry here.
constexpr NewWindowChoice kNewWindows[] = {
    {"Manual channel definition window :", kSigSignal},
    {"Manual plot-signal definition window :", kSigPlot},
    {"Manual grid-signal definition window :", kSigGrid},
    {"Manual ibi-signal definition window :", kSigIbi},
};

wxString wx(const std::string& s) { return wxString::FromUTF8(s); }

// The name part of a path.
std::string name_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first line of at most limit characters of a stream, without its
// carriage return.
bool read_line(std::istream& in, size_t limit, std::string* line) {
  // The whole line is consumed before it is cut, so the excess is dropped and does not come back
  // as the next line. The carriage return goes first and does not count against the limit.
  if (!std::getline(in, *line)) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  if (line->size() > limit) line->resize(limit);
  return true;
}

}  // namespace

// The last two texts are repeated as literals in OpenNewFile; change them in both places, or the
// choice is offered but opens nothing.
std::vector<std::string> CTovFrame::NewFileChoices() {
  std::vector<std::string> out;
  for (const NewWindowChoice& c : kNewWindows) out.emplace_back(c.text);
  out.emplace_back("Text window");
  out.emplace_back("Test Graphic macro");
  return out;
}

// Returns false both for a text that is not among the choices and for a window that did not open.
bool CTovFrame::OpenNewFile(const std::string& choice) {
  for (const NewWindowChoice& c : kNewWindows)
    if (choice == c.text) return OpenGridWindow(nullptr, c.kind) != nullptr;
  if (choice == "Text window") return OpenTextWindow() != nullptr;
  if (choice == "Test Graphic macro") return OpenProgramWindow() != nullptr;
  return false;
}

void CTovFrame::OnNewFile() {
  wxArrayString choices;
  for (const std::string& c : NewFileChoices()) choices.Add(wx(c));
  const int chosen = choose_one(this, "window as", "Open", choices);
  // A negative index means that nothing was chosen.
  if (chosen >= 0) OpenNewFile(choices[static_cast<size_t>(chosen)].utf8_string());
}

// Loads one file into the signal bar and shows a signal in the first pane. A status from 0 to 10
// is the type of the loaded file; a value outside that range is a failure, returned unchanged and
// leaving the pane and last_loaded_type_ as they were.
int CTovFrame::LoadSignalFile(const std::string& path) {
  core_->SetLastDir(path, 1);
  CTovSignalBar* bar = core_->Bar();
  CTovTextChild* errors = MessageWindowOf(1);
  // The end of the error text before the load serves as a mark. If it has not moved after a
  // failure, nothing was reported there and this method shows its own box.
  const long reported = errors ? errors->Text()->GetLastPosition() : 0;
  const int status = bar->LoadFile(path);
  if (status < 0 || status > 10) {
    // A failure the loader explained in the Error window (shown, or put in a
    // box of its own) needs no second box.
    if (!errors || errors->Text()->GetLastPosition() == reported) show_message(this, "Error by load signal.", "Error");
    return status;
  }
  // Becomes the default pattern of OnLoadSignals. Types 9 and 10 have no entry in the pattern
  // table and give "*.*" there.
  last_loaded_type_ = static_cast<int16_t>(status);
  // The signal the load added last, alone (its selection link is kept).
  CTovSignal* shown = bar->GetSignal(-1);
  if (!shown) shown = bar->GetCurrentSignal();
  if (shown) {
    // The link is cut just around SetSignal and put back at once, since the bar's selection chain
    // runs through it.
    CTovSignal* next = shown->NextSelected;
    shown->NextSelected = nullptr;
    CTovPaneWindow* pane = area_->FirstPane();
    pane->Canvas().SetSignal(shown);
    shown->NextSelected = next;
    pane->Canvas().RefreshCanvas();
    pane->Refresh();
    UpdateChildSettingsItem();
  }
  return status;
}

void CTovFrame::OnLoadSignal() {
  wxArrayString paths;
  if (!ask_files(this, "Load a signal file", wx(core_->GetLastDir(1)), wxEmptyString, wxEmptyString,
                 kLoadSignalFilter, wxFD_OPEN | wxFD_MULTIPLE, &paths))
    return;
  // Files are loaded in the order of the list. Cancelling the import dialog for one of them ends
  // the loop: the files before it stay loaded, the ones after it are not tried.
  for (const wxString& p : paths) {
    const std::string path = p.utf8_string();
    // Plain number columns are read as the confirmed import filter says.
    if (FileTypeFromName(path) == kFileAscii && !ShowAsciiImportDialog(path)) return;
    LoadSignalFile(path);
  }
}

// The user picks one file, but it only names a directory and a type; a second dialog then offers
// the files there that match.
void CTovFrame::OnLoadSignals() {
  wxArrayString chosen;
  if (!ask_files(this, "Select a path for loading signals", wx(core_->GetLastDir(1)), wxEmptyString,
                 file_type_pattern(last_loaded_type_), kLoadSignalFilter, wxFD_OPEN, &chosen))
    return;
  const std::string path = chosen[0].utf8_string();
  core_->SetLastDir(path, 1);
  // Choosing "/data/a.hva" lists every "*.hva" file in /data, the chosen one included.
  const std::vector<std::string> files = matching_files(directory_of(path), file_type_pattern(FileTypeFromName(path)));
  if (files.empty()) return;
  CTovMultipleDialog d(this, "Load signals", files, true);
  if (show_modal(d) != kDialogOk) return;
  CTovSignalBar* bar = core_->Bar();
  // Selections are indices into files. The loads go straight to the bar, so the pane and
  // last_loaded_type_ stay unchanged, and the icon bar is refreshed once after the last file.
  for (int i : d.Selections()) bar->LoadFile(files[static_cast<size_t>(i)]);
  core_->RefreshIconBar();
}

// Writes the paths of the chained signals, not their samples. The whole chain is checked for file
// names before the output is opened, so one unsaved signal stops the list before anything is
// written.
bool CTovFrame::WriteSignalList(const std::string& path, CTovSignal* chain) {
  for (CTovSignal* s = chain; s; s = s->NextSelected)
    if (s->GetFileName().empty()) {
      show_message(this, kNoFileNameText, "Message");
      return false;
    }
  const int16_t status = CTovFileHandler::WriteFileSafely(
      path,
      [chain](std::ostream& out) -> int16_t {
        // Two header lines come first, then one path per line in chain order. LoadMacroList
        // expects the same shape for macros, with its own tag in the second line.
        out << "Halvarind\n[Signal-list]\n";
        for (CTovSignal* s = chain; s; s = s->NextSelected) out << s->GetPath() << "\n";
        return out ? 0 : -6;
      },
      0600);
  if (status < 0) core_->WriteError("Can't write the signal list :" + path, 0);
  return status >= 0;
}

// One selected signal is saved as a signal file; several are saved as a list that refers to their
// existing files.
void CTovFrame::OnSaveSignal() {
  CTovSignalBar* bar = core_->Bar();
  const int16_t count = bar->CheckSelection(-1, 0, false);
  CTovSignal* chain = bar->GetSelectedChain();
  if (count < 1 || !chain) return;
  wxArrayString chosen;
  if (count == 1) {
    // The signal's own directory comes before the last one used, so saving again starts where the
    // signal came from.
    const std::string dir = chain->GetDirectory().empty() ? core_->GetLastDir(1) : chain->GetDirectory();
    if (!ask_files(this, "Save a signal file", wx(dir), wx(chain->GetFileName()),
                   save_pattern_of(*chain, last_saved_type_), kSaveSignalFilter, wxFD_SAVE, &chosen))
      return;
    const std::string path = chosen[0].utf8_string();
    core_->SetLastDir(path, 1);
    // The directory is already remembered here, so it is kept even when the user refuses to
    // overwrite.
    if (!confirm_overwrite(path)) return;
    const int status = chain->SaveSignal(path);
    // Only a status from 0 to 6 is kept as the default type for the next signal without a name. A
    // higher one is neither an error nor remembered.
    if (status < 0)
      show_message(this, "Error by save signal.", "Error");
    else if (status <= 6)
      last_saved_type_ = static_cast<int16_t>(status);
    core_->RefreshIconBar();
    return;
  }
  if (!ask_files(this, "Save a signal list", wx(core_->GetLastDir(2)), wxEmptyString, "*.hvf", "*.hvf", wxFD_SAVE,
                 &chosen))
    return;
  std::string path = chosen[0].utf8_string();
  // The extension is set before the overwrite question, so the question is about the file that
  // will really be written.
  replace_extension(path, ".hvf");
  core_->SetLastDir(path, 2);
  // The result can be ignored because WriteSignalList reports its own failures.
  if (confirm_overwrite(path)) WriteSignalList(path, chain);
}

// The first line may hold anything; the second must contain the tag within its first 199
// characters. True means that this header was found, not that each macro loaded, and an unreadable
// file gives false through the first read.
bool CTovFrame::LoadMacroList(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!read_line(in, 199, &line) || !read_line(in, 199, &line) || line.find("[Macro-list]") == std::string::npos)
    return false;
  const std::string dir = directory_of(path);
  // A bare name is taken relative to the list: in "/m/x.hvl" the line "a.hvm" loads "/m/a.hvm". A
  // line with a slash is used as it stands, so "sub/a.hvm" is not joined to "/m". Lines under four
  // characters, blank ones among them, are skipped.
  while (read_line(in, 382, &line)) {
    if (line.size() < 4) continue;
    core_->Macros()->LoadMacro(line.find('/') != std::string::npos ? line : dir + "/" + line);
  }
  return true;
}

void CTovFrame::OnLoadText() {
  wxArrayString chosen;
  if (!ask_files(this, "Load a text (macro) file", wx(core_->GetLastDir(3)), wxEmptyString, wxEmptyString,
                 kTextFilter, wxFD_OPEN, &chosen))
    return;
  const std::string path = chosen[0].utf8_string();
  // Slot 3 keeps the directory of texts and macros, apart from slot 1 for signals and slot 2 for
  // signal lists.
  core_->SetLastDir(path, 3);
  const std::string name = name_part(path);
  // Only these two spellings count, anywhere in the name; a file called "x.Hvl" opens as text.
  if (name.find(".hvl") != std::string::npos || name.find(".HVL") != std::string::npos)
    LoadMacroList(path);
  else
    OpenTextWindow(path);
}

void CTovFrame::OnLoadMacros() {
  wxArrayString chosen;
  if (!ask_files(this, "Select a path for loading macros", wx(core_->GetLastDir(3)), wxEmptyString, wxEmptyString,
                 kTextFilter, wxFD_OPEN, &chosen))
    return;
  const std::string path = chosen[0].utf8_string();
  core_->SetLastDir(path, 3);
  // The chosen file only supplies the directory. The pattern is fixed, so picking a text file
  // still offers the macros beside it.
  const std::vector<std::string> files = matching_files(directory_of(path), "*.hvm");
  if (files.empty()) return;
  CTovMultipleDialog d(this, "Load macros", files, core_->Prefs().PreselectMacros);
  if (show_modal(d) != kDialogOk) return;
  for (int i : d.Selections()) core_->Macros()->LoadMacro(files[static_cast<size_t>(i)]);
}
