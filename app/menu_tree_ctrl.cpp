/*
 * Shows a menu and the functions it can be built from as two trees, and turns drags, keys and
 * commands into edits of the menu. An adapter gives both controls the CTovMenuTree interface, with
 * the toolkit's item pointers as ids, so the catalog's fills work straight on the controls. A drag
 * carries the item's id as text, and the drop side looks that id up in the function tree before
 * copying. Both trees record selection changes in ActiveMenuTree(), which the delete and insert
 * commands read. Edits stay in the tree until Install() passes it to the catalog.
 */
#include "app/menu_tree_ctrl.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include <cstdlib>

#include "catalog/func_menu.h"

namespace {

constexpr int kPictureSize = 16;

// Holds an item's data string inside the control. The control owns the object and deletes it with
// the item, so each insertion allocates a new one.
class CTovTreeItemData : public wxTreeItemData {
 public:
  explicit CTovTreeItemData(std::string data) : Data(std::move(data)) {}
  std::string Data;
};

wxTreeItemId ToWx(CTovMenuTree::Id id) { return wxTreeItemId(id); }

// The tree's three pictures: 0 a closed yellow folder, 1 a white page, 2
// the folder again (macro functions filled from the model).
wxBitmap FolderPicture() {
  wxBitmap bmp(kPictureSize, kPictureSize);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(wxPen(wxColour(128, 96, 0)));
  dc.SetBrush(wxBrush(wxColour(240, 200, 60)));
  dc.DrawRectangle(1, 3, 7, 3);    // the tab
  dc.DrawRectangle(1, 5, 14, 9);   // the body
  // The bitmap must leave the device context before a mask is made from it. White then becomes
  // transparent, leaving the folder's brown and yellow.
  dc.SelectObject(wxNullBitmap);
  bmp.SetMask(new wxMask(bmp, *wxWHITE));
  return bmp;
}

wxBitmap PagePicture() {
  wxBitmap bmp(kPictureSize, kPictureSize);
  wxMemoryDC dc(bmp);
  // The page itself is white, so the background and the mask use black here; masking white would
  // cut the page out.
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  dc.SetPen(wxPen(wxColour(96, 96, 96)));
  dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
  dc.DrawRectangle(3, 1, 10, 14);
  dc.DrawLine(5, 5, 11, 5);
  dc.DrawLine(5, 8, 11, 8);
  dc.DrawLine(5, 11, 11, 11);
  dc.SelectObject(wxNullBitmap);
  bmp.SetMask(new wxMask(bmp, *wxBLACK));
  return bmp;
}

}  // namespace

// ------------------------------------------------------------ the adapter

class CTovTreeCtrl::Adapter : public CTovMenuTree {
 public:
  explicit Adapter(wxTreeCtrl& ctrl) : c_(ctrl) {}

