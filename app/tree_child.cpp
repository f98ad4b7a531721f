/*
 * Builds the menu editor's tool bar and splitter and turns each tool click into an action. A click
 * passes through OnCommand to RunCommand, which other code can also call directly with the same
 * ids. Editing is handed to the splitter, while this class adds what surrounds it: file and text
 * dialogs, the remembered directory, and the rebuild of the frame's menu bar after an install.
 */
#include "app/tree_child.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/toolbar.h>

#include "app/main_frame.h"
#include "catalog/func_catalog.h"
#include "dialogs/modal_hooks.h"
#include "signal/save_services.h"

namespace {

// Load and save use the same slot, so each opens its dialog where the other was last used.
constexpr int kRememberedMenuDir = 4;

// A row with a null tip stands for a separator; its other members are then not read.
struct Tool {
  int id;
  const char* tip;
  wxArtID art;     // the theme's picture
  const char* mark;  // drawn instead when the theme has none
};

// A 16 x 15 picture: the theme's, else the mark drawn on a light tile.
wxBitmap ToolPicture(const Tool& tool) {
  // The art provider returns an invalid bitmap when it has no picture for the id, which leads to
  // the drawn tile below.
  wxBitmap themed = wxArtProvider::GetBitmap(tool.art, wxART_TOOLBAR, wxSize(16, 16));
  if (themed.IsOk()) return themed;
  wxBitmap drawn(16, 15);
  wxMemoryDC dc(drawn);
  dc.SetBackground(wxBrush(wxColour(230, 230, 230)));
  dc.Clear();
  dc.SetPen(wxPen(wxColour(60, 60, 110)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(0, 0, 16, 15);
  dc.SetFont(wxFont(wxFontInfo(7).Bold()));
  dc.SetTextForeground(wxColour(30, 30, 120));
  const wxSize extent = dc.GetTextExtent(tool.mark);
  dc.DrawText(tool.mark, (16 - extent.x) / 2, (15 - extent.y) / 2);
  // Releases the bitmap from the context before it is returned, since dc is still alive at that
  // point and a selected bitmap should not be used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return drawn;
}

}  // namespace

CTovTreeChild::CTovTreeChild(CTovFrame* frame, const wxString& title)
    : CTovChild(frame, title, wxPoint(0, 0), wxSize(600, 400), wxDEFAULT_FRAME_STYLE, kMenuEditor), frame_(frame) {
  CreateTools();
  splitter_ = new CTovSplittTree(this, kSplitterId, frame_->Core().Catalog());
  splitter_->SetSashPosition(200);
  // One binding covers the id range 174 to 183, which holds all ten commands. A command added
  // outside that range would get no clicks until it is bound as well.
  Bind(wxEVT_TOOL, &CTovTreeChild::OnCommand, this, kLoadMenu, kCreateStdMenu);
}

void CTovTreeChild::CreateTools() {
  // The order of the rows is the order on the bar.
  const Tool tools[] = {
      {kClearMenu, "Clear menu", wxART_NEW, "C"},
      {kCreateStdMenu, "Create std menu", wxART_REDO, "S"},
      {0, nullptr, {}, nullptr},
      {kLoadMenu, "Load menu", wxART_FILE_OPEN, "L"},
      {kSaveMenu, "Save menu", wxART_FILE_SAVE, "W"},
      {0, nullptr, {}, nullptr},
      {kDeleteItem, "Delete item", wxART_DELETE, "D"},
      {kCopy, "Copy", wxART_COPY, "Cp"},
      {kPaste, "Paste", wxART_PASTE, "P"},
      {0, nullptr, {}, nullptr},
      {kCreateSubmenu, "Create submenu", wxART_NEW_DIR, "+"},
      {kAddSeparator, "Add separator", wxART_MINUS, "-"},
      {0, nullptr, {}, nullptr},
      {0, nullptr, {}, nullptr},
      {kInstallMenu, "Install the new menu", wxART_TICK_MARK, "I"},
  };
  wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER, wxID_ANY, "toolbar");
  // The size has to be known before tools are added, and Realize must follow the last one so that
  // the bar lays them out.
  bar->SetToolBitmapSize(wxSize(16, 15));
  for (const Tool& t : tools) {
    if (!t.tip)
      bar->AddSeparator();
    else
      bar->AddTool(t.id, t.tip, ToolPicture(t), t.tip);
  }
  bar->Realize();
}

void CTovTreeChild::OnCommand(wxCommandEvent& event) { RunCommand(event.GetId()); }

void CTovTreeChild::RunCommand(int id) {
  switch (id) {
    case kClearMenu:
      splitter_->ClearMenu();
      break;
    case kCreateStdMenu:
      splitter_->CreateStandardMenu();
      break;
    case kLoadMenu:
      LoadMenu();
      break;
    case kSaveMenu:
      SaveMenu();
      break;
    case kDeleteItem:
      splitter_->DeleteItem();
      break;
    case kCopy:
      splitter_->Copy();
      break;
    case kPaste:
      splitter_->Paste();
      break;
    case kCreateSubmenu:
      CreateSubmenu();
      break;
    case kAddSeparator:
      splitter_->AddSeparator();
      break;
    // The menu bar is rebuilt only when Install reports success; otherwise the frame keeps its
    // present one.
    case kInstallMenu:
      // The menus between View and Macro follow the tree at once.
      if (splitter_->Install()) frame_->CreateMenuBar();
      break;
    default:
      break;
  }
}

void CTovTreeChild::CreateSubmenu() {
  // Only a menu tree that had the focus last and has a selection takes one.
  if (ActiveMenuTree() != 2 || !splitter_->MenuTree()->Selected()) return;
  wxString label;
  // Cancelling or leaving the label empty adds nothing. The checks above come first, so no label
  // is asked for when there is no place to put it.
  if (!ask_text(this, "New menu label", "Add new menu", wxEmptyString, &label) || label.empty()) return;
  splitter_->CreateSubmenu(label);
}

void CTovTreeChild::SaveMenu() {
  CTovGuiCore& core = frame_->Core();
  wxString chosen;
  if (!ask_file(this, "Save the menu structure", wxString::FromUTF8(core.GetLastDir(kRememberedMenuDir)), "*.hvt",
                wxFD_SAVE, &chosen))
    return;
  std::string path = chosen.utf8_string();
  // The extension is set before the overwrite question, so the question concerns the name that is
  // really written. The file dialog has no overwrite prompt of its own. The directory is
  // remembered even if the user then declines.
  replace_extension(path, ".hvt");
  core.SetLastDir(path, kRememberedMenuDir);
  if (!confirm_overwrite(path)) return;
  if (!splitter_->SaveMenu(path)) show_message(this, "Error by save menu.", "Error");
}

void CTovTreeChild::LoadMenu() {
  CTovGuiCore& core = frame_->Core();
  wxString chosen;
  if (!ask_file(this, "Load a menu structure", wxString::FromUTF8(core.GetLastDir(kRememberedMenuDir)), "*.hvt",
                wxFD_OPEN, &chosen))
    return;
  const std::string path = chosen.utf8_string();
  // Stored before the file is read, so the directory is kept whatever the outcome of the load.
  core.SetLastDir(path, kRememberedMenuDir);
  splitter_->LoadMenu(path);
}
