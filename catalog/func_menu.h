// CTovFuncMenu: the model of the function menus, the layer of the catalogue
// between the function store and the runner. The model holds menus (one list
// in the order they were added; submenus are menus of the same list, shown by
// an entry that names their menu ID) and per menu its entries: catalogue
// functions, macro functions, separators and submenus. The main frame builds
// the function menus of its menu bar from it (BuildMenuBar) and asks it which
// function a menu command starts (GetFunctionOfCommand).
//
// The model knows nothing of windows: BuildMenuBar describes the menus as
// plain data (CTovBuiltMenu) that the application turns into toolkit menus,
// and the menu editor's trees are reached through CTovMenuTree
// (catalog/menu_tree.h). What the model needs of the macro manager and of
// the declaration texts comes through CTovMenuServices.
//
// Main thread only; no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/func_store.h"

class CTovMenuTree;

// Item IDs of menu entries besides function IDs.
inline constexpr int32_t kMenuSeparator = -20000;
inline constexpr int32_t kUnresolvedMacro = 0x40000;  // a macro entry named by text only
inline constexpr int kFirstMenuCommand = 6000;
inline constexpr int kLastMenuCommand = 9000;  // the frame routes 6000..9000 to the menus
inline constexpr int kCommandsPerMenu = 100;
inline constexpr int kMaxTopLevelMenus = 10;

// What the menus need of the macro manager, the home directory and the
// declaration texts. The application implements it; without it macro entries
// stay unresolved and declarations are empty.
class CTovMenuServices {
 public:
  virtual ~CTovMenuServices() = default;
  // ID of the exported macro function of that name, or -1.
  virtual int32_t FindExportedMacro(const std::string& name) = 0;
  // ID of a stored macro function of that name, exported or not, or -1.
  virtual int32_t FindMacro(const std::string& name) = 0;
  // The name of the loaded macro function with this ID; false when none.
  virtual bool MacroName(int32_t id, std::string* name) = 0;
  // Name and file of a macro function that is listed but not loaded.
  virtual bool UnloadedMacro(int32_t id, std::string* name, std::string* file) = 0;
  // The file name of the macro program that defines the function (empty when unknown).
  virtual std::string MacroFile(int32_t id) = 0;
  // Loads and compiles a macro file (the include count reset first).
  virtual void LoadMacroFile(const std::string& path) = 0;
  // The exported macro functions (ID and name) for the editor's function tree.
  virtual std::vector<std::pair<int32_t, std::string>> ExportedMacros() = 0;
  // The home directory (empty when unset).
  virtual std::string MacroHomeDir() = 0;
  // The listing form of a catalogue function's declaration in the store's
  // current DeclarationStyle; empty when the function has no signature.
  virtual std::string Declaration(int32_t id) = 0;
};

struct CTovMenuItem {
  std::unique_ptr<std::string> Text;  // "name,file" of a macro entry added by name
  int32_t ItemId = 0;
  int32_t CommandId = 0;  // the command of the last menu-bar build, 0 before
};

struct CTovMenuNode {
  std::string Label;
  int16_t MenuId = 0;
  std::vector<CTovMenuItem> Items;
};

// One built menu: the entries in order, submenus nested.
struct CTovBuiltMenu {
  struct Entry {
    enum Kind { kItem, kSeparator, kSubmenu } kind = kItem;
    int command = 0;
    std::string label;
    std::string help;
    bool enabled = true;
    std::unique_ptr<CTovBuiltMenu> submenu;
  };
  std::vector<Entry> entries;
};

struct CTovBuiltMenuBarMenu {
  std::string label;
  CTovBuiltMenu menu;
};

class CTovFuncMenu : public CTovFuncStore {
 public:
  CTovFuncMenu() { InitMenus(); }
  ~CTovFuncMenu() { Clear(); }

  void SetMenuServices(CTovMenuServices* services) { menu_services_ = services; }
  CTovMenuServices* MenuServices() const { return menu_services_; }

