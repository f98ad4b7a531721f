// The signal chooser: the modal dialog in which the user selects the input
// signals of a function. Every change in its list is mirrored at once in the
// signal bar's selection, so the bar's selection order follows the order of
// the user's clicks. A range selection (shift-click, dragging) that changes
// several entries at once toggles each changed entry, in list order.
#pragma once

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <vector>

class CTovSignalBar;

class CTovSigDialog : public wxDialog {
 public:
  enum : int { kId = 231, kOk = 5100, kCancel = 5101, kList = 1000, kInfo = 900 };

  CTovSigDialog(wxWindow* parent, CTovSignalBar* bar, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size);

  wxListBox* List() const { return list_; }
  wxStaticText* Info() const { return info_; }
  wxTextCtrl* CountText() const { return count_text_; }
  int SelectedCount() const { return selected_count_; }
  // Brings the bar's selection in step with the list (the list's selection event).
  void SyncSelection();

 private:
  void OnSelect(wxCommandEvent& event);
  // Rewrites the lines (their selection marks change) and remembers the states.
  void ReadBar();
  void ShowCount();

  CTovSignalBar* bar_;
  wxListBox* list_;
  wxStaticText* info_;
  wxTextCtrl* count_text_;
  std::vector<int32_t> remembered_;
  int selected_count_ = 0;
  bool ready_ = false;
};
