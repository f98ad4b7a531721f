// The editor control of text windows: a multi-line text control that keeps
// the file name of its text and shows the line and column of its insertion
// point in its frame's status bar ("L:%ld   C:%ld", both from 1). Every
// control is in one list so that the main frame's idle step can refresh
// their position display.
#pragma once

#include <wx/textctrl.h>

#include <string>
#include <vector>

class CTovEditText : public wxTextCtrl {
 public:
  CTovEditText(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos, const wxSize& size);
  ~CTovEditText() override;

  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& name) { file_name_ = name; }
  // Refreshes the position display; key_code predicts the caret's move by
  // an arrow key that the control has not handled yet (0: none).
  void UpdatePosition(int key_code = 0);
  static void UpdateAllPositions();
  static const std::vector<CTovEditText*>& All();

 private:
  void OnChar(wxKeyEvent& event);
  long last_position_ = -1;
  std::string file_name_;
};
