/*
 * Builds toolkit menus from the model's description, recursing into submenus, and hands one
 * finished menu per top-level description to the bar, which then owns it.
 */
#include "app/function_menu_bar.h"

#include <wx/menu.h>

wxMenu* MakeFunctionMenu(const CTovBuiltMenu& menu) {
  auto* m = new wxMenu;
  for (const CTovBuiltMenu::Entry& e : menu.entries) {
    switch (e.kind) {
      case CTovBuiltMenu::Entry::kSeparator:
        m->AppendSeparator();
        break;
      case CTovBuiltMenu::Entry::kSubmenu:
        m->Append(e.command, wxString::FromUTF8(e.label), MakeFunctionMenu(*e.submenu));
        break;
      case CTovBuiltMenu::Entry::kItem:
        m->Append(e.command, wxString::FromUTF8(e.label), wxString::FromUTF8(e.help));
        // Enable looks the entry up by its id, so the entry has to be appended first.
        if (!e.enabled) m->Enable(e.command, false);
        break;
    }
  }
  return m;
}

void AppendFunctionMenus(wxMenuBar* bar, const std::vector<CTovBuiltMenuBarMenu>& menus) {
  for (const CTovBuiltMenuBarMenu& m : menus) bar->Append(MakeFunctionMenu(m.menu), wxString::FromUTF8(m.label));
}
