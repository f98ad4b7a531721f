// The application's side of the function menus: the saved user menu, the
// menu strings file, starting what a menu command names, the help listing,
// and what the menu model needs of the macro manager.
#include <unistd.h>

#include "app/app_core.h"
#include "catalog/func_catalog.h"
#include "catalog/menu_tree.h"
#include "catalog/signal_store_link.h"
#include "macro/catalog_signature.h"
#include "macro/macro_manager.h"
#include "signal/file_handler.h"
#include "signal/signal_bar.h"

namespace {

// The leading slash joins the name to a directory, so user_dir_ and home_dir_ are expected without
// a trailing one.
constexpr const char* kMenuFile = "/menu.hvt";
// A relative name, so the file lands in the process's current directory.
constexpr const char* kMenuStringsFile = "hvmenustr.txt";
constexpr const char* kListIntro =
    "The following is a list of the functions and macros currently active.\n"
    "Each function or macro has a return type and various parameters.\n"
    "The syntax of the following lines is:\n"
    "<return-type> name(<parameter>,...) {<return-signal type>},{<first signal parameter "
    "type1>[|type2|...],<second parameter>...}  \n";

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

// Installs the default menus first, so each early return below leaves them in place. The user's
// file wins over the home directory's, and a tree that was read replaces the defaults only when
// LoadMenuStructure succeeds.
void CTovAppCore::LoadFunctionMenus() {
  catalog_->SetDefaultMenus();
  std::string candidate = user_dir_ + kMenuFile;
  // The deletion comes before the LoadUserMenu test, so starting afresh removes the saved menu
  // even when user menus are switched off.
  if (switches_.start_afresh) ::unlink(candidate.c_str());
  if (!Exists(candidate)) {
    candidate = home_dir_ + kMenuFile;
    // Starting afresh leaves the home directory's files in place but does
    // not read them.
    if (switches_.start_afresh || !Exists(candidate)) return;
  }
  if (!settings_.LoadUserMenu) return;
  CTovPlainMenuTree tree;
  if (LoadMenuStructure(tree, *catalog_, candidate)) catalog_->RebuildFromTree(tree);
}

// Writes to the user directory alone: a menu that came from the home directory is saved as the
// user's own copy, which LoadFunctionMenus then prefers.
void CTovAppCore::SaveFunctionMenus() {
  CTovPlainMenuTree tree;
  catalog_->FillMenuTree(tree, 0);
  SaveMenuStructure(tree, *catalog_, user_dir_ + kMenuFile, 0600);
}

bool CTovAppCore::WriteMenuStrings() {
  std::string text;
  catalog_->WriteMenuStrings(&text);
  const int16_t status = CTovFileHandler::WriteFileSafely(
      kMenuStringsFile,
      [&](std::ostream& out) -> int16_t {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // A stream that failed is reported to WriteFileSafely as -1, and any nonzero status coming
        // back ends in the error message below.
        return out ? 0 : -1;
      },
      0664);
  if (status == 0) return true;
  WriteError("Can't write the menu strings file (" + std::string(kMenuStringsFile) + ").", 0);
  return false;
}

// The result tells whether the command names a function, not whether that function ran. Ids from
// kFirstMacroFunctionId upwards go to the macro manager, lower ones to the catalog.
bool CTovAppCore::StartMenuCommand(int command) {
  const int32_t id = catalog_->GetFunctionOfCommand(command);
  if (id < 0) return false;
  if (id >= CTovFuncStore::kFirstMacroFunctionId) {
    macros_->StartMacro(id);
    return true;
  }
  CTovFuncRecord* rec = catalog_->FindRecord(id);
  if (!rec) return false;
  const CTovFuncInputs inputs = FuncInputsOf(*rec);
  // The input signals are chosen before the dialog opens. A result other than 1 ends the command
  // here, still as handled.
  if (bar_->SelectForFunction(&inputs, rec->Name.utf8_string()) != 1) return true;
  if (catalog_->ShowDialog(id) != 5100) return true;
  catalog_->StartFunction(id);
  return true;
}

std::string CTovAppCore::FunctionListText() {
  std::string text = std::string(kListIntro) + "\n";
  catalog_->WriteFunctionList(&text);
  macros_->ListMacros(&text);
  return text;
}

// ------------------------------------------------------------ CTovMenuServices

int32_t CTovAppCore::FindExportedMacro(const std::string& name) { return macros_->FindExportFunction(name); }

int32_t CTovAppCore::FindMacro(const std::string& name) { return macros_->FindFunction(name); }

bool CTovAppCore::MacroName(int32_t id, std::string* name) { return macros_->GetFunctionName(id, name); }

bool CTovAppCore::UnloadedMacro(int32_t id, std::string* name, std::string* file) {
  return macros_->FindUnloaded(id, name, file);
}

// Goes from the id to a program index and from there to the program; an unknown id or a missing
// program gives an empty name.
std::string CTovAppCore::MacroFile(int32_t id) {
  int program = 0, function = 0;
  if (!macros_->FindFunctionById(id, &program, &function)) return {};
  const CTovMacroProgram* p = macros_->Program(program);
  return p ? p->FileName : std::string();
}

std::vector<std::pair<int32_t, std::string>> CTovAppCore::ExportedMacros() {
  std::vector<std::pair<int32_t, std::string>> list;
  // Only the children of the root items are listed. Their Data must hold the id as decimal text,
  // because std::stol throws on anything that is not a number.
  for (const CTovMacroTreeItem& root : macros_->MenuTreeItems())
    for (const CTovMacroTreeItem& item : root.Children)
      list.emplace_back(static_cast<int32_t>(std::stol(item.Data)), item.Label);
  return list;
}

std::string CTovAppCore::Declaration(int32_t id) { return GetDeclaration(*catalog_, id, true, CTovRunMode::Interactive); }
