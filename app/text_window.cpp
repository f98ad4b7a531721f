/*
 * Puts an editor control into a child window and ties the menus to it. The menu handlers ask for a
 * path and leave the file work to LoadText and SaveText. Both record the file name in the editor
 * and clear its modified mark on success, and QueryClose reads that mark to decide whether to ask.
 * The role given at construction picks the menus and whether closing only hides the window.
 */
#include "app/text_window.h"

#include <wx/dc.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/main_frame.h"
#include "app/tool_bar.h"
#include "macro/macro_manager.h"
#include "signal/frame_services.h"
#include "numlib/safe_file.h"

namespace {

bool ask_save_changed(wxWindow* parent) {
  return wxMessageBox("Save the changed text ?.    ", "Halvarind", wxOK | wxCANCEL, parent) == wxOK;
}

// One question for all text windows, not one per window.
CTovTextChild::Question g_question = ask_save_changed;

wxString from_bytes(const std::string& s) {
  wxString w = wxString::FromUTF8(s);
  // FromUTF8 gives an empty string for bytes that are not valid UTF-8. An empty result from bytes
  // that are not empty thus means failure, and each byte is then taken as one character: a lone E9
  // shows as é.
  return w.empty() && !s.empty() ? wxString::From8BitData(s.data(), s.size()) : w;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CTovTextChild::CTovTextChild(wxWindow* parent, const wxString& title, int16_t role)
    : CTovChild(parent, title, wxPoint(0, 0), wxSize(600, 400), wxDEFAULT_FRAME_STYLE, kText), role_(role) {
  CreateTextMenus(role);
  editor_ = new CTovEditText(this, 3003, wxEmptyString, wxPoint(0, 0), wxSize(500, 300));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { editor_->SetValue(wxEmptyString); }, kClear);
  Bind(wxEVT_MENU, &CTovTextChild::OnLoadText, this, kLoadText);
  Bind(wxEVT_MENU, &CTovTextChild::OnSaveText, this, kSaveText);
  Bind(wxEVT_MENU, &CTovTextChild::OnCompileMacro, this, kCompileMacro);
  Bind(wxEVT_MENU, &CTovTextChild::OnAbout, this, kAbout);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Cut(); }, kCut);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Copy(); }, kCopy);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Paste(); }, kPaste);
  // Close window asks first; the close event then asks again while the
  // text is still modified.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (QueryClose()) Close(true);
  }, kCloseWindow);
}

// Null puts the built-in message box back.
void CTovTextChild::SetCloseQuestion(Question question) { g_question = question ? question : ask_save_changed; }

void CTovTextChild::CreateTextMenus(int16_t role) {
  auto* file = new wxMenu;
  file->Append(kClear, "Clear");
  file->AppendSeparator();
  file->Append(kLoadText, "L&oad text");
  file->Append(kSaveText, "Save &text");
  file->AppendSeparator();
  AppendPrintItems(file);
  wxMenu* edit = NewEditMenu();
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(edit, "&Edit");
  if (role == kPlain) {
    auto* macro = new wxMenu;
    macro->Append(kCompileMacro, "Compile macro");
    bar->Append(macro, "&Macro");
  }
  auto* help = new wxMenu;
  help->Append(kAbout, "&About");
  bar->Append(help, "&Help");
  wxMenuBar* old = GetMenuBar();
  SetMenuBar(bar);
  // The frame owns only the bar it holds now, so the replaced one is deleted here, after the
  // exchange. When there was none, deleting null does nothing.
  delete old;
}

void CTovTextChild::Append(const std::string& text) {
  editor_->SetInsertionPointEnd();
  editor_->AppendText(from_bytes(text));
}

int CTovTextChild::Cut() {
  editor_->Cut();
  return 0;
}

void CTovTextChild::Copy() { editor_->Copy(); }
void CTovTextChild::Paste() { editor_->Paste(); }

// True lets the window close. The Error, Message and Report windows always answer false and hide,
// so their text stays for the next showing.
bool CTovTextChild::QueryClose() {
  if (role_ >= kError && role_ <= kReport) {
    // The three tools follow each other in the order of the roles: role 2 gives kErrorWindow + 1,
    // the Message window. ToggleTool only releases the button and sends no command.
    if (auto* frame = wxDynamicCast(GetParent(), wxFrame))
      if (wxToolBar* tools = frame->GetToolBar()) tools->ToggleTool(CTovToolBar::kErrorWindow + role_ - 1, false);
    Hide();
    return false;
  }
  // The function listing is never saved.
  if (Kind() != kFunctionList && editor_->IsModified() && g_question(this)) {
    wxCommandEvent save(wxEVT_MENU, kSaveText);
    OnSaveText(save);
  }
  return true;
}

