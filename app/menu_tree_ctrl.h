// The menu editor's trees: CTovTreeCtrl is a toolkit tree control that is
// also a CTovMenuTree, so the model's fills, the menu-structure file and the
// copying of items work on it as on any menu tree. CTovTreeCtrlMenu is the
// menu being edited, CTovTreeCtrlFunc the functions it is made from, and
// CTovSplittTree holds both side by side with the editor's commands.
#pragma once

#include <wx/dnd.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <string>

#include "catalog/menu_tree.h"

class CTovFuncMenu;
class CTovSplittTree;

class CTovTreeCtrl : public wxTreeCtrl {
 public:
  CTovTreeCtrl(wxWindow* parent, wxWindowID id, const wxString& name);
  ~CTovTreeCtrl() override;

  // The control as a menu tree (its remembered root included).
  CTovMenuTree& Tree();
  const CTovMenuTree& Tree() const;
  CTovMenuTree::Id Selected() const;
  void SelectId(CTovMenuTree::Id item);

 protected:
  void OnBeginDrag(wxTreeEvent& event);

 private:
  class Adapter;
  std::unique_ptr<Adapter> tree_;
};

// Which kind of tree the selection last changed in: 1 a function tree, 2 a
// menu tree (shared by all menu editors). The commands on the menu tree act
// only while it is 2.
int& ActiveMenuTree();

class CTovTreeCtrlMenu : public CTovTreeCtrl {
 public:
  static constexpr int kWindowId = 3005;
  CTovTreeCtrlMenu(wxWindow* parent, wxWindowID id = kWindowId);

  // The Delete key: the selected item with its children, never the root.
  void DeleteSelected();

 private:
  void OnKeyDown(wxTreeEvent& event);
  void OnSelChanged(wxTreeEvent& event);
};

class CTovTreeCtrlFunc : public CTovTreeCtrl {
 public:
  static constexpr int kWindowId = 3006;
  CTovTreeCtrlFunc(wxWindow* parent, wxWindowID id = kWindowId);

 private:
  void OnSelChanged(wxTreeEvent& event);
};

// The item of a tree whose identifier a begin-drag handler writes after
// "ID:"; null when no item of the tree has it.
CTovMenuTree::Id FindTreeItem(const CTovMenuTree& tree, long number);

// Accepts the "ID:<item>" texts dragged from a function tree (texts of at
// least 4 characters that begin with "ID:") and hands them to a menu
// editor's splitter or to another handler (x, y in the target's client
// coordinates).
class DnDTextItem : public wxTextDropTarget {
 public:
  using Handler = std::function<void(wxCoord x, wxCoord y, const wxString& text)>;
  explicit DnDTextItem(CTovSplittTree* tree);
  explicit DnDTextItem(Handler handler) : handler_(std::move(handler)) {}
  bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

 private:
  Handler handler_;
};

class CTovSplittTree : public wxSplitterWindow {
 public:
  CTovSplittTree(wxWindow* parent, wxWindowID id, CTovFuncMenu* catalog);

  CTovTreeCtrlMenu* MenuTree() const { return menu_; }
  CTovTreeCtrlFunc* FunctionTree() const { return functions_; }

  // Copies a function-tree item with its subtree into the menu tree: after
  // target, or as its first child when target is expanded. The new item.
  CTovMenuTree::Id DropItem(CTovMenuTree::Id source, CTovMenuTree::Id target);
  // A dropped "ID:<item>" text at (x, y) of the menu tree: the function
  // tree's item goes next to (or into) the menu-tree item there.
  bool OnDropId(wxCoord x, wxCoord y, const wxString& text);

  // --- the menu editor's commands ---
  void ClearMenu();            // only the root "Menu" is left
  void CreateStandardMenu();   // the default structure
  void Copy();                 // remembers the function tree's selected item
  bool Paste();                // the remembered item next to the menu tree's selection
  void DeleteItem();           // the menu tree's selected item (not the root)
  bool CreateSubmenu(const wxString& label);  // after the selection, with a separator in it
  bool AddSeparator();         // after the menu tree's selection
  bool Install();              // the model from the menu tree
  bool SaveMenu(const std::string& path);
  bool LoadMenu(const std::string& path);

 private:
  // The menu tree's selection, when it can take an item next to it.
  CTovMenuTree::Id InsertTarget() const;

  CTovFuncMenu* catalog_;
  CTovTreeCtrlMenu* menu_;
  CTovTreeCtrlFunc* functions_;
  CTovMenuTree::Id copied_ = nullptr;
};
