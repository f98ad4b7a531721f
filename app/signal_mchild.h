// CTovSignalMChild: the multiple-signals window (type 1). Every signal has
// its own area on a multiple-signal canvas; it takes any signals.
#pragma once

#include "app/sig_child.h"

class CTovSignalMChild : public CTovSigChild {
 public:
  CTovSignalMChild(wxWindow* parent, const wxString& title, CTovAppCore& core);
  // An even number of signals is laid out in two columns, else in one.
  void FitDefaultSize() override;
  static constexpr int kAreaHeight = 170;
};
