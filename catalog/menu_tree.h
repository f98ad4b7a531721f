// CTovMenuTree: a tree of menu items as the menu editor shows it, without
// the toolkit. Every item has a text, a picture (0 folder, 1 page, 2 macro
// folder) and a data text that says what it is: "Root", "Menu", "SubMenu",
// "Sep" or a function ID in decimal. The menu editor's tree controls
// implement it over the toolkit's tree; CTovPlainMenuTree keeps the items in
// memory (the hidden tree that saves the menus at exit, tests).
//
// The operations on trees that need nothing of the toolkit live here too:
// the menu-structure file (".hvt") and copying items from the function tree
// into the menu tree.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CTovFuncMenu;

inline constexpr const char* kSeparatorText = "------------------------";  // 24 '-'

class CTovMenuTree {
 public:
  using Id = void*;  // null: no item

  virtual ~CTovMenuTree() = default;

  virtual Id AddRoot(const std::string& text, int picture, const std::string& data) = 0;
  virtual Id AppendItem(Id parent, const std::string& text, int picture, const std::string& data) = 0;
  // A new first child of parent, or a new sibling right after previous.
  virtual Id PrependItem(Id parent, const std::string& text, int picture, const std::string& data) = 0;
  virtual Id InsertItemAfter(Id parent, Id previous, const std::string& text, int picture,
                             const std::string& data) = 0;
  virtual void DeleteAllItems() = 0;
  virtual void Delete(Id item) = 0;  // with its children

  virtual Id GetRootItem() const = 0;
  virtual Id GetParent(Id item) const = 0;
  virtual std::vector<Id> GetChildren(Id item) const = 0;
  virtual std::string GetText(Id item) const = 0;
  virtual std::string GetData(Id item) const = 0;
  virtual int GetPicture(Id item) const = 0;
  virtual bool IsExpanded(Id item) const = 0;
  virtual size_t GetCount() const = 0;  // every item, the root included

  bool HasChildren(Id item) const { return !GetChildren(item).empty(); }

  // The root the last fill or read returned (null until then).
  Id Root = nullptr;
};

// The tree kept in memory.
class CTovPlainMenuTree : public CTovMenuTree {
 public:
  CTovPlainMenuTree();
  ~CTovPlainMenuTree() override;

  Id AddRoot(const std::string& text, int picture, const std::string& data) override;
  Id AppendItem(Id parent, const std::string& text, int picture, const std::string& data) override;
  Id PrependItem(Id parent, const std::string& text, int picture, const std::string& data) override;
  Id InsertItemAfter(Id parent, Id previous, const std::string& text, int picture,
                     const std::string& data) override;
  void DeleteAllItems() override;
  void Delete(Id item) override;
  Id GetRootItem() const override;
  Id GetParent(Id item) const override;
  std::vector<Id> GetChildren(Id item) const override;
  std::string GetText(Id item) const override;
  std::string GetData(Id item) const override;
  int GetPicture(Id item) const override;
  bool IsExpanded(Id item) const override;
  size_t GetCount() const override;
  void SetExpanded(Id item, bool expanded);

 private:
  struct Node;
  Node* Insert(Id parent, size_t position, const std::string& text, int picture, const std::string& data);
  std::unique_ptr<Node> root_;
};

// --- the menu-structure file ---

// Writes the tree's items below its remembered root. False, with the
// message box "Error by save menu." (or its Error-window text where no box
// may be shown), when the file cannot be written; an existing file is then
// kept as it was.
// mode: the permissions of a new file (less the umask).
bool SaveMenuStructure(const CTovMenuTree& tree, const CTovFuncMenu& catalog, const std::string& path,
                       unsigned mode = 0664);
// Replaces the tree's items with the file's. False, with the reason in the
// Error window, when the file cannot be opened or is no menu-structure file
// (the tree unchanged); lines naming unknown functions are reported and left
// out, and a line longer than 199 characters ends the reading (reported with
// its number).
bool LoadMenuStructure(CTovMenuTree& tree, CTovFuncMenu& catalog, const std::string& path);
// The same on streams (name: the file's name in the texts).
void WriteMenuStructure(std::ostream& out, const CTovMenuTree& tree, const CTovFuncMenu& catalog);
bool ReadMenuStructure(std::istream& in, CTovMenuTree& tree, CTovFuncMenu& catalog, const std::string& name);
// Splits a line at its first ',' into label and kind (a ',' at position 0
// or none: all label, empty kind).
void SplitMenuLine(const std::string& line, std::string* label, std::string* kind);
// The function ID a "Func" or "Macro" line names (-1 when none); label may
// become the function's menu label.
long ResolveMenuEntry(CTovFuncMenu& catalog, std::string* label, const std::string& kind);

// --- copying into the menu tree ---

// The item's line: text, ',', data text and a carriage return.
void CopyItemText(const CTovMenuTree& tree, CTovMenuTree::Id item, std::string* text);
// "{Begin}\r", the children's lines with their own blocks, "{End}\r".
void CopySubtreeText(const CTovMenuTree& tree, CTovMenuTree::Id parent, std::string* text);
// Inserts the text's first item into target (expanded: as its first child)
// or after it; the new item, or null. The line is removed from text.
CTovMenuTree::Id InsertFirstItem(CTovMenuTree& tree, std::string* text, CTovMenuTree::Id target);
// Appends the items of the text's remaining block below parent, recursive.
void InsertSubtree(CTovMenuTree& tree, std::string* text, CTovMenuTree::Id parent);
// Copies source (an item of `from`) with its subtree next to or into target
// (an item of the menu tree `to` other than its root). The new item, or null
// when nothing was inserted.
CTovMenuTree::Id DropItem(const CTovMenuTree& from, CTovMenuTree::Id source, CTovMenuTree& to,
                          CTovMenuTree::Id target);