  Id AddRoot(const std::string& text, int picture, const std::string& data) override {
    // The picture is given twice, as the normal and the selected image, so selecting an item
    // leaves its picture unchanged.
    return c_.AddRoot(wxString::FromUTF8(text), picture, picture, new CTovTreeItemData(data)).GetID();
  }
  Id AppendItem(Id parent, const std::string& text, int picture, const std::string& data) override {
    // A null parent yields a null id instead of reaching the control, so a failed insertion can be
    // passed on as the parent of the next one.
    if (!parent) return nullptr;
    return c_.AppendItem(ToWx(parent), wxString::FromUTF8(text), picture, picture, new CTovTreeItemData(data))
        .GetID();
  }
  Id PrependItem(Id parent, const std::string& text, int picture, const std::string& data) override {
    if (!parent) return nullptr;
    return c_.PrependItem(ToWx(parent), wxString::FromUTF8(text), picture, picture, new CTovTreeItemData(data))
        .GetID();
  }
  Id InsertItemAfter(Id parent, Id previous, const std::string& text, int picture,
                     const std::string& data) override {
    if (!parent) return nullptr;
    return c_.InsertItem(ToWx(parent), ToWx(previous), wxString::FromUTF8(text), picture, picture,
                         new CTovTreeItemData(data))
        .GetID();
  }
  void DeleteAllItems() override {
    c_.DeleteAllItems();
    Root = nullptr;
  }
  // Takes the whole subtree with it. Root is a plain pointer, so it is cleared when its item goes;
  // otherwise later comparisons with Root would use a dead id.
  void Delete(Id item) override {
    if (!item) return;
    if (item == Root) Root = nullptr;
    c_.Delete(ToWx(item));
  }
  Id GetRootItem() const override { return c_.GetRootItem().GetID(); }
  Id GetParent(Id item) const override { return item ? c_.GetItemParent(ToWx(item)).GetID() : nullptr; }
  // Collects the direct children in display order before returning. The caller can then add or
  // delete items while going through the list, which would upset the control's cookie-based
  // iteration.
  std::vector<Id> GetChildren(Id item) const override {
    std::vector<Id> ids;
    if (!item) return ids;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = c_.GetFirstChild(ToWx(item), cookie); c.IsOk(); c = c_.GetNextChild(ToWx(item), cookie))
      ids.push_back(c.GetID());
    return ids;
  }
  std::string GetText(Id item) const override {
    return item ? c_.GetItemText(ToWx(item)).utf8_string() : std::string();
  }
  std::string GetData(Id item) const override {
    if (!item) return {};
    const auto* d = dynamic_cast<CTovTreeItemData*>(c_.GetItemData(ToWx(item)));
    return d ? d->Data : std::string();
  }
  int GetPicture(Id item) const override { return item ? c_.GetItemImage(ToWx(item)) : -1; }
  bool IsExpanded(Id item) const override { return item && c_.IsExpanded(ToWx(item)); }
  size_t GetCount() const override { return c_.GetCount(); }

 private:
  wxTreeCtrl& c_;
};

// ------------------------------------------------------------ CTovTreeCtrl

CTovTreeCtrl::CTovTreeCtrl(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT,
                 wxDefaultValidator, name),
      tree_(std::make_unique<Adapter>(*this)) {
  // The order of the Add calls fixes the picture numbers passed with each item. AssignImageList
  // gives the list to the control, which deletes it.
  auto* images = new wxImageList(kPictureSize, kPictureSize, true);
  images->Add(FolderPicture());
  images->Add(PagePicture());
  images->Add(FolderPicture());
  AssignImageList(images);
}

// Defined here because Adapter is complete only in this file, and unique_ptr needs the complete
// type to delete it.
CTovTreeCtrl::~CTovTreeCtrl() = default;

CTovMenuTree& CTovTreeCtrl::Tree() { return *tree_; }
const CTovMenuTree& CTovTreeCtrl::Tree() const { return *tree_; }

CTovMenuTree::Id CTovTreeCtrl::Selected() const {
  const wxTreeItemId item = GetSelection();
  return item.IsOk() ? item.GetID() : nullptr;
}

void CTovTreeCtrl::SelectId(CTovMenuTree::Id item) {
  if (item) SelectItem(ToWx(item));
}

// Writes the item's pointer value as decimal text. The event is not allowed, so the control starts
// no drag of its own; DoDragDrop runs the whole drag and returns when it ends, which lets data and
// source be locals.
void CTovTreeCtrl::OnBeginDrag(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk() || item.GetID() == tree_->Root) return;
  wxTextDataObject data(wxString::Format("ID:%ld", static_cast<long>(reinterpret_cast<intptr_t>(item.GetID()))));
  wxDropSource source(data, this);
  source.DoDragDrop(wxDrag_CopyOnly);
}

int& ActiveMenuTree() {
  // Starts at 0, so the commands that test for 2 do nothing until something has been selected in a
  // menu tree.
  static int active = 0;
  return active;
}

// ------------------------------------------------------------ the two trees

CTovTreeCtrlMenu::CTovTreeCtrlMenu(wxWindow* parent, wxWindowID id) : CTovTreeCtrl(parent, id, "menutree") {
  Bind(wxEVT_TREE_KEY_DOWN, &CTovTreeCtrlMenu::OnKeyDown, this);
  Bind(wxEVT_TREE_SEL_CHANGED, &CTovTreeCtrlMenu::OnSelChanged, this);
}

