/*
 * Keeps a shared list of the open document windows and one pointer to the active window.
 * Construction enters a window in the list and destruction takes it out, so both hold live windows
 * only. Closing goes through QueryClose unless the application is shutting down or the event
 * cannot be vetoed. Print commands are passed to the parent frame as menu events after the window
 * has made itself the active one.
 */
#include "app/child_window.h"

#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>

#include "app/frame_print.h"
#include "signal/frame_services.h"
#include "signal/signal_bar.h"

namespace {

// A function-local static is built at its first use, so the list exists before any window enters
// itself.
std::vector<CTovChild*>& children() {
  static std::vector<CTovChild*> list;
  return list;
}

CTovChild* g_active = nullptr;
bool g_closing = false;

}  // namespace

CTovChild::CTovChild(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size, long style,
                     int16_t kind)
    : wxFrame(parent, wxID_ANY, title, pos, size, style, "frame"), kind_(kind) {
  children().push_back(this);
  // A virtual call in a constructor runs this class's CreateMenus, not an override. Signal and
  // text windows get no menu bar here.
  if (kind != kSignal && kind != kText) CreateMenus();
  CreateStatusBar(2, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  // -1 lets the first field take the remaining width; the second is fixed at 200 pixels.
  const int widths[2] = {-1, 200};
  SetStatusWidths(2, widths);
  Bind(wxEVT_ACTIVATE, &CTovChild::OnActivate, this);
  Bind(wxEVT_CLOSE_WINDOW, &CTovChild::OnCloseWindow, this);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(true); }, kCloseWindow);
  // Binds the id range 158 to 160, which includes kPrintPreview, so these three ids must stay
  // consecutive.
  Bind(wxEVT_MENU, &CTovChild::OnPrintCommand, this, kPageSetup, kPrint);
}

CTovChild::~CTovChild() {
  auto& list = children();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (g_active == this) g_active = nullptr;
}

void CTovChild::CreateMenus() {
  auto* file = new wxMenu;
  file->Append(kCloseWindow, "&Close window");
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  SetMenuBar(bar);
}

void CTovChild::AppendPrintItems(wxMenu* file) {
  file->Append(kPageSetup, "Page set&up");
  file->Append(kPrintPreview, "Print pre&view");
  file->Append(kPrint, "&Print");
  file->AppendSeparator();
  file->Append(kCloseWindow, "&Close window");
}

wxMenu* CTovChild::NewEditMenu() {
  auto* edit = new wxMenu;
  edit->Append(kCut, "Cu&t");
  edit->Append(kCopy, "&Copy");
  edit->Append(kPaste, "&Paste");
  return edit;
}

void CTovChild::DrawOnDC(wxDC&) {}

const std::vector<CTovChild*>& CTovChild::Windows() { return children(); }
CTovChild* CTovChild::Active() { return g_active; }
void CTovChild::SetActive(CTovChild* child) { g_active = child; }
void CTovChild::SetApplicationClosing(bool closing) { g_closing = closing; }
bool CTovChild::ApplicationClosing() { return g_closing; }

void CTovChild::OnCloseWindow(wxCloseEvent& event) {
  // QueryClose stands first in the test, so it is asked even when its answer cannot stop the
  // close.
  if (!QueryClose() && !g_closing && event.CanVeto()) {
    event.Veto();
    return;
  }
  Destroy();
}

void CTovChild::OnActivate(wxActivateEvent& event) {
  // Only signal windows mark the signals they show.
  if (kind_ != kSignal)
    if (CTovSignalBar* bar = signal_bar()) bar->ClearMarks();
  frame_services().RefreshIconBar();
  // Skipping lets wxFrame do its own activation handling as well.
  event.Skip();
}

void CTovChild::OnPrintCommand(wxCommandEvent& event) {
  // The main frame prints; a preview or print of this window makes it the
  // window printed.
  wxWindow* frame = GetParent();
  if (!frame) return;
  if (event.GetId() == kPageSetup) {
    wxCommandEvent setup(wxEVT_MENU, kPageSetupCommand);
    frame->GetEventHandler()->ProcessEvent(setup);
    return;
  }
  // Must come before the print event, which is processed at once and carries only the command, not
  // the window.
  SetActive(this);
  wxCommandEvent print(wxEVT_MENU, kPrintFromChild);
  print.SetInt(event.GetId() == kPrintPreview ? kPrintPreviewCommand : kPrintCommand);
  frame->GetEventHandler()->ProcessEvent(print);
}
