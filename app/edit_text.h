// CTovEditText: the macro editor control of text windows, a multi-line text
// control that keeps the file name of its text and shows the line and
// column of its insertion point in its frame's status bar ("L:%ld   C:%ld",
// both from 1, in field 1). Every control is in one list so that the main
// frame's idle step can refresh their position display.
//
// A key event is handled before the control moves the caret, so an arrow key
// applies the move it will make; since GTK may consume arrow keys before the
// character handler sees them, the display is also refreshed on key release
// and at every idle step.
#pragma once

#include <wx/textctrl.h>

#include <string>
#include <vector>

// The caret after an arrow key (WXK_LEFT, WXK_UP, WXK_RIGHT, WXK_DOWN) from
// line and column (both from 0); the left and up moves stop at 0, any other
// key changes nothing.
void PredictCaretMove(int keyCode, long* line, long* column);

class CTovEditText : public wxTextCtrl {
 public:
  CTovEditText(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos, const wxSize& size);
  ~CTovEditText() override;

  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& name) { file_name_ = name; }
  // Refreshes the position display when the insertion point moved since the
  // last refresh; key_code predicts the caret's move by an arrow key that
  // the control has not handled yet (0: none).
  void UpdatePosition(int key_code = 0);
  static void UpdateAllPositions();
  static const std::vector<CTovEditText*>& All();
  // The position text last written, e.g. "L:1   C:1".
  const wxString& PositionText() const { return position_text_; }

  // Marks the given lines (from 0) as erroneous and puts the caret at the
  // start of the first; an empty list removes the marks.
  void MarkErrorLines(const std::vector<int>& lines);
  static const wxColour& ErrorLineColour();

 private:
  void OnChar(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);

  long last_position_ = -1;
  wxString position_text_;
  std::string file_name_;
};
