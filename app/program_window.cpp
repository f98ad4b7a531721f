/*
 * Builds a splitter with a drawing canvas and a function tree, and turns text dropped on the
 * canvas into flow-chart shapes. FillTree puts data strings on the tree items, and ShowFunction
 * reads such a string back as a number whose value decides who makes the shape. The dropped text
 * names a tree item, not a function, so each drop is looked up in the tree first. The catalogue
 * and the macro manager are not owned but are used on later drops, so they must outlive the
 * window; the macro manager may be null.
 */
#include "app/program_window.h"

#include <wx/artprov.h>
#include <wx/toolbar.h>

#include "app/menu_tree_ctrl.h"
#include "app/shape_canvas.h"
#include "catalog/func_menu.h"
#include "macro/flow_call_shapes.h"
#include "macro/macro_manager.h"

wxIMPLEMENT_CLASS(CTovSplittProgram, wxSplitterWindow);

namespace {

constexpr int kFolderPicture = 0;
constexpr int kPagePicture = 1;
// Item data from 100 to 262143 means a catalogue function and -2 a statement kind; other non-zero
// numbers go to the macro manager.
constexpr long kStatementData = -2;
constexpr long kFirstCatalogId = 100;
constexpr long kLastCatalogId = 0x3FFFF;

void AppendItems(CTovMenuTree& tree, CTovMenuTree::Id parent, const std::vector<CTovMacroTreeItem>& items) {
  for (const CTovMacroTreeItem& item : items) {
    // The item is appended before the recursion because its children need its id as their parent.
    CTovMenuTree::Id id = tree.AppendItem(parent, item.Label, item.Image, item.Data);
    AppendItems(tree, id, item.Children);
  }
}

}  // namespace

CTovSplittProgram::CTovSplittProgram(wxWindow* parent, wxWindowID id, CTovFuncMenu* catalog,
                                     CTovMacroManager* macros)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_BORDER | wxCLIP_CHILDREN,
                       "splitter"),
      catalog_(catalog),
      macros_(macros) {
  tree_ = new CTovTreeCtrlFunc(this);
  canvas_ = new CTovShapeCanvas(this, kCanvasId, wxPoint(0, 0), wxSize(1200, 900),
                                wxSIMPLE_BORDER | wxHSCROLL | wxVSCROLL);
  // The size given is not a minimum: the splitter sizes its panes.
  canvas_->SetMinSize(wxDefaultSize);
  canvas_->SetDropTarget(new DnDTextItem([this](wxCoord x, wxCoord y, const wxString& text) {
    ShowFunction(x, y, text);
  }));
  canvas_->SetScrollbars(20, 20, 100, 100, 0, 0);
  FillTree();
  SetMinimumPaneSize(100);
  SplitVertically(canvas_, tree_, kSashPosition);
}

CTovSplittProgram::~CTovSplittProgram() = default;

void CTovSplittProgram::FillTree() {
  CTovMenuTree& tree = tree_->Tree();
  catalog_->FillFunctionTree(tree, false);
  if (macros_) AppendItems(tree, tree.Root, macros_->ProgramTreeItems());
  CTovMenuTree::Id folder = tree.AppendItem(tree.Root, "Operation", kFolderPicture, "Menu");
  // The kinds share the data "-2", so only the label tells them apart; ShowFunction passes that
  // label on.
  for (const CTovStatementKind& k : kStatementKinds)
    tree.AppendItem(folder, k.Text, kPagePicture, std::to_string(kStatementData));
  tree_->Expand(wxTreeItemId(tree.Root));
  tree_->Expand(wxTreeItemId(folder));
}

CTovShape* CTovSplittProgram::ShowFunction(wxCoord x, wxCoord y, const wxString& text) {
  long number = 0;
  // "ID:57" gives item 57, while "ID:", "ID:57x" and "ID:0" add nothing.
  if (!text.StartsWith("ID:") || !text.Mid(3).ToLong(&number) || number == 0) return nullptr;
  CTovMenuTree& tree = tree_->Tree();
  CTovMenuTree::Id item = FindTreeItem(tree, number);
  if (!item) return nullptr;
  long n = 0;
  // Folder data such as "Menu" is no number, so a dropped folder ends here.
  if (!wxString::FromUTF8(tree.GetData(item)).ToLong(&n) || n == 0) return nullptr;

  std::unique_ptr<CTovShape> shape;
  if (n >= kFirstCatalogId && n <= kLastCatalogId)
    shape = MakeCatalogCallShape(*catalog_, static_cast<int32_t>(n));
  else if (n == kStatementData)
    shape = MakeStatementShape(tree.GetText(item));
  else if (macros_)
    shape = macros_->MakeCallShape(static_cast<int32_t>(n));
  if (!shape) return nullptr;

  const wxPoint p = canvas_->CalcUnscrolledPosition(wxPoint(x, y));
  // A coordinate that is zero or negative leaves the shape's own starting value, for x and y
  // separately.
  if (p.x > 0) shape->Rect.x = p.x;
  if (p.y > 0) shape->Rect.y = p.y;
  // The pointer is taken before the move, which empties the unique_ptr and leaves the canvas as
  // owner.
  CTovShape* added = shape.get();
  canvas_->AddShape(std::move(shape));
  canvas_->Refresh();
  return added;
}

CTovProgramChild::CTovProgramChild(wxWindow* parent, CTovFuncMenu* catalog, CTovMacroManager* macros)
    : CTovChild(parent, "Programming window", wxDefaultPosition, wxSize(800, 500), wxDEFAULT_FRAME_STYLE,
                kProgramKind) {
  wxToolBar* tools = CreateToolBar();
  tools->AddTool(kClearTool, "Clear", wxArtProvider::GetBitmap(wxART_DELETE, wxART_TOOLBAR), "Remove all shapes");
  tools->Realize();
  view_ = new CTovSplittProgram(this, kViewId, catalog, macros);
  // The splitter takes its sash position only once it has its size.
  view_->SetSize(GetClientSize());
  view_->SetSashPosition(CTovSplittProgram::kSashPosition);
  Bind(wxEVT_TOOL, [this](wxCommandEvent&) { view_->Canvas()->RemoveAllShapes(); }, kClearTool);
}
