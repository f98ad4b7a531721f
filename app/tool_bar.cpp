/*
 * Builds the main tool bar from one table and routes its clicks. OnTool hands a click to
 * OnLeftClick, which deals with the mouse modes and the split itself and sends other tools to the
 * parent as the menu command found in the table. PressTool takes the same path from code. The
 * split and mode tools work on area_, which may still be null.
 */
#include "app/tool_bar.h"

#include "app/split_area.h"
#include "app/tool_pictures.h"

namespace {

struct ToolDef {
  int id;
  const char* short_help;
  bool long_help;  // the long help repeats the short one
  bool toggle;
  bool separators_before;
  // The frame's menu command; 0: the tool acts on the bar itself. The tool
  // ids lie among the function menus' commands, so a tool never sends its own.
  int command;
};

// In their order on the bar.
const ToolDef kTools[] = {
    {6500, "New file", true, false, false, 101},
    {6501, "Load signal", true, false, false, 102},
    {6502, "Save signal", true, false, false, 104},
    {6503, "Preview", true, false, false, 108},
    {6504, "Print", true, false, false, 109},
    {6517, "Open window", true, false, false, 122},
    {6505, "Delete selected signals", true, false, true, 147},
    {6506, "Cut", false, false, true, 119},
    {6507, "Copy", false, false, false, 120},
    {6508, "Paste", false, false, false, 121},
    // The frame's message-window commands lie outside the function menus' 6000..9000.
    {6509, "Error window", false, true, true, 160},
    {6510, "Message window", false, true, false, 161},
    {6511, "Report window", false, true, false, 162},
    {6518, "Annotation mode", false, true, true, 0},
    {6519, "Positioning mode", false, true, false, 0},
    {6520, "Zooming mode", false, true, false, 0},
    {6513, "Split main window", false, true, true, 0},
    {6514, "Start macro", false, false, true, 133},
    {6515, "Delete macro", false, false, false, 135},
    {6516, "Help", false, false, true, 136},
};

// Modes are recognised elsewhere by a range test from kAnnotationMode to kZoomingMode, so these
// ids must stay consecutive.
constexpr int kModes[3] = {6518, 6519, 6520};

}  // namespace

CTovToolBar::CTovToolBar(wxWindow* frame, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxToolBar(frame, id, pos, size, wxTB_HORIZONTAL | wxTB_FLAT, "toolbar") {
  SetToolBitmapSize(wxSize(22, 22));
  AddTools();
  EnableModeTools(false);
  EnableModeTools(true);
  splitPosition = kFirstSplitPosition;
  // EnableModeTools has released all three modes, so one is pressed here to start with.
  ToggleTool(kZoomingMode, true);
  // One binding covers the whole id range; a tool with an id outside it would get no clicks.
  Bind(wxEVT_TOOL, &CTovToolBar::OnTool, this, kNewFile, kZoomingMode);
}

void CTovToolBar::AddTools() {
  for (const ToolDef& t : kTools) {
    if (t.separators_before) {
      AddSeparator();
      AddSeparator();
    }
    AddTool(t.id, t.short_help, tool_picture(t.id), wxNullBitmap, t.toggle ? wxITEM_CHECK : wxITEM_NORMAL,
            t.short_help, t.long_help ? t.short_help : "");
  }
  Realize();
}

int CTovToolBar::CommandOf(int id) {
  for (const ToolDef& t : kTools)
    if (t.id == id) return t.command;
  // An unknown id reads like a tool without a command, and OnLeftClick then sends nothing.
  return 0;
}

void CTovToolBar::EnableModeTools(bool enable) {
  for (int id : kModes) {
    EnableTool(id, enable);
    ToggleTool(id, false);
  }
}

void CTovToolBar::ReleaseTool(int id) {
  if (GetToolState(id)) ToggleTool(id, false);
}

void CTovToolBar::ReleaseOtherModes(int id) {
  if (id < kAnnotationMode || id > kZoomingMode) return;
  for (int other : kModes)
    if (other != id) ReleaseTool(other);
}

void CTovToolBar::ToggleSplit() {
  if (!area_) return;
  if (area_->IsSplit()) {
    // Read before unsplitting, while there is still a sash, so that the next split returns to it.
    splitPosition = area_->GetSashPosition();
    area_->Unsplit();
  } else {
    wxWindow* frame = GetParent();
    const int h = frame->GetClientSize().y;
    // The kept position may come from a taller frame. With h = 400 the limit is 300, so 350
    // becomes 200, the middle.
    if (splitPosition > h - 100) splitPosition = h / 2;
    area_->SplitAt(splitPosition);
  }
  wxWindow* frame = GetParent();
  // Neither branch changes the frame's size, so a size event is sent by hand to make it lay out
  // again.
  wxSizeEvent size(frame->GetSize(), frame->GetId());
  size.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(size);
}

bool CTovToolBar::OnLeftClick(int id, bool) {
  if (id >= kAnnotationMode && id <= kZoomingMode) {
    // The modes are separate check tools, not a radio group, so the others must be released here.
    ReleaseOtherModes(id);
    if (area_) area_->FirstPane()->SetMode(id);
    return true;
  }
  if (id == kSplit) {
    ToggleSplit();
    return true;
  }
  const int frame_command = CommandOf(id);
  if (frame_command == 0) return true;
  wxCommandEvent command(wxEVT_MENU, frame_command);
  command.SetEventObject(this);
  GetParent()->GetEventHandler()->ProcessEvent(command);
  return true;
}

void CTovToolBar::PressTool(int id) {
  OnLeftClick(id, true);
  // A click by hand changes a check tool's state by itself; a call from code has to set it.
  ToggleTool(id, true);
}

void CTovToolBar::OnTool(wxCommandEvent& event) { OnLeftClick(event.GetId(), event.IsChecked()); }
