// The menu model and the menu editor's trees: filling a tree from the model
// or from the default structure, and rebuilding the model from an edited
// tree ("Install").
#include <cstdlib>
#include <string>

#include "catalog/func_menu.h"
#include "catalog/menu_tree.h"
#include "signal/user_questions.h"

namespace {

constexpr size_t kFewItems = 10;  // a tree below this size is hardly a menu structure

bool IsDecimal(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A macro entry known only by its name and file (its macro is not loaded)
// keeps both in its tree item: the text is the name and the data the kind
// of the menu-structure file's line, "Macro (file)", so the entry survives
// an Install and is written to a menu file as it was read.
constexpr const char* kMacroKind = "Macro";

std::string MacroData(const std::string& file) {
  return file.empty() ? kMacroKind : std::string(kMacroKind) + " (" + file + ")";
}

// The file of a "Macro (file)" data text; false when data names no macro entry.
bool MacroFileOf(const std::string& data, std::string* file) {
  if (data.rfind(kMacroKind, 0) != 0) return false;
  file->clear();
  const size_t open = data.find('('), close = data.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open)
    *file = data.substr(open + 1, close - open - 1);
  return true;
}

}  // namespace

void* CTovFuncMenu::FillMenuTree(CTovMenuTree& tree, int form) {
  void* root = tree.AddRoot(form == 1 ? "Functions" : "Menu", 0, "Root");
  tree.Root = root;
  if (form < 0) return root;
  for (int16_t id : top_level_) {
    const CTovMenuNode* menu = FindMenu(id);
    if (!menu) continue;
    void* item = tree.AppendItem(root, menu->Label, 0, "Menu");
    FillMenuTreeNode(*menu, tree, item);
  }
  return root;
}

void CTovFuncMenu::FillMenuTreeNode(const CTovMenuNode& menu, CTovMenuTree& tree, void* parent) {
  for (const CTovMenuItem& item : menu.Items) {
    if (item.ItemId == kMenuSeparator) {
      tree.AppendItem(parent, kSeparatorText, 1, "Sep");
    } else if (item.ItemId < 0) {
      const CTovMenuNode* sub = FindMenu(static_cast<int16_t>(item.ItemId));
      if (!sub) return;
      if (sub->Items.empty()) continue;
      void* node = tree.AppendItem(parent, sub->Label, 0, "SubMenu");
      FillMenuTreeNode(*sub, tree, node);
    } else if (item.ItemId < kFirstMacroFunctionId) {
      if (const CTovFuncRecord* rec = Find(item.ItemId))
        tree.AppendItem(parent, rec->MenuLabel.utf8_string(), 1, std::to_string(item.ItemId));
    } else if (item.ItemId == kUnresolvedMacro) {
      const std::string text = item.Text ? *item.Text : std::string();
      const size_t comma = text.find(',');
      if (comma == std::string::npos || comma == 0) continue;
      const std::string name = text.substr(0, comma);
      const int32_t id = menu_services_ ? menu_services_->FindExportedMacro(name) : -1;
      tree.AppendItem(parent, name, 2, id >= 0 ? std::to_string(id) : MacroData(text.substr(comma + 1)));
    } else if (menu_services_) {
      std::string name, file;
      if (menu_services_->MacroName(item.ItemId, &name) || menu_services_->UnloadedMacro(item.ItemId, &name, &file))
        tree.AppendItem(parent, name, 2, std::to_string(item.ItemId));
    }
  }
}

void* CTovFuncMenu::FillFunctionTree(CTovMenuTree& tree, bool withoutGroups) {
  SavedModel saved = UseDefaultMenus();
  void* root = FillMenuTree(tree, 1);
  RestoreMenus(std::move(saved));
  if (!withoutGroups) FillFunctionGroups(tree);
  return root;
}

void CTovFuncMenu::FillFunctionGroups(CTovMenuTree& tree) {
  void* group = tree.AppendItem(tree.Root, "Function to use only from macros", 0, "SubMenu");
  void* io = tree.AppendItem(group, "Input and output functions", 0, "SubMenu");
  void* rest = tree.AppendItem(group, "Rest functions", 0, "SubMenu");
  auto add = [&](void* parent, int32_t id) {
    if (Find(id)) tree.AppendItem(parent, GetName(id).utf8_string(), 1, std::to_string(id));
  };
  for (int32_t id = 120000; id <= 120009; ++id) add(io, id);
  for (int32_t id = 120010; id <= 120021; ++id) add(rest, id);
  for (int32_t id : {1200, 1201, 1016, 4200}) add(rest, id);
}

bool CTovFuncMenu::RebuildFromTree(const CTovMenuTree& tree) {
  SavedModel saved{std::move(top_level_), std::move(menus_), current_};
  InitMenus();
  if (!tree.Root) {
    SetDefaultMenus();
    return true;
  }
  // A tree this small is most likely a mistake, but the user may mean it:
  // ask instead of putting the default menus in its place.
  if (tree.GetCount() < kFewItems &&
      !ask_ok_cancel("Install menu",
                     "The menu tree holds only " + std::to_string(tree.GetCount()) +
                         " items.\nInstall it as it is?",
                     "A menu tree of fewer than 10 items was installed as it is.")) {
    RestoreMenus(std::move(saved));
    return false;
  }
  RebuildFromTreeNode(tree, tree.Root, -100, 0, true);
  for (int16_t id : top_level_) {
    const CTovMenuNode* menu = FindMenu(id);
    if (!menu || CountCommands(*menu) <= kCommandsPerMenu) continue;
    ReportError("The menu (%s) holds more than 100 entries with its submenus; the menus were not installed.",
                menu->Label.c_str());
    RestoreMenus(std::move(saved));
    return false;
  }
  return true;
}

int16_t CTovFuncMenu::RebuildFromTreeNode(const CTovMenuTree& tree, void* parent, int16_t nextMenuId,
                                          int16_t parentMenuId, bool topLevel) {
  for (void* child : tree.GetChildren(parent)) {
    const std::string data = tree.GetData(child);
    if (tree.HasChildren(child)) {
      const int16_t id = --nextMenuId;
      const std::string label = tree.GetText(child);
      if (topLevel) {
        AddMenu(label.c_str(), id, true);
      } else {
        AddMenu(label.c_str(), id, false);
        AddMenuItem(id, parentMenuId);
      }
      nextMenuId = RebuildFromTreeNode(tree, child, nextMenuId, id, false);
    } else if (data == "Sep") {
      AddMenuItem(kMenuSeparator, parentMenuId);
    } else if (IsDecimal(data)) {
      AddMenuItem(static_cast<int32_t>(std::strtol(data.c_str(), nullptr, 10)), parentMenuId);
    } else if (std::string file; MacroFileOf(data, &file) && !tree.GetText(child).empty()) {
      if (CTovMenuNode* menu = FindMenu(parentMenuId)) {
        current_ = menu;
        AddMacroItem(tree.GetText(child), file);
      }
    }
  }
  return nextMenuId;
}
