// The dialogs that the generic functions Cut out, Edit comment and Option
// open, shown over the main frame. Installed by the interactive frame only;
// batch and silent runs keep the functions' defaults without a dialog.
#pragma once

#include "modules/generic_dialogs.h"

class wxWindow;
class CTovFuncStore;

class CTovFrameDialogs : public CTovGenericDialogs {
 public:
  CTovFrameDialogs(wxWindow* frame, CTovFuncStore& store) : frame_(frame), store_(store) {}
  int CutOut(const CTovSignal& signal, long* first, long* last) override;
  int EditComment(CTovSignal& signal) override;
  void GeneralOptions() override;

 private:
  wxWindow* frame_;
  CTovFuncStore& store_;
};
