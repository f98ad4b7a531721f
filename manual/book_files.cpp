/*
 * Generates the index pages and help project files as strings from a list of functions; saving
 * them is left to the caller. Lists by name sort a copy, while the menu page relies on the order
 * of the list it is given. Function links and targets go through PageFileName, so they agree with
 * each other as long as the pages are saved under those names.
 */
#include "manual/book_files.h"

#include <algorithm>
#include <sstream>

#include "manual/function_page.h"
#include "manual/html_text.h"

namespace manual {

namespace {

// The name is escaped but the file goes in as it is, so it must hold no quotes or markup. The item
// is left unclosed, which lets a following <UL> nest beneath it.
std::string Sitemap(const std::string& name, const std::string& file) {
  return "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + Escape(name) +
         "\"><param name=\"Local\" value=\"" + file + "\"></OBJECT>\n";
}

std::string Link(const FunctionEntry& f) {
  return "<a href=\"" + PageFileName(f.Name) + "\">" + Escape(f.Name) + "</a>";
}

// Takes the list by value, so the caller's order survives the sort. Comparison is by character
// code: capitals come before small letters.
std::vector<FunctionEntry> ByName(std::vector<FunctionEntry> functions) {
  std::sort(functions.begin(), functions.end(), [](const FunctionEntry& a, const FunctionEntry& b) {
    return a.Name < b.Name;
  });
  return functions;
}

}  // namespace

const std::vector<Chapter>& Chapters() {
  static const std::vector<Chapter> chapters = {
      {"start.html", "Getting started"},
      {"files.html", "Signal files and their formats"},
      {"windows.html", "Signal windows and their modes"},
      {"batch.html", "Batch mode and the command port"},
      {"macros.html", "The macro language"},
      {"config.html", "Configuration files"},
  };
  return chapters;
}

std::string NameIndexPage(const std::vector<FunctionEntry>& functions) {
  std::ostringstream out;
  out << "<html><head><title>Functions by name</title></head>\n<body>\n<h1>Functions by name</h1>\n";
  // Zero means no letter section is open yet. For Abs, Add and Mean the page gets a heading A,
  // Abs, a line break, Add, then the closed paragraph and a heading M.
  char letter = 0;
  for (const FunctionEntry& f : ByName(functions)) {
    if (f.Name[0] != letter) {
      out << (letter ? "</p>\n" : "") << "<h2>" << f.Name[0] << "</h2>\n<p>";
      letter = f.Name[0];
    } else {
      out << "<br>\n";
    }
    out << Link(f);
    if (f.Place) out << " &mdash; " << Escape(MenuPathText(*f.Place));
  }
  out << "</p>\n</body></html>\n";
  return out.str();
}

std::string MenuIndexPage(const std::vector<FunctionEntry>& functions) {
  std::ostringstream out;
  out << "<html><head><title>Functions by menu</title></head>\n<body>\n<h1>Functions by menu</h1>\n";
  // Functions keep the menus' order: group them by their menu path as the
  // default menus list them.
  std::vector<std::pair<std::string, std::vector<const FunctionEntry*>>> groups;
  std::vector<const FunctionEntry*> unplaced;
  for (const FunctionEntry& f : functions) {
    if (!f.Place) {
      unplaced.push_back(&f);
      continue;
    }
    // The joined path, such as "Edit > Filter", is the group's key and later its heading, so
    // functions with equal paths share a group even when they are not neighbours in the list.
    std::string path;
    for (const std::string& m : f.Place->Menus) path += (path.empty() ? "" : " > ") + m;
    auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& e) { return e.first == path; });
    // insert may move the groups in memory, so g must take the iterator it returns.
    if (g == groups.end()) g = groups.insert(groups.end(), {path, {}});
    g->second.push_back(&f);
  }
  for (const auto& [path, members] : groups) {
    out << "<h2>" << Escape(path) << "</h2>\n<ul>\n";
    for (const FunctionEntry* f : members) out << "<li>" << Escape(f->Place->Entry) << ": " << Link(*f) << "</li>\n";
    out << "</ul>\n";
  }
  out << "<h2>Not in the default menus</h2>\n<ul>\n";
  std::vector<FunctionEntry> rest;
  for (const FunctionEntry* f : unplaced) rest.push_back(*f);
  for (const FunctionEntry& f : ByName(rest)) out << "<li>" << Link(f) << "</li>\n";
  out << "</ul>\n</body></html>\n";
  return out.str();
}

// Three nested lists: the book title, below it the chapters and both indexes, and below "Functions
// by name" the function pages. That entry has to come last before the inner list opens, or the
// pages would hang under another one.
std::string ContentsFile(const std::vector<FunctionEntry>& functions) {
  std::ostringstream out;
  out << "<HTML><BODY>\n<UL>\n" << Sitemap(kHelpPageTitle, "index.html") << "<UL>\n";
  for (const Chapter& c : Chapters()) out << Sitemap(c.Title, c.File);
  out << Sitemap("Functions by menu", "menus.html") << Sitemap("Functions by name", "functions.html") << "<UL>\n";
  for (const FunctionEntry& f : ByName(functions)) out << Sitemap(f.Name, PageFileName(f.Name));
  out << "</UL>\n</UL>\n</UL>\n</BODY></HTML>\n";
  return out.str();
}

// A flat list. A function whose menu entry differs from its name gets two keywords for one page,
// so it can be found by either.
std::string KeywordIndexFile(const std::vector<FunctionEntry>& functions) {
  std::ostringstream out;
  out << "<HTML><BODY>\n<UL>\n" << Sitemap(kHelpPageTitle, "index.html");
  for (const Chapter& c : Chapters()) out << Sitemap(c.Title, c.File);
  for (const FunctionEntry& f : ByName(functions)) {
    out << Sitemap(f.Name, PageFileName(f.Name));
    if (f.Place && f.Place->Entry != f.Name) out << Sitemap(f.Place->Entry, PageFileName(f.Name));
  }
  out << "</UL>\n</BODY></HTML>\n";
  return out.str();
}

// The contents and index files must be saved under the names given here. [FILES] stays the last
// section because the file names are simply appended to it.
std::string ProjectFile(const std::vector<std::string>& files) {
  std::string out =
      "[OPTIONS]\nCompatibility=1.1 or later\nContents file=hv_manual.hhc\nIndex file=hv_manual.hhk\n"
      "Default topic=index.html\nTitle=Halvarind manual\n\n[FILES]\n";
  for (const std::string& f : files) out += f + "\n";
  return out;
}

}  // namespace manual
