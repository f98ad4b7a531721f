// CTovSignalTChild: the tag window (type 3). The signals overlaid with a
// value strip at a movable cursor; it takes signals of one kind with equal
// shift and scale.
#pragma once

#include "app/sig_child.h"

class CTovSignalTChild : public CTovSigChild {
 public:
  CTovSignalTChild(wxWindow* parent, const wxString& title, CTovAppCore& core);
};
