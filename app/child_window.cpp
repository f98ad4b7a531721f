#include "app/child_window.h"

#include <wx/cmndata.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/statusbr.h>

#include <algorithm>

#include "signal/frame_services.h"
#include "signal/signal_bar.h"

namespace {

std::vector<CTovChild*>& children() {
  static std::vector<CTovChild*> list;
  return list;
}

CTovChild* g_active = nullptr;
bool g_closing = false;

// The page settings every window prints with.
wxPrintData& print_data() {
  static wxPrintData data;
  return data;
}

}  // namespace

CTovChild::CTovChild(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size, long style,
                     int16_t kind)
    : wxFrame(parent, wxID_ANY, title, pos, size, style, "frame"), kind_(kind) {
  children().push_back(this);
  if (kind != kSignal && kind != kText) CreateMenus();
  CreateStatusBar(2, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  const int widths[2] = {-1, 200};
  SetStatusWidths(2, widths);
  Bind(wxEVT_ACTIVATE, &CTovChild::OnActivate, this);
  Bind(wxEVT_CLOSE_WINDOW, &CTovChild::OnCloseWindow, this);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(true); }, kCloseWindow);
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
  file->Append(kPrintPreview, "Print &preview");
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
  event.Skip();
}

void CTovChild::OnPrintCommand(wxCommandEvent& event) {
  if (event.GetId() == kPageSetup) {
    wxPageSetupDialogData setup(print_data());
    wxPageSetupDialog dialog(this, &setup);
    if (dialog.ShowModal() == wxID_OK) print_data() = dialog.GetPageSetupData().GetPrintData();
    return;
  }
  SetActive(this);
  wxPrintDialogData data(print_data());
  if (event.GetId() == kPrintPreview) {
    auto* preview = new wxPrintPreview(new CTovChildPrintout(this), new CTovChildPrintout(this), &data);
    if (!preview->IsOk()) {
      delete preview;
      frame_services().WriteError("There was a problem previewing.\nPerhaps your current printer is not set correctly?", 0);
      return;
    }
    auto* frame = new wxPreviewFrame(preview, this, "Halvarind print preview", wxPoint(100, 100), wxSize(600, 650));
    frame->Initialize();
    frame->Show();
    return;
  }
  wxPrinter printer(&data);
  CTovChildPrintout printout(this);
  if (printer.Print(this, &printout, true)) {
    print_data() = printer.GetPrintDialogData().GetPrintData();
  } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
    // A cancelled print dialog is no error.
    frame_services().WriteError("There was a problem printing.\nPerhaps your current printer is not set correctly?", 0);
  }
}

CTovChildPrintout::CTovChildPrintout(CTovChild* child) : wxPrintout(child->GetTitle()), child_(child) {}

void CTovChildPrintout::GetPageInfo(int* min_page, int* max_page, int* from, int* to) {
  *min_page = *max_page = *from = *to = 1;
}

bool CTovChildPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || page != 1) return false;
  // Screen pixels map to the page at the printer's resolution.
  int ppi_x = 0, ppi_y = 0;
  GetPPIPrinter(&ppi_x, &ppi_y);
  if (IsPreview() || ppi_x > 0) MapScreenSizeToPage();
  child_->DrawOnDC(*dc);
  return true;
}
