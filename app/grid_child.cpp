#include "app/grid_child.h"

#include <wx/menu.h>

#include "app/main_frame.h"
#include "app/signal_grid.h"
#include "dialogs/modal_hooks.h"
#include "signal/listed_signal.h"

CTovGridChild::CTovGridChild(CTovFrame* frame, const wxString& title)
    : wxFrame(frame, wxID_ANY, title, wxPoint(0, 0), wxSize(600, 400), wxDEFAULT_FRAME_STYLE, "frame"),
      frame_(frame) {
  auto* file = new wxMenu;
  file->Append(kCloseWindow, "&Close window");
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  SetMenuBar(bar);
  CreateStatusBar(2);
  const int widths[2] = {-1, 200};
  SetStatusWidths(2, widths);
  grid_ = new CTovGrid(this, -1);
  Bind(wxEVT_CLOSE_WINDOW, &CTovGridChild::OnClose, this);
  Bind(wxEVT_MENU, &CTovGridChild::OnCommand, this, kCloseWindow);
}

void CTovGridChild::FillFromSignals(const CTovSignal* signal, int32_t kind) { grid_->Fill(signal, kind); }

int CTovGridChild::Cut() {
  grid_->CopySelected();
  grid_->DeleteSelected();
  return 0;
}

void CTovGridChild::Copy() { grid_->CopySelected(); }

void CTovGridChild::Paste() { grid_->Paste(); }

bool CTovGridChild::AskCreateSignal() {
  if (asked_) return false;
  asked_ = true;
  // A cell being edited counts with its new text.
  if (grid_->IsCellEditControlEnabled()) grid_->SaveEditControlValue();
  if (!ask_ok_cancel(nullptr, "Create new signal", "Create")) return false;
  CTovSignal* signal = signal_from_table(grid_->Table());
  if (!signal) return false;
  CTovGuiCore& core = frame_->Core();
  if (core.AddSignal(signal, false) < 0) {
    delete signal;  // refused: still ours
    return false;
  }
  core.RefreshIconBar();
  return true;
}

void CTovGridChild::OnClose(wxCloseEvent&) {
  AskCreateSignal();
  Destroy();
}

void CTovGridChild::OnCommand(wxCommandEvent&) { Close(true); }
