// CTovTreeChild: the menu editor. The function menus as a tree (left)
// beside the tree of every function and exported macro (right), with a tool
// bar to clear the menu tree, fill it with the default menus, load and save
// it as a menu-structure file (".hvt"), delete, copy and paste items, add
// submenus and separators, and install the tree as the application's
// function menus (the frame then rebuilds its menu bar). Nothing reaches the
// menus before Install or a file before Save; closing discards the rest.
#pragma once

#include "app/child_window.h"

#include "app/menu_tree_ctrl.h"

class CTovFrame;

class CTovTreeChild : public CTovChild {
 public:
  static constexpr int kSplitterId = 3004;
  // Tool and menu commands.
  enum : int {
    kLoadMenu = 174,
    kSaveMenu = 175,
    kClearMenu = 176,
    kCreateSubmenu = 177,
    kAddSeparator = 178,
    kInstallMenu = 179,
    kDeleteItem = 180,
    kCopy = 181,
    kPaste = 182,
    kCreateStdMenu = 183,
  };

  CTovTreeChild(CTovFrame* frame, const wxString& title);

  CTovSplittTree* Splitter() const { return splitter_; }
  // Runs a tool's command as a click on it does.
  void RunCommand(int id);

 private:
  void CreateTools();
  void OnCommand(wxCommandEvent& event);
  void SaveMenu();
  void LoadMenu();
  void CreateSubmenu();

  CTovFrame* frame_;
  CTovSplittTree* splitter_;
};
