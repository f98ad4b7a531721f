#include "app/edit_text.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cstdio>

namespace {

std::vector<CTovEditText*>& editors() {
  static std::vector<CTovEditText*> list;
  return list;
}

}  // namespace

CTovEditText::CTovEditText(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                           const wxSize& size)
    : wxTextCtrl(parent, id, text, pos, size, wxTE_MULTILINE | wxBORDER_SUNKEN, wxDefaultValidator, "text") {
  SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
  editors().push_back(this);
  Bind(wxEVT_CHAR, &CTovEditText::OnChar, this);
}

CTovEditText::~CTovEditText() {
  auto& list = editors();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<CTovEditText*>& CTovEditText::All() { return editors(); }

void CTovEditText::UpdatePosition(int key_code) {
  const long position = GetInsertionPoint();
  if (position == last_position_) return;
  long column = 0, line = 0;
  if (!PositionToXY(position, &column, &line)) return;
  last_position_ = position;
  switch (key_code) {
    case WXK_LEFT: if (column > 0) --column; break;
    case WXK_UP: if (line > 0) --line; break;
    case WXK_RIGHT: ++column; break;
    case WXK_DOWN: ++line; break;
    default: break;
  }
  auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
  if (!frame || !frame->GetStatusBar() || frame->GetStatusBar()->GetFieldsCount() < 2) return;
  char text[64];
  std::snprintf(text, sizeof text, "L:%ld   C:%ld", line + 1, column + 1);
  frame->SetStatusText(text, 1);
}

void CTovEditText::UpdateAllPositions() {
  for (CTovEditText* e : editors()) e->UpdatePosition();
}

void CTovEditText::OnChar(wxKeyEvent& event) {
  UpdatePosition(event.GetKeyCode());
  event.Skip();
}