void CTovTreeCtrlMenu::DeleteSelected() {
  CTovMenuTree::Id item = Selected();
  if (!item || item == Tree().Root) return;
  Tree().Delete(item);
}

void CTovTreeCtrlMenu::OnKeyDown(wxTreeEvent& event) {
  if (event.GetKeyCode() == WXK_DELETE)
    DeleteSelected();
  else
    event.Skip();
}

void CTovTreeCtrlMenu::OnSelChanged(wxTreeEvent& event) {
  ActiveMenuTree() = 2;
  event.Skip();
}

CTovTreeCtrlFunc::CTovTreeCtrlFunc(wxWindow* parent, wxWindowID id) : CTovTreeCtrl(parent, id, "functiontree") {
  Bind(wxEVT_TREE_SEL_CHANGED, &CTovTreeCtrlFunc::OnSelChanged, this);
  Bind(wxEVT_TREE_BEGIN_DRAG, &CTovTreeCtrlFunc::OnBeginDrag, this);
}

void CTovTreeCtrlFunc::OnSelChanged(wxTreeEvent& event) {
  ActiveMenuTree() = 1;
  event.Skip();
}

DnDTextItem::DnDTextItem(CTovSplittTree* tree)
    : handler_([tree](wxCoord x, wxCoord y, const wxString& text) { tree->OnDropId(x, y, text); }) {}

bool DnDTextItem::OnDropText(wxCoord x, wxCoord y, const wxString& text) {
  // Four characters are the prefix and at least one more. Other texts are ignored but still
  // reported as accepted, as is a drop the handler turns down.
  if (text.length() < 4 || !text.StartsWith("ID:")) return true;
  handler_(x, y, text);
  return true;
}

// Walks the tree with an explicit stack and compares ids as numbers. The number is never turned
// into a pointer, so a stale or foreign value just fails to match. An empty tree gives a null
// root, which is skipped, and the result is null.
CTovMenuTree::Id FindTreeItem(const CTovMenuTree& tree, long number) {
  std::vector<CTovMenuTree::Id> pending{tree.GetRootItem()};
  while (!pending.empty()) {
    CTovMenuTree::Id item = pending.back();
    pending.pop_back();
    if (!item) continue;
    if (reinterpret_cast<intptr_t>(item) == number) return item;
    for (CTovMenuTree::Id c : tree.GetChildren(item)) pending.push_back(c);
  }
  return nullptr;
}

// ------------------------------------------------------------ the splitter

CTovSplittTree::CTovSplittTree(wxWindow* parent, wxWindowID id, CTovFuncMenu* catalog)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_BORDER | wxCLIP_CHILDREN,
                       "splitter"),
      catalog_(catalog) {
  menu_ = new CTovTreeCtrlMenu(this);
  functions_ = new CTovTreeCtrlFunc(this);
  menu_->SetDropTarget(new DnDTextItem(this));
  catalog_->FillMenuTree(menu_->Tree(), 0);
  CTovMenuTree& f = functions_->Tree();
  catalog_->FillFunctionTree(f, true);
  if (CTovMenuServices* macros = catalog_->MenuServices()) {
    const auto exported = macros->ExportedMacros();
    // The group is added only when there are macros to put in it. A macro with id 12 becomes an
    // item with picture 2 and data "12".
    if (!exported.empty()) {
      CTovMenuTree::Id group = f.AppendItem(f.Root, "Macro export function", 0, "SubMenu");
      for (const auto& [macroId, name] : exported) f.AppendItem(group, name, 2, std::to_string(macroId));
    }
  }
  menu_->Expand(wxTreeItemId(menu_->Tree().Root));
  functions_->Expand(wxTreeItemId(f.Root));
  // A minimum above zero keeps the user from dragging the sash to the edge and so closing one of
  // the panes.
  SetMinimumPaneSize(50);
  SplitVertically(menu_, functions_, 200);
}

CTovMenuTree::Id CTovSplittTree::DropItem(CTovMenuTree::Id source, CTovMenuTree::Id target) {
  // The leading :: is needed: the member of the same name would otherwise hide the four-argument
  // function.
  return ::DropItem(functions_->Tree(), source, menu_->Tree(), target);
}

