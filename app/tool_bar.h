// The main frame's tool bar: 20 picture buttons that run frequent frame
// commands, show or hide the three message windows, switch the mouse mode
// of the drawing area's first pane (a radio group the user can also release
// entirely) and split or unsplit the drawing area.
//
// Frame commands reach the frame as menu events: a tool with a menu command
// sends that command's id, the others their own tool id.
#pragma once

#include <wx/toolbar.h>

class CTovSplittWin;

class CTovToolBar : public wxToolBar {
 public:
  enum : int {
    kNewFile = 6500,
    kLoadSignal = 6501,
    kSaveSignal = 6502,
    kPreview = 6503,
    kPrint = 6504,
    kDeleteSelected = 6505,
    kCut = 6506,
    kCopy = 6507,
    kPaste = 6508,
    kErrorWindow = 6509,
    kMessageWindow = 6510,
    kReportWindow = 6511,
    kSplit = 6513,
    kStartMacro = 6514,
    kDeleteMacro = 6515,
    kHelp = 6516,
    kOpenWindow = 6517,
    kAnnotationMode = 6518,
    kPositioningMode = 6519,
    kZoomingMode = 6520,
  };
  static constexpr int kId = 3001;
  static constexpr int kFirstSplitPosition = 5000;

  CTovToolBar(wxWindow* frame, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // The drawing area the mode and split tools act on.
  void SetArea(CTovSplittWin* area) { area_ = area; }
  // Runs the tool's action as a click does; true.
  bool OnLeftClick(int id, bool pressed);
  // Runs the action and shows the tool pressed (the configuration reader).
  void PressTool(int id);
  void EnableModeTools(bool enable);
  void ReleaseOtherModes(int id);
  void ReleaseTool(int id);
  // The menu command a tool sends to the frame (its own id when none).
  static int CommandOf(int id);

  int splitPosition = kFirstSplitPosition;

 private:
  void AddTools();
  void ToggleSplit();
  void OnTool(wxCommandEvent& event);
  CTovSplittWin* area_ = nullptr;
};
