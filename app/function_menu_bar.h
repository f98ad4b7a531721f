// Toolkit menus from the function-menu model's description of them.
#pragma once

#include <vector>

#include "catalog/func_menu.h"

class wxMenu;
class wxMenuBar;

// A new menu with the described entries (submenus nested); the caller owns it.
wxMenu* MakeFunctionMenu(const CTovBuiltMenu& menu);
// Appends one menu per described top-level menu to the bar.
void AppendFunctionMenus(wxMenuBar* bar, const std::vector<CTovBuiltMenuBarMenu>& menus);
