/*
 * Keeps the function menus as a flat list of nodes and turns them into nested plain data for the
 * menu bar. Menus are added first and entries then go to the current menu; submenus are linked by
 * negative ID and looked up in the same list. BuildMenuBar walks the top-level menus, resolves
 * macro entries on the way and records a command number in each usable entry. GetFunctionOfCommand
 * later searches those recorded numbers, so it finds nothing before a build.
 */
#include "catalog/func_menu.h"

#include <sys/stat.h>

#include <algorithm>

#include "numlib/bridge.h"

namespace {

// True only for a regular file, with symbolic links followed; a directory or a failed stat gives
// false.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// current_ points into a node owned by menus_, so it has to be reset together with the list.
void CTovFuncMenu::InitMenus() {
  menus_.clear();
  top_level_.clear();
  current_ = nullptr;
}

void CTovFuncMenu::Clear() { InitMenus(); }

// Appends a menu and makes it current. A duplicate ID is not refused, but FindMenu would keep
// returning the earlier menu.
bool CTovFuncMenu::AddMenu(const char* label, int16_t menuId, bool topLevel) {
  if (!label) {
    ReportError("(Add Menu) The menu string is zero.");
    return false;
  }
  auto node = std::make_unique<CTovMenuNode>();
  node->Label = label;
  node->MenuId = menuId;
  // Stays valid when menus_ grows, because the vector moves the owning pointers and not the nodes.
  current_ = node.get();
  menus_.push_back(std::move(node));
  // An 11th top-level menu stays in the list but never reaches the menu bar.
  if (topLevel && top_level_.size() < static_cast<size_t>(kMaxTopLevelMenus)) top_level_.push_back(menuId);
  return true;
}

// With menuId 0 the entry goes to the current menu; any other value selects that menu, which then
// stays current for later calls.
bool CTovFuncMenu::AddMenuItem(int32_t itemId, int16_t menuId) {
  if (!current_ && menuId == 0) {
    ReportError("(Add MenuItem) Can't find menu.");
    return false;
  }
  // The sign decides: IDs from 0 up are functions, negative ones are the separator or a submenu
  // that must already exist.
  const bool valid = itemId >= 0 ? FunctionExists(itemId)
                                 : itemId == kMenuSeparator || FindMenu(static_cast<int16_t>(itemId)) != nullptr;
  if (!valid) {
    ReportError("(Add MenuItem) Can't find submenu with this ID.");
    return false;
  }
  // Switching comes after the ID check, so a refused entry leaves the current menu as it was.
  if (menuId != 0) {
    CTovMenuNode* menu = FindMenu(menuId);
    if (!menu) return false;
    current_ = menu;
  }
  CTovMenuItem item;
  item.ItemId = itemId;
  current_->Items.push_back(std::move(item));
  return true;
}

// The name must not contain a comma, because the text is split again at the first one.
bool CTovFuncMenu::AddMacroItem(const std::string& name, const std::string& file) {
  if (!current_) {
    ReportError("(Add MenuItem) Can't find menu.");
    return false;
  }
  CTovMenuItem item;
  item.ItemId = kUnresolvedMacro;
  item.Text = std::make_unique<std::string>(name + "," + file);
  current_->Items.push_back(std::move(item));
  return true;
}

CTovMenuNode* CTovFuncMenu::FindMenu(int16_t menuId) {
  for (auto& m : menus_)
    if (m->MenuId == menuId) return m.get();
  return nullptr;
}

// The cast is harmless because the other overload only reads the list.
const CTovMenuNode* CTovFuncMenu::FindMenu(int16_t menuId) const {
  return const_cast<CTovFuncMenu*>(this)->FindMenu(menuId);
}

// IDs below kFirstMacroFunctionId are looked up in the store, higher ones through the menu
// services; without services no macro function exists.
bool CTovFuncMenu::FunctionExists(int32_t id) const {
  if (id < 0) return false;
  if (id < kFirstMacroFunctionId) return Find(id) != nullptr;
  std::string name;
  return menu_services_ && menu_services_->MacroName(id, &name);
}

int32_t CTovFuncMenu::GetFunctionOfCommand(int command) const {
  // Separators and submenu entries keep CommandId 0, so a search for 0 would return one of them.
  if (command == 0) return -1;
  for (const auto& m : menus_)
    for (const CTovMenuItem& item : m->Items)
      if (item.CommandId == command) return item.ItemId;
  return -1;
}

int32_t CTovFuncMenu::ReplaceItemId(int32_t oldId, int32_t newId) {
  for (auto& m : menus_)
    for (CTovMenuItem& item : m->Items)
      if (item.ItemId == oldId) {
        item.ItemId = newId;
        return newId;
      }
  return -1;
}

// ------------------------------------------------------------ menu bar

std::vector<CTovBuiltMenuBarMenu> CTovFuncMenu::BuildMenuBar() {
  std::vector<CTovBuiltMenuBarMenu> bar;
  for (size_t k = 0; k < top_level_.size(); ++k) {
    CTovMenuNode* menu = FindMenu(top_level_[k]);
    if (!menu || menu->Items.empty()) continue;
    // The base depends on the index k, so a skipped empty menu does not shift the others: k = 2
    // starts at 6200 whether or not menu 1 is shown.
    int counter = kFirstMenuCommand + kCommandsPerMenu * static_cast<int>(k);
    CTovBuiltMenuBarMenu built;
    built.label = menu->Label;
    built.menu = BuildMenu(*menu, &counter);
    bar.push_back(std::move(built));
  }
  return bar;
}

// Looks for an exported macro of that name, and only if there is none loads the file and looks
// again. Success overwrites ItemId, so later builds skip this step; failure leaves the entry
// unresolved and the next build tries again.
bool CTovFuncMenu::ResolveMacroEntry(CTovMenuItem& item) {
  if (!menu_services_ || !item.Text) return false;
  const std::string& text = *item.Text;
  const size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  const std::string name = text.substr(0, comma);
  const std::string file = text.substr(comma + 1);
  int32_t id = menu_services_->FindExportedMacro(name);
  if (id < 0) {
    const std::string path = menu_services_->MacroHomeDir() + "/macros/" + file;
    if (!FileExists(path)) return false;
    menu_services_->LoadMacroFile(path);
    id = menu_services_->FindExportedMacro(name);
  }
  if (id < 0) return false;
  item.ItemId = id;
  return true;
}

// Works through the entries in order and recurses into submenus with the same counter, so
// numbering continues across nesting levels.
CTovBuiltMenu CTovFuncMenu::BuildMenu(CTovMenuNode& menu, int* counter) {
  CTovBuiltMenu built;
  for (CTovMenuItem& item : menu.Items) {
    CTovBuiltMenu::Entry entry;
    if (item.ItemId == kMenuSeparator) {
      entry.kind = CTovBuiltMenu::Entry::kSeparator;
      built.entries.push_back(std::move(entry));
    } else if (item.ItemId < 0) {
      CTovMenuNode* sub = FindMenu(static_cast<int16_t>(item.ItemId));
      if (!sub) {
        ReportError("(Add MenuItem) Can't find menu.");
        return built;
      }
      if (!sub->Items.empty()) {
        entry.kind = CTovBuiltMenu::Entry::kSubmenu;
        entry.command = *counter;
        entry.label = sub->Label;
        // The nested menu starts at the number just given to the submenu entry. With the counter
        // at 6005 and three plain entries inside, these take 6005 to 6007, and the counter stands
        // at 6009 after the increment below.
        entry.submenu = std::make_unique<CTovBuiltMenu>(BuildMenu(*sub, counter));
        built.entries.push_back(std::move(entry));
      }
    } else if (item.ItemId < kFirstMacroFunctionId) {
      if (const CTovFuncRecord* rec = Find(item.ItemId)) {
        entry.command = *counter;
        entry.label = rec->MenuLabel.utf8_string();
        entry.help = rec->Description.utf8_string();
        item.CommandId = *counter;
        built.entries.push_back(std::move(entry));
      } else {
        ReportError("(Add Menu) Can't find function.");
      }
    } else {
      if (item.ItemId == kUnresolvedMacro) ResolveMacroEntry(item);
      std::string name, file;
      // ItemId is tested again because ResolveMacroEntry may just have replaced it.
      if (item.ItemId != kUnresolvedMacro && menu_services_ && menu_services_->MacroName(item.ItemId, &name)) {
        entry.command = *counter;
        entry.label = name + " (macro)";
        item.CommandId = *counter;
        built.entries.push_back(std::move(entry));
      } else {
        // The entry stays visible, disabled, so the user sees which macro
        // the menu misses; the note goes to the Error window only, never
        // into an error box at every start.
        msg_error_raw("Error : (Add Menu) Can't find macro.");
        if (UnresolvedMacroName(item, &name)) {
          entry.command = *counter;
          entry.label = name + " (macro)";
          entry.enabled = false;
          built.entries.push_back(std::move(entry));
        }
      }
    }
    // Entries that show no command, such as separators, use up a number too, which keeps the total
    // equal to CountCommands.
    ++*counter;
  }
  return built;
}

int CTovFuncMenu::CountCommands(const CTovMenuNode& menu) const {
  // A submenu shown in itself (directly or through others) would count for
  // ever; the walk stops at a menu already on the path.
  std::vector<const CTovMenuNode*> path;
  // The lambda receives itself as self, since a lambda cannot call itself by its own auto
  // variable.
  auto count = [&](const CTovMenuNode& m, auto&& self) -> int {
    if (std::find(path.begin(), path.end(), &m) != path.end()) return 0;
    path.push_back(&m);
    int n = 0;
    for (const CTovMenuItem& item : m.Items) {
      ++n;
      if (item.ItemId < 0 && item.ItemId != kMenuSeparator)
        if (const CTovMenuNode* sub = FindMenu(static_cast<int16_t>(item.ItemId))) n += self(*sub, self);
    }
    // Leaving the path again lets a submenu shown in two places count twice, just as BuildMenu
    // numbers it twice.
    path.pop_back();
    return n;
  };
  return count(menu, count);
}

// An entry still held as text yields the part before the comma; one with a real ID is looked up
// among the listed but unloaded macros.
bool CTovFuncMenu::UnresolvedMacroName(const CTovMenuItem& item, std::string* name) const {
  if (item.ItemId == kUnresolvedMacro) {
    if (!item.Text) return false;
    const size_t comma = item.Text->find(',');
    if (comma == std::string::npos || comma == 0) return false;
    *name = item.Text->substr(0, comma);
    return true;
  }
  std::string file;
  return menu_services_ && menu_services_->UnloadedMacro(item.ItemId, name, &file);
}

// ------------------------------------------------------------ default model aside

CTovFuncMenu::SavedModel CTovFuncMenu::UseDefaultMenus() {
  // Moving the vectors keeps the nodes at their addresses, so the saved current pointer remains
  // valid.
  SavedModel saved{std::move(top_level_), std::move(menus_), current_};
  InitMenus();
  SetDefaultMenus();
  return saved;
}

// Assigning menus_ destroys the default nodes, so pointers into them must not be used afterwards.
void CTovFuncMenu::RestoreMenus(SavedModel saved) {
  top_level_ = std::move(saved.top_level);
  menus_ = std::move(saved.menus);
  current_ = saved.current;
}
