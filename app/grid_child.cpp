/*
 * Hosts one table control and passes the window's edit operations on to it. Closing first offers,
 * once, to turn the table into a new signal through the frame's core.
 */
#include "app/grid_child.h"

#include "app/main_frame.h"
#include "app/signal_grid.h"
#include "dialogs/modal_hooks.h"
#include "signal/listed_signal.h"

CTovGridChild::CTovGridChild(CTovFrame* frame, const wxString& title)
    : CTovChild(frame, title, wxPoint(0, 0), wxSize(600, 400), wxDEFAULT_FRAME_STYLE, kGrid), frame_(frame) {
  grid_ = new CTovGrid(this, -1);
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
  // Set before the box opens, so that a Cancel or a failed attempt also uses up the one question.
  asked_ = true;
  // A cell being edited counts with its new text.
  if (grid_->IsCellEditControlEnabled()) grid_->SaveEditControlValue();
  if (!ask_ok_cancel(nullptr, "Create new signal", "Create")) return false;
  CTovSignal* signal = signal_from_table(grid_->Table());
  if (!signal) return false;
  CTovGuiCore& core = frame_->Core();
  // A negative result means the core did not take the signal over.
  if (core.AddSignal(signal, false) < 0) {
    delete signal;  // refused: still ours
    return false;
  }
  core.RefreshIconBar();
  return true;
}

bool CTovGridChild::QueryClose() {
  AskCreateSignal();
  return true;
}
