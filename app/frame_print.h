// The main frame's print commands and the page settings they share: File >
// "Page set&up", "Print pre&view" and "&Print". A child window's print
// commands reach the same handlers marked as coming from a child, so that
// the child stays the window printed; the frame's own commands print the
// drawing area.
#pragma once

#include <wx/cmndata.h>

// The command ids. A child window sends its preview or print command with
// the id kPrintFromChild and the frame's command (108 or 109) as the
// event's integer.
enum : int { kPageSetupCommand = 107, kPrintPreviewCommand = 108, kPrintCommand = 109, kPrintFromChild = 999 };

// The print data (landscape) and the page set-up data (margins of 50 mm on
// every side, enabled) of one main frame.
struct CTovPrintSettings {
  CTovPrintSettings();
  wxPrintData print;
  wxPageSetupDialogData page_setup;
};
