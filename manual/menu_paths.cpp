/*
 * Walks the default menus depth first and records for each function the labels that lead to it.
 * One path vector is shared by the whole walk: each level adds its label on entry and removes it
 * on exit.
 */
#include "manual/menu_paths.h"

#include "catalog/func_menu.h"
#include "manual/html_text.h"

namespace manual {

namespace {

void Walk(CTovFuncMenu& menus, const CTovMenuNode& menu, std::vector<std::string>& path,
          std::map<int32_t, MenuPlace>* places) {
  path.push_back(PlainLabel(wxString::FromUTF8(menu.Label)));
  for (const CTovMenuItem& item : menu.Items) {
    if (item.ItemId < 0) {
      // Negative item IDs stand for submenus or separators, the others for functions.
      const CTovMenuNode* sub = menus.FindMenu(static_cast<int16_t>(item.ItemId));
      if (sub && item.ItemId != kMenuSeparator) Walk(menus, *sub, path, places);
      continue;
    }
    const CTovFuncRecord* rec = menus.Find(item.ItemId);
    // The first place found wins, so a function shown in two menus keeps the earlier one.
    if (!rec || places->count(item.ItemId)) continue;
    (*places)[item.ItemId] = MenuPlace{path, PlainLabel(rec->MenuLabel)};
  }
  path.pop_back();
}

}  // namespace

std::map<int32_t, MenuPlace> DefaultMenuPlaces(CTovFuncMenu& menus) {
  menus.SetDefaultMenus();
  std::map<int32_t, MenuPlace> places;
  std::vector<std::string> path;
  for (int16_t id : menus.TopLevelIds())
    if (const CTovMenuNode* menu = menus.FindMenu(id)) Walk(menus, *menu, path, &places);
  return places;
}

std::string MenuPathText(const MenuPlace& place) {
  std::string text;
  for (const std::string& m : place.Menus) text += m + " > ";
  return text + place.Entry;
}

}  // namespace manual