bool CTovSplittTree::OnDropId(wxCoord x, wxCoord y, const wxString& text) {
  long number = 0;
  // Everything after "ID:" must be a number: "ID:4711" gives 4711, while "ID:12x" and "ID:0" are
  // refused.
  if (!text.Mid(3).ToLong(&number) || number == 0) return false;
  // The number names an item of the function tree; a text dropped from
  // elsewhere may name anything, so only an item found in the tree is taken.
  CTovMenuTree& f = functions_->Tree();
  CTovMenuTree::Id source = FindTreeItem(f, number);
  if (!source || source == f.Root) return false;
  int flags = 0;
  const wxTreeItemId target = menu_->HitTest(wxPoint(x, y), flags);
  // A drop on the empty area hits no item and changes nothing.
  if (!target.IsOk()) return false;
  return DropItem(source, target.GetID()) != nullptr;
}

void CTovSplittTree::ClearMenu() {
  menu_->Tree().DeleteAllItems();
  catalog_->FillMenuTree(menu_->Tree(), -1);
}

void CTovSplittTree::CreateStandardMenu() {
  menu_->Tree().DeleteAllItems();
  catalog_->FillFunctionTree(menu_->Tree(), true);
  menu_->Expand(wxTreeItemId(menu_->Tree().Root));
}

// Remembers the id, not a copy of the item, so the item must still exist in the function tree when
// Paste() runs.
void CTovSplittTree::Copy() {
  CTovMenuTree::Id item = functions_->Selected();
  if (item && item != functions_->Tree().Root) copied_ = item;
}

// ActiveMenuTree() is not tested here: choosing the function to copy sets it to 1, and a test for
// 2 would block a paste onto a target that was already selected in the menu tree.
bool CTovSplittTree::Paste() {
  if (!copied_) return false;
  return DropItem(copied_, menu_->Selected()) != nullptr;
}

void CTovSplittTree::DeleteItem() {
  if (ActiveMenuTree() != 2) return;
  menu_->DeleteSelected();
}

CTovMenuTree::Id CTovSplittTree::InsertTarget() const {
  if (ActiveMenuTree() != 2) return nullptr;
  return menu_->Selected();
}

bool CTovSplittTree::CreateSubmenu(const wxString& label) {
  CTovMenuTree::Id target = InsertTarget();
  if (!target || label.empty()) return false;
  CTovMenuTree& t = menu_->Tree();
  // The root can have no sibling, so it takes the new item as a child, as an expanded target does,
  // in last place. For a collapsed or childless target the item follows it under the same parent.
  CTovMenuTree::Id item = target == t.Root || t.IsExpanded(target)
                              ? t.AppendItem(target, label.utf8_string(), 0, "SubMenu")
                              : t.InsertItemAfter(t.GetParent(target), target, label.utf8_string(), 0, "SubMenu");
  if (!item) return false;
  // An item without children has no button to open it. With the separator inside, the submenu can
  // be expanded, and later insertions on it then go into it.
  t.AppendItem(item, kSeparatorText, 1, "Sep");
  return true;
}

bool CTovSplittTree::AddSeparator() {
  CTovMenuTree::Id target = InsertTarget();
  if (!target) return false;
  CTovMenuTree& t = menu_->Tree();
  // Same placement as in CreateSubmenu: last child of the root or of an expanded target, otherwise
  // the next sibling.
  CTovMenuTree::Id item = target == t.Root || t.IsExpanded(target)
                              ? t.AppendItem(target, kSeparatorText, 1, "Sep")
                              : t.InsertItemAfter(t.GetParent(target), target, kSeparatorText, 1, "Sep");
  return item != nullptr;
}

bool CTovSplittTree::Install() { return catalog_->RebuildFromTree(menu_->Tree()); }

bool CTovSplittTree::SaveMenu(const std::string& path) { return SaveMenuStructure(menu_->Tree(), *catalog_, path); }

bool CTovSplittTree::LoadMenu(const std::string& path) {
  const bool ok = LoadMenuStructure(menu_->Tree(), *catalog_, path);
  // Loading replaces the items, so the root is opened again to show the top level.
  if (ok) menu_->Expand(wxTreeItemId(menu_->Tree().Root));
  return ok;
}
