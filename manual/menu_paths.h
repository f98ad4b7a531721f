// Where each catalogue function stands in the default function menus: the
// labels from the top-level menu down to the entry, as a user reads them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTovFuncMenu;

namespace manual {

struct MenuPlace {
  std::vector<std::string> Menus;  // "Basics", "Signal characteristics"
  std::string Entry;               // "Info" as the menu shows it
};

// The place of every function that a default menu shows, by function ID;
// installs the default menus in the model it reads.
std::map<int32_t, MenuPlace> DefaultMenuPlaces(CTovFuncMenu& menus);
// "Basics > Signal characteristics > Info".
std::string MenuPathText(const MenuPlace& place);

}  // namespace manual
