/*
 * Keeps the line and column display of the editor controls current and marks erroneous lines.
 * Constructor and destructor keep the shared list equal to the living controls, which
 * UpdateAllPositions walks. Key presses, key releases and that walk all lead to UpdatePosition,
 * which returns early while the insertion point equals last_position_.
 */
#include "app/edit_text.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace {

std::vector<CTovEditText*>& editors() {
  static std::vector<CTovEditText*> list;
  return list;
}

}  // namespace

void PredictCaretMove(int keyCode, long* line, long* column) {
  switch (keyCode) {
    case WXK_LEFT:
      if (*column > 0) --*column;
      break;
    case WXK_UP:
      if (*line > 0) --*line;
      break;
    case WXK_RIGHT:
      ++*column;
      break;
    case WXK_DOWN:
      ++*line;
      break;
    default:
      break;
  }
}

CTovEditText::CTovEditText(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                           const wxSize& size)
    : wxTextCtrl(parent, id, text, pos, size, wxTE_MULTILINE | wxBORDER_SUNKEN, wxDefaultValidator, "text") {
  SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
  editors().push_back(this);
  Bind(wxEVT_CHAR, &CTovEditText::OnChar, this);
  Bind(wxEVT_KEY_UP, &CTovEditText::OnKeyUp, this);
}

CTovEditText::~CTovEditText() {
  auto& list = editors();
  // Without this, the next UpdateAllPositions would call into a destroyed control.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<CTovEditText*>& CTovEditText::All() { return editors(); }

void CTovEditText::UpdateAllPositions() {
  for (CTovEditText* e : editors()) e->UpdatePosition();
}

void CTovEditText::UpdatePosition(int key_code) {
  const long position = GetInsertionPoint();
  if (position == last_position_) return;
  long column = 0, line = 0;
  if (!PositionToXY(position, &column, &line)) return;
  // Set only after the conversion succeeded, so a failed one is tried again. It holds the place
  // before the predicted move; once the control has moved the caret, the next refresh sees a
  // difference and shows the real place.
  last_position_ = position;
  PredictCaretMove(key_code, &line, &column);
  position_text_ = wxString::Format("L:%ld   C:%ld", line + 1, column + 1);
  auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
  wxStatusBar* status = frame ? frame->GetStatusBar() : nullptr;
  if (status && status->GetFieldsCount() > 1) status->SetStatusText(position_text_, 1);
}

void CTovEditText::OnChar(wxKeyEvent& event) {
  UpdatePosition(event.GetKeyCode());
  // Skip passes the key on to the control, which would otherwise not insert the character.
  event.Skip();
}

void CTovEditText::OnKeyUp(wxKeyEvent& event) {
  UpdatePosition();
  event.Skip();
}

const wxColour& CTovEditText::ErrorLineColour() {
  static const wxColour colour(255, 200, 200);
  return colour;
}

void CTovEditText::MarkErrorLines(const std::vector<int>& lines) {
  wxTextAttr plain;
  plain.SetBackgroundColour(GetBackgroundColour());
  SetStyle(0, GetLastPosition(), plain);
  wxTextAttr marked;
  marked.SetBackgroundColour(ErrorLineColour());
  for (int line : lines) {
    const long start = XYToPosition(0, line);
    if (start < 0) continue;
    // The minimum of 1 gives an empty line a range to mark too.
    SetStyle(start, start + std::max(1, GetLineLength(line)), marked);
  }
  if (lines.empty()) return;
  const long first = XYToPosition(0, lines.front());
  if (first < 0) return;
  SetInsertionPoint(first);
  ShowPosition(first);
}
