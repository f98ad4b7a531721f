// The programming window: a flow-chart canvas on the left and, on the
// right, a function tree with every catalogue function of the default
// menus, the groups of functions only macros use, the stored macro
// functions and a folder "Operation" of statement kinds. An "ID:<item>"
// text dropped on the canvas (dragged from the tree) puts a shape for that
// function or statement kind into the flow chart at the drop position.
#pragma once

#include <wx/splitter.h>

#include <string>

#include "app/child_window.h"

class CTovFuncMenu;
class CTovMacroManager;
class CTovShape;
class CTovShapeCanvas;
class CTovTreeCtrlFunc;

class CTovSplittProgram : public wxSplitterWindow {
 public:
  static constexpr int kCanvasId = 3008;
  static constexpr int kSashPosition = 500;

  CTovSplittProgram(wxWindow* parent, wxWindowID id, CTovFuncMenu* catalog, CTovMacroManager* macros);
  ~CTovSplittProgram() override;

  // A dropped text at (x, y) of the canvas window: the shape it added, or
  // null when the text names nothing that has a shape.
  CTovShape* ShowFunction(wxCoord x, wxCoord y, const wxString& text);

  CTovTreeCtrlFunc* FunctionTree() const { return tree_; }
  CTovShapeCanvas* Canvas() const { return canvas_; }

 private:
  void FillTree();

  CTovFuncMenu* catalog_;
  CTovMacroManager* macros_;
  CTovTreeCtrlFunc* tree_;
  CTovShapeCanvas* canvas_;
  wxDECLARE_CLASS(CTovSplittProgram);
};

// The child window titled "Programming window": a tool bar over the view.
class CTovProgramChild : public CTovChild {
 public:
  static constexpr int16_t kProgramKind = 6;  // beside the kinds of CTovChild
  static constexpr int kViewId = 3004;
  static constexpr int kClearTool = 3010;

  CTovProgramChild(wxWindow* parent, CTovFuncMenu* catalog, CTovMacroManager* macros);
  CTovSplittProgram* View() const { return view_; }

 private:
  CTovSplittProgram* view_;
};
