/*
 * Keeps a menu tree in memory, where a node owns its children and points back to its parent
 * without owning it. The Id handed to callers is the node's address, so it holds until that item
 * or one above it is deleted. The three ways to add a child all end in Insert, and a null Id gives
 * a neutral result instead of a crash.
 */
#include "catalog/menu_tree.h"

#include <algorithm>

struct CTovPlainMenuTree::Node {
  std::string text;
  int picture = 0;
  std::string data;
  bool expanded = false;
  Node* parent = nullptr;
  // Held by pointer so that a growing or shifting vector does not move the nodes and their Ids
  // stay valid.
  std::vector<std::unique_ptr<Node>> children;
};

CTovPlainMenuTree::CTovPlainMenuTree() = default;
// Defined here, where Node is complete, because destroying the unique_ptr needs the full type.
CTovPlainMenuTree::~CTovPlainMenuTree() = default;

// Replaces an existing root, which frees the old tree and its Ids. The Root member is left for the
// caller to set.
CTovPlainMenuTree::Id CTovPlainMenuTree::AddRoot(const std::string& text, int picture, const std::string& data) {
  root_ = std::make_unique<Node>();
  root_->text = text;
  root_->picture = picture;
  root_->data = data;
  return root_.get();
}

CTovPlainMenuTree::Node* CTovPlainMenuTree::Insert(Id parent, size_t position, const std::string& text, int picture,
                                                   const std::string& data) {
  if (!parent) return nullptr;
  Node* p = static_cast<Node*>(parent);
  auto node = std::make_unique<Node>();
  node->text = text;
  node->picture = picture;
  node->data = data;
  node->parent = p;
  // Taken before the move below, which leaves node empty.
  Node* raw = node.get();
  // A position past the end becomes an append.
  position = std::min(position, p->children.size());
  p->children.insert(p->children.begin() + static_cast<long>(position), std::move(node));
  return raw;
}

CTovPlainMenuTree::Id CTovPlainMenuTree::AppendItem(Id parent, const std::string& text, int picture,
                                                    const std::string& data) {
  return parent ? Insert(parent, static_cast<Node*>(parent)->children.size(), text, picture, data) : nullptr;
}

CTovPlainMenuTree::Id CTovPlainMenuTree::PrependItem(Id parent, const std::string& text, int picture,
                                                     const std::string& data) {
  return Insert(parent, 0, text, picture, data);
}

CTovPlainMenuTree::Id CTovPlainMenuTree::InsertItemAfter(Id parent, Id previous, const std::string& text,
                                                         int picture, const std::string& data) {
  if (!parent) return nullptr;
  Node* p = static_cast<Node*>(parent);
  // Stays at the end if previous is no direct child of parent. With children A, B, C and previous
  // A, position becomes 1 and the new item lands between A and B.
  size_t position = p->children.size();
  for (size_t i = 0; i < p->children.size(); ++i)
    if (p->children[i].get() == previous) position = i + 1;
  return Insert(parent, position, text, picture, data);
}

void CTovPlainMenuTree::DeleteAllItems() {
  root_.reset();
  // Cleared too, since it may point into the tree just freed.
  Root = nullptr;
}

void CTovPlainMenuTree::Delete(Id item) {
  Node* n = static_cast<Node*>(item);
  if (!n) return;
  // The root has no parent, so it must be handled before the parent is dereferenced below.
  if (n == root_.get()) {
    DeleteAllItems();
    return;
  }
  auto& siblings = n->parent->children;
  // Removing the owning pointer frees the whole subtree; n must not be dereferenced afterwards.
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; }),
                 siblings.end());
}

CTovPlainMenuTree::Id CTovPlainMenuTree::GetRootItem() const { return root_.get(); }

CTovPlainMenuTree::Id CTovPlainMenuTree::GetParent(Id item) const {
  return item ? static_cast<Node*>(item)->parent : nullptr;
}

std::vector<CTovPlainMenuTree::Id> CTovPlainMenuTree::GetChildren(Id item) const {
  std::vector<Id> ids;
  if (item)
    for (const auto& c : static_cast<Node*>(item)->children) ids.push_back(c.get());
  return ids;
}

std::string CTovPlainMenuTree::GetText(Id item) const { return item ? static_cast<Node*>(item)->text : ""; }
std::string CTovPlainMenuTree::GetData(Id item) const { return item ? static_cast<Node*>(item)->data : ""; }
int CTovPlainMenuTree::GetPicture(Id item) const { return item ? static_cast<Node*>(item)->picture : -1; }
bool CTovPlainMenuTree::IsExpanded(Id item) const { return item && static_cast<Node*>(item)->expanded; }

void CTovPlainMenuTree::SetExpanded(Id item, bool expanded) {
  if (item) static_cast<Node*>(item)->expanded = expanded;
}

size_t CTovPlainMenuTree::GetCount() const {
  // The lambda receives itself as an argument because it cannot name itself while its type is
  // being deduced. A root with two children, one of them with a child, counts 4.
  auto count = [](const Node* n, auto&& self) -> size_t {
    size_t c = 1;
    for (const auto& child : n->children) c += self(child.get(), self);
    return c;
  };
  return root_ ? count(root_.get(), count) : 0;
}