void CTovTextChild::DrawOnDC(wxDC& dc) {
  dc.SetFont(wxFont(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  dc.SetTextForeground(*wxBLACK);
  const int height = dc.GetCharHeight();
  const int bottom = dc.GetSize().y;
  const int lines = editor_->GetNumberOfLines();
  int y = height;
  // Draws only lines that fit whole, with one line height as top and left margin. With a height of
  // 20 and a page of 100, y runs through 20, 40, 60 and 80, which makes four lines.
  for (int i = 0; i < lines && y + height <= bottom; ++i, y += height) dc.DrawText(editor_->GetLineText(i), height, y);
}

bool CTovTextChild::LoadText(const std::string& path) {
  // Binary mode leaves the bytes as they are; from_bytes decides how to read them.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    frame_services().WriteError("Can't load the text file :" + path, 0);
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  editor_->SetFileName(path);
  editor_->SetValue(from_bytes(bytes.str()));
  // A text just loaded counts as unmodified, so closing does not ask about it.
  editor_->DiscardEdits();
  return true;
}

bool CTovTextChild::SaveText(const std::string& path) {
  // The text is written as UTF-8 whatever the loaded file held: a byte E9 read as é goes out as
  // the two bytes C3 A9.
  const std::string utf8 = editor_->GetValue().utf8_string();
  // The old file stays as it was unless the whole text reached the disk.
  CTovSafeFile file;
  bool ok = file.Open(path, 0666);
  if (ok) {
    file.Write(utf8.data(), utf8.size());
    ok = file.Commit();
  }
  if (!ok) {
    std::string text = "Can't save the text file :" + path;
    if (!file.Error().empty()) text += " (" + file.Error() + ")";
    frame_services().WriteError(text, 0);
    return false;
  }
  // Reached only after a successful commit. After a failure the text stays marked as modified and
  // keeps its old file name.
  editor_->SetFileName(path);
  editor_->DiscardEdits();
  return true;
}

std::string CTovTextChild::TextDir() const {
  // Slot 3 holds the directory of texts and must be the same number in RememberTextDir. Under a
  // parent that is no CTovFrame the directory is empty.
  if (auto* frame = dynamic_cast<CTovFrame*>(GetParent())) return frame->Core().GetLastDir(3);
  return std::string();
}

void CTovTextChild::RememberTextDir(const std::string& path) {
  if (auto* frame = dynamic_cast<CTovFrame*>(GetParent())) frame->Core().SetLastDir(path, 3);
}

void CTovTextChild::OnLoadText(wxCommandEvent&) {
  wxFileDialog d(this, "Load a text (macro) file", from_bytes(TextDir()), "",
                 "Halvarind macro file (*.hvm)|*.hvm|Halvarind macro list file (*.hvl)|*.hvl|Text file "
                 "(*.txt)|*.txt|Ascii file (*.*)|*.*|All files (*)|*",
                 wxFD_OPEN);
  if (d.ShowModal() != wxID_OK) return;
  const std::string path = d.GetPath().utf8_string();
  // Remembered before loading, so the next selector opens there even if this file cannot be read.
  RememberTextDir(path);
  editor_->Clear();
  LoadText(path);
}

void CTovTextChild::OnSaveText(wxCommandEvent&) {
  const std::string& current = editor_->FileName();
  // A text that has a file is offered its own directory and name; a new one starts in the
  // remembered directory.
  const std::string dir = current.empty() ? TextDir() : directory_of(current);
  wxFileDialog d(this, "Save a text (macro) file", from_bytes(dir), from_bytes(name_of(current)),
                 "Halvarind macro file (*.hvm)|*.hvm|Text file (*.txt)|*.txt|Ascii file (*.*)|*.*|All files (*)|*",
                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (d.ShowModal() != wxID_OK) return;
  const std::string path = d.GetPath().utf8_string();
  RememberTextDir(path);
  SaveText(path);
}

void CTovTextChild::OnCompileMacro(wxCommandEvent&) {
  auto* frame = dynamic_cast<CTovFrame*>(GetParent());
  if (!frame || !frame->Core().Macros()) return;
  // This window is the active one only while the compile call runs.
  SetActive(this);
  frame->Core().CompileEditor(editor_);
  SetActive(nullptr);
}

void CTovTextChild::OnAbout(wxCommandEvent&) {
  // The full name matters: plain kAbout is this window's own command, while the parent is sent the
  // frame's.
  wxCommandEvent about(wxEVT_MENU, CTovFrame::kAbout);
  if (GetParent()) GetParent()->GetEventHandler()->ProcessEvent(about);
}
