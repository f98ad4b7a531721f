// CTovGridChild: the edit-signal window. A table of a signal's values (the
// signal grid control) that the user edits by hand, or an empty table of a
// kind to type a new signal in. The signal it was filled from never
// changes: when the window closes, the user is asked "Create new signal",
// and on OK the table becomes a new signal in the signal bar.
//
// The question belongs to closing, never to destruction: the frame asks it
// for every open edit-signal window before it saves the session at exit, so
// a signal made then is part of the saved set.
#pragma once

#include "app/child_window.h"

#include <cstdint>

class CTovFrame;
class CTovGrid;
class CTovSignal;

class CTovGridChild : public CTovChild {
 public:

  CTovGridChild(CTovFrame* frame, const wxString& title);

  // Sizes, labels and fills the table from the signal, or as a new table of
  // the kind without one (or for a signal of a kind the table cannot show).
  void FillFromSignals(const CTovSignal* signal, int32_t kind);
  CTovGrid* Grid() const { return grid_; }

  // The window's edit operations on the table's selection.
  int Cut() override;
  void Copy() override;
  void Paste() override;
  // Closing asks the question first; the window may always go.
  bool QueryClose() override;

  // Asks "Create new signal" (once in the window's life); on OK the table's
  // signal goes to the signal bar. True when a signal was added.
  bool AskCreateSignal();

 private:

  CTovFrame* frame_;
  CTovGrid* grid_;
  bool asked_ = false;
};
