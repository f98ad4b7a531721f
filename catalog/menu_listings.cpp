// The two texts that describe the catalogue in the order of the default
// function menus, whatever menus the user installed: the function listing of
// the help command and the menu strings text of the command-line option -x.
#include "catalog/func_menu.h"

namespace {

// The functions no menu shows, in the listing's order.
constexpr int32_t kInputOutputFirst = 120000, kInputOutputLast = 120009;
constexpr int32_t kMacroOnlyFirst = 120010, kMacroOnlyLast = 120021;
constexpr int32_t kMacroOnlyRest[] = {1200, 1201, 1016, 4200};

}  // namespace

// Appends to text, so what the caller already put there stays. The default menus are in place just
// for the loop. The macro-only list goes by function IDs and not by menus, so it can follow the
// restore.
void CTovFuncMenu::WriteFunctionList(std::string* text) {
  SavedModel saved = UseDefaultMenus();
  for (int16_t id : top_level_) {
    const CTovMenuNode* menu = FindMenu(id);
    if (!menu) continue;
    *text += "\n" + menu->Label + "\n";
    WriteMenuList(*menu, text);
  }
  RestoreMenus(std::move(saved));
  WriteMacroOnlyList(text);
}

// Submenus are flattened: their functions are written by recursion at the point where the submenu
// stands, without its label.
void CTovFuncMenu::WriteMenuList(const CTovMenuNode& menu, std::string* text) {
  for (const CTovMenuItem& item : menu.Items) {
    if (item.ItemId == kMenuSeparator) continue;
    if (item.ItemId < 0) {
      const CTovMenuNode* sub = FindMenu(static_cast<int16_t>(item.ItemId));
      if (!sub) return;
      WriteMenuList(*sub, text);
      continue;
    }
    // Functions with macro IDs are left out, and without menu services the listing holds headings
    // alone.
    if (item.ItemId < kFirstMacroFunctionId && Find(item.ItemId) && menu_services_)
      *text += menu_services_->Declaration(item.ItemId);
  }
}

void CTovFuncMenu::WriteMacroOnlyList(std::string* text) {
  // An ID with no registered function is passed over silently, so the ranges below may have holes.
  auto declare = [&](int32_t id) {
    if (Find(id) && menu_services_) *text += menu_services_->Declaration(id);
  };
  *text += "Input and output function to use only from macros\n";
  // Both ends are included: 120000 to 120009 tries ten IDs.
  for (int32_t id = kInputOutputFirst; id <= kInputOutputLast; ++id) declare(id);
  *text += "Function to use only from macros\n";
  for (int32_t id = kMacroOnlyFirst; id <= kMacroOnlyLast; ++id) declare(id);
  for (int32_t id : kMacroOnlyRest) declare(id);
}

void CTovFuncMenu::WriteMenuStrings(std::string* text) {
  SavedModel saved = UseDefaultMenus();
  // The caller's DeclarationStyle is kept here and put back after the loop, as the style 2 set for
  // this text would otherwise stay in force for later declarations.
  const int16_t style = DeclarationStyle;
  DeclarationStyle = 2;
  for (int16_t id : top_level_) {
    const CTovMenuNode* menu = FindMenu(id);
    if (!menu) continue;
    *text += "\n{menu}\n" + menu->Label + "\n";
    WriteMenuStringsMenu(*menu, text);
  }
  *text += "\n";
  DeclarationStyle = style;
  RestoreMenus(std::move(saved));
}

// Writes one block and calls itself for nested ones, so a submenu's block directly follows its
// label line.
void CTovFuncMenu::WriteMenuStringsMenu(const CTovMenuNode& menu, std::string* text) {
  *text += "{items begin}\n";
  for (const CTovMenuItem& item : menu.Items) {
    if (item.ItemId == kMenuSeparator) {
      *text += "-----------\n";
    } else if (item.ItemId < 0) {
      const CTovMenuNode* sub = FindMenu(static_cast<int16_t>(item.ItemId));
      if (!sub) return;  // this block ends without its closing line
      // An empty submenu leaves no trace, while an empty top-level menu still gets its label and
      // an empty block.
      if (sub->Items.empty()) continue;
      *text += "{submenu}\n" + sub->Label + "\n";
      WriteMenuStringsMenu(*sub, text);
    } else {
      // An empty declaration marks an item to skip: a macro function, an unknown ID and absent
      // menu services all end up there.
      const std::string declaration = menu_services_ && item.ItemId < kFirstMacroFunctionId && Find(item.ItemId)
                                          ? menu_services_->Declaration(item.ItemId)
                                          : std::string();
      if (declaration.empty()) continue;
      const CTovFuncRecord* rec = Find(item.ItemId);
      *text += (rec ? rec->MenuLabel.utf8_string() : std::string()) + "\t:\t" + declaration + "\t<" +
               WriteMenuStringsItem(rec) + ">\n";
    }
  }
  *text += "{items end}\n";
}

// Describes the inputs and the dialog. Two inputs, title "T" and a parameter "Order" with options
// "a" and "b" give "sig0,sig1;T:Order;a;b". Without parameters the text stops after "sig0,sig1".
std::string CTovFuncMenu::WriteMenuStringsItem(const CTovFuncRecord* rec) const {
  if (!rec) return {};
  std::string s;
  for (int i = 0; i < rec->InCount; ++i) {
    if (i > 0) s += ",";
    s += "sig" + std::to_string(i);
  }
  if (rec->Params.empty()) return s;
  s += ";" + rec->DialogTitle.utf8_string() + ":";
  for (size_t p = 0; p < rec->Params.size(); ++p) {
    if (p > 0) s += ",";
    const CTovParamRecord& param = rec->Params[p];
    s += param.Label.utf8_string();
    for (const wxString& option : param.Options) s += ";" + option.utf8_string();
  }
  return s;
}
