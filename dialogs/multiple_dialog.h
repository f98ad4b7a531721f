// CTovMultipleDialog: choose several entries of a list ("Load signals",
// "Load macros", "Delete macros"). The caller reads Selections() after OK.
//
// Controls by name: "list" (multiple selection), "ok", "cancel".
#pragma once

#include <wx/dialog.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

class CTovMultipleDialog : public wxDialog {
 public:
  // All entries start selected when preselect is set.
  CTovMultipleDialog(wxWindow* parent, const wxString& title, const std::vector<std::string>& entries,
                     bool preselect);
  // The selected indices in ascending order.
  std::vector<int> Selections() const;
  wxListBox* List() const { return list_; }

 private:
  wxListBox* list_ = nullptr;
};
