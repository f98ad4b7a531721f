// CTovCutDialog: "Cut out": the range of samples to keep, by index or by x
// value, with the signal shown above. Enter in one of the four fields derives
// its partner, applies the range rules (cut_range.h), shows the size and
// draws the chosen x window. OK takes the two index fields as they stand.
//
// Controls by name: "fromIndex" (id 100), "toIndex" (101), "fromValue"
// (102), "toValue" (103), "sizeLabel", "title", "preview", "ok", "cancel".
#pragma once

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>

#include "dialogs/cut_range.h"

class CTovSignal;
class CTovSignalPreview;

class CTovCutDialog : public wxDialog {
 public:
  enum : int { kFromIndex = 100, kToIndex = 101, kFromValue = 102, kToValue = 103 };

  CTovCutDialog(wxWindow* parent, const CTovSignal& signal);
  // The range after OK: the first and the last index kept.
  int32_t First() const { return range_.first; }
  int32_t Last() const { return range_.last; }
  // What Enter in the field with that id does.
  void EnterIn(int id);

 private:
  void OnOk(wxCommandEvent& event);
  void OnEnter(wxCommandEvent& event);
  wxTextCtrl* Field(int id) const { return fields_[id - kFromIndex]; }
  int32_t ReadIndex(int id, int32_t fallback) const;
  void ShowRange(const CTovCutRange& r);

  const CTovSignal& signal_;
  wxTextCtrl* fields_[4] = {nullptr, nullptr, nullptr, nullptr};
  wxStaticText* size_ = nullptr;
  CTovSignalPreview* preview_ = nullptr;
  CTovCutRange initial_;
  CTovCutRange range_;
};