  // --- the model ---
  void InitMenus();  // empties the model
  void Clear();      // deletes every menu, then InitMenus
  bool AddMenu(const char* label, int16_t menuId, bool topLevel);
  bool AddMenuItem(int32_t itemId, int16_t menuId = 0);
  bool AddMacroItem(const std::string& name, const std::string& file);
  CTovMenuNode* FindMenu(int16_t menuId);
  const CTovMenuNode* FindMenu(int16_t menuId) const;
  bool FunctionExists(int32_t id) const;
  // The item ID of the entry that received this command, or -1.
  int32_t GetFunctionOfCommand(int command) const;
  // Gives the first entry with oldId the new ID: newId, or -1 when none has oldId.
  int32_t ReplaceItemId(int32_t oldId, int32_t newId);

  const std::vector<int16_t>& TopLevelIds() const { return top_level_; }
  const std::vector<std::unique_ptr<CTovMenuNode>>& Menus() const { return menus_; }
  int16_t MenuCount() const { return static_cast<int16_t>(menus_.size()); }

  // --- the menu bar ---
  // One menu per top-level menu with entries, its commands numbered from
  // 6000 + 100 x (its index among the top-level menus). Entries record the
  // command they received.
  std::vector<CTovBuiltMenuBarMenu> BuildMenuBar();
  // Builds one chain of entries, advancing the command counter.
  CTovBuiltMenu BuildMenu(CTovMenuNode& menu, int* counter);
  // Commands the top-level menu uses: its entries counted with those of
  // every submenu it shows.
  int CountCommands(const CTovMenuNode& menu) const;

  // --- the default structure, the listings and the menu strings ---
  void SetDefaultMenus();
  void WriteFunctionList(std::string* text);
  void WriteMenuList(const CTovMenuNode& menu, std::string* text);
  void WriteMacroOnlyList(std::string* text);
  void WriteMenuStrings(std::string* text);
  void WriteMenuStringsMenu(const CTovMenuNode& menu, std::string* text);
  std::string WriteMenuStringsItem(const CTovFuncRecord* rec) const;

  // --- the menu editor's trees (catalog/menu_tree.h) ---
  // form < 0: only a root "Menu"; 0: root "Menu" with the model's
  // top-level menus; 1: root "Functions" with them. Returns the root.
  void* FillMenuTree(CTovMenuTree& tree, int form);
  void FillMenuTreeNode(const CTovMenuNode& menu, CTovMenuTree& tree, void* parent);
  // The default structure under a root "Functions" (the model unchanged)
  // and, unless withoutGroups, the groups of the functions no menu shows.
  void* FillFunctionTree(CTovMenuTree& tree, bool withoutGroups);
  void FillFunctionGroups(CTovMenuTree& tree);
  // "Install": replaces the model by the tree's structure (the default
  // structure for a tree of fewer than 10 items). False, with the model
  // unchanged and the text reported, when a top-level menu of the tree would
  // need more than 100 commands.
  bool RebuildFromTree(const CTovMenuTree& tree);

 private:
  struct SavedModel {
    std::vector<int16_t> top_level;
    std::vector<std::unique_ptr<CTovMenuNode>> menus;
    CTovMenuNode* current = nullptr;
  };
  // Puts the user's model aside and fills the default structure; Restore
  // deletes it and puts the user's model back.
  SavedModel UseDefaultMenus();
  void RestoreMenus(SavedModel saved);
  bool ResolveMacroEntry(CTovMenuItem& item);
  // The name a macro entry that cannot be resolved is shown under; false when it has none.
  bool UnresolvedMacroName(const CTovMenuItem& item, std::string* name) const;
  int16_t RebuildFromTreeNode(const CTovMenuTree& tree, void* parent, int16_t nextMenuId, int16_t parentMenuId,
                              bool topLevel);

  std::vector<int16_t> top_level_;
  std::vector<std::unique_ptr<CTovMenuNode>> menus_;
  CTovMenuNode* current_ = nullptr;
  CTovMenuServices* menu_services_ = nullptr;
};
