// Copying items of the function tree into the menu tree: the source item and
// its subtree become a text in the menu-structure format (the data text in
// place of the kind, carriage returns ending the lines), which is then read
// into the target position.
#include "catalog/menu_tree.h"

namespace {

// Removes the text's first line and its carriage return; false when the
// text holds no carriage return at position 1 or later.
bool TakeLine(std::string* text, std::string* line) {
  const size_t cr = text->find('\r', 1);
  if (cr == std::string::npos) return false;
  *line = text->substr(0, cr);
  text->erase(0, cr + 1);
  return true;
}

bool IsMenuKind(const std::string& kind) { return kind == "Menu" || kind == "SubMenu"; }

}  // namespace

void CopyItemText(const CTovMenuTree& tree, CTovMenuTree::Id item, std::string* text) {
  *text += tree.GetText(item) + "," + tree.GetData(item) + "\r";
}

void CopySubtreeText(const CTovMenuTree& tree, CTovMenuTree::Id parent, std::string* text) {
  *text += "{Begin}\r";
  for (CTovMenuTree::Id child : tree.GetChildren(parent)) {
    CopyItemText(tree, child, text);
    if (tree.HasChildren(child)) CopySubtreeText(tree, child, text);
  }
  *text += "{End}\r";
}

CTovMenuTree::Id InsertFirstItem(CTovMenuTree& tree, std::string* text, CTovMenuTree::Id target) {
  std::string line;
  if (!TakeLine(text, &line) || line == "{End}") return nullptr;
  std::string label, kind;
  SplitMenuLine(line, &label, &kind);
  const int picture = IsMenuKind(kind) ? 0 : 1;
  CTovMenuTree::Id item = tree.IsExpanded(target)
                              ? tree.PrependItem(target, label, picture, kind)
                              : tree.InsertItemAfter(tree.GetParent(target), target, label, picture, kind);
  if (IsMenuKind(kind)) {
    std::string begin;
    TakeLine(text, &begin);
  }
  return item;
}

void InsertSubtree(CTovMenuTree& tree, std::string* text, CTovMenuTree::Id parent) {
  std::string line;
  while (text->size() >= 3 && TakeLine(text, &line)) {
    if (line == "{End}") return;
    std::string label, kind;
    SplitMenuLine(line, &label, &kind);
    if (IsMenuKind(kind)) {
      CTovMenuTree::Id item = tree.AppendItem(parent, label, 0, kind);
      std::string begin;
      TakeLine(text, &begin);
      InsertSubtree(tree, text, item);
    } else if (kind == "Sep") {
      tree.AppendItem(parent, kSeparatorText, 1, "Sep");
    } else {
      tree.AppendItem(parent, label, 1, kind);
    }
  }
}

CTovMenuTree::Id DropItem(const CTovMenuTree& from, CTovMenuTree::Id source, CTovMenuTree& to,
                          CTovMenuTree::Id target) {
  if (!source || !target || !to.GetParent(target) || target == to.Root) return nullptr;
  std::string text;
  CopyItemText(from, source, &text);
  if (from.HasChildren(source)) CopySubtreeText(from, source, &text);
  CTovMenuTree::Id item = InsertFirstItem(to, &text, target);
  if (item) InsertSubtree(to, &text, item);
  return item;
}
