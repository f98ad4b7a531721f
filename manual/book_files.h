// The files of the help book around the pages: the index of functions by
// name and by menu, and the toolkit's help project (.hhp), contents (.hhc)
// and keyword index (.hhk).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "manual/menu_paths.h"

namespace manual {

struct Chapter {
  std::string File;   // "start.html"
  std::string Title;  // "Getting started"
};

// The hand-written chapters in the order of the contents.
const std::vector<Chapter>& Chapters();

// The title of the book's first page: the help command opens it.
inline constexpr const char* kHelpPageTitle = "Halvarind help page";

struct FunctionEntry {
  std::string Name;
  const MenuPlace* Place = nullptr;  // null: in no default menu
};

// functions.html: every function by name, linking its page.
std::string NameIndexPage(const std::vector<FunctionEntry>& functions);
// menus.html: the default menus with their functions, then those in no menu.
std::string MenuIndexPage(const std::vector<FunctionEntry>& functions);
std::string ContentsFile(const std::vector<FunctionEntry>& functions);
std::string KeywordIndexFile(const std::vector<FunctionEntry>& functions);
// files: every file of the book, pages and pictures.
std::string ProjectFile(const std::vector<std::string>& files);

}  // namespace manual
