/*
 * Runs each dialog modally over the frame and reduces its result to kDialogOk or kDialogCancel
 * where the caller needs one.
 */
#include "app/frame_dialogs.h"

#include "catalog/func_store.h"
#include "dialogs/comment_dialog.h"
#include "dialogs/cut_dialog.h"
#include "dialogs/dialog_common.h"
#include "dialogs/options_dialog.h"

// first and last are written only on OK, so after a cancel the caller's values stand.
int CTovFrameDialogs::CutOut(const CTovSignal& signal, long* first, long* last) {
  CTovCutDialog d(frame_, signal);
  if (d.ShowModal() != kDialogOk) return kDialogCancel;
  *first = d.First();
  *last = d.Last();
  return kDialogOk;
}

int CTovFrameDialogs::EditComment(CTovSignal& signal) {
  CTovEditCommentDialog d(frame_, signal);
  return d.ShowModal() == kDialogOk ? kDialogOk : kDialogCancel;
}

void CTovFrameDialogs::GeneralOptions() {
  CTovOptDialog d(frame_, store_);
  d.ShowModal();
}
