// Writes the help book: a page per catalogue function from its registration
// and its note, the indexes by name and by menu, the hand-written chapters
// and the toolkit's project, contents and keyword files.
//
//   make_manual <chapters folder> <notes file> <output folder>
//
// Fails (exit 1, the reason on standard error) when a registered function
// has no note or a note names no function, so the book cannot drift from
// the catalogue.
#include <wx/init.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "catalog/func_catalog.h"
#include "macro/catalog_signature.h"
#include "manual/book_files.h"
#include "manual/function_notes.h"
#include "manual/function_page.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& p, std::string* text) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

// Reports its own failure, so callers only have to stop.
bool WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in the
  // stream state tested next.
  out.close();
  if (!out) std::cerr << "make_manual: cannot write " << p << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_manual <chapters folder> <notes file> <output folder>\n";
    return 2;
  }
  // Keeps the toolkit initialised until main returns; the catalogue and its strings are used
  // inside that span.
  wxInitializer toolkit;
  const fs::path chapters = argv[1], notes_file = argv[2], out = argv[3];
  std::string notes_text, error;
  if (!ReadFile(notes_file, &notes_text)) {
    std::cerr << "make_manual: cannot read " << notes_file << "\n";
    return 1;
  }
  const std::map<std::string, std::string> notes = manual::ReadFunctionNotes(notes_text, &error);
  if (!error.empty()) {
    std::cerr << "make_manual: " << notes_file.string() << ", " << error << "\n";
    return 1;
  }

  CTovFuncCatalog catalog(nullptr);
  // The function entries below keep pointers into this map, so it must outlive them and stay
  // unchanged.
  const std::map<int32_t, manual::MenuPlace> places = manual::DefaultMenuPlaces(catalog);
  std::vector<CTovFuncRecord*> records = catalog.Records();
  // The order by ID fixes the order of the function entries, and the page loop relies on both
  // lists sharing it.
  std::sort(records.begin(), records.end(), [](auto* a, auto* b) { return a->Id < b->Id; });

  // Mismatches are collected rather than ending the run at the first, so one run names every
  // missing and every surplus note before anything is written.
  bool complete = true;
  std::vector<manual::FunctionEntry> functions;
  for (const CTovFuncRecord* rec : records) {
    const std::string name = rec->Name.utf8_string();
    if (!notes.count(name)) {
      std::cerr << "make_manual: no note for " << name << "\n";
      complete = false;
    }
    // A function that no default menu shows gets a null place but still gets its page.
    const auto place = places.find(rec->Id);
    functions.push_back({name, place == places.end() ? nullptr : &place->second});
  }
  // The reverse check: a note left behind by a renamed or removed function is found here.
  for (const auto& [name, note] : notes)
    if (!catalog.FindByName(wxString::FromUTF8(name))) {
      std::cerr << "make_manual: a note for " << name << ", which the catalogue does not have\n";
      complete = false;
    }
  if (!complete) return 1;

  std::error_code ec;
  // The error code keeps this call from throwing; if the folder cannot be made, the first
  // WriteFile into it fails and ends the run.
  fs::create_directories(out, ec);
  // These three pages are listed ahead of being written; each other file joins the list as it is
  // written or found, and the project file is made from the whole list.
  std::vector<std::string> files = {"index.html", "functions.html", "menus.html"};
  for (const manual::Chapter& c : manual::Chapters()) {
    std::string text;
    if (!ReadFile(chapters / c.File, &text)) {
      std::cerr << "make_manual: cannot read the chapter " << (chapters / c.File) << "\n";
      return 1;
    }
    if (!WriteFile(out / c.File, text)) return 1;
    files.push_back(c.File);
  }
  std::string index;
  if (!ReadFile(chapters / "index.html", &index) || !WriteFile(out / "index.html", index)) return 1;

  // Entry i of functions belongs to record i, since both were filled in the same order.
  for (size_t i = 0; i < records.size(); ++i) {
    const CTovFuncRecord& rec = *records[i];
    manual::PageParts parts;
    parts.Place = functions[i].Place;
    // The at() cannot throw here: a record without a note has already ended the run.
    parts.Note = notes.at(functions[i].Name);
    parts.Declaration = manual::DeclarationText(GetDeclaration(catalog, rec.Id, true, CTovRunMode::Interactive));
    const std::string file = manual::PageFileName(functions[i].Name);
    if (!WriteFile(out / file, manual::FunctionPage(rec, parts))) return 1;
    files.push_back(file);
  }
  // Only pictures already lying in the output folder are listed; nothing here copies them.
  for (const auto& entry : fs::directory_iterator(out, ec))
    if (entry.path().extension() == ".png") files.push_back(entry.path().filename().string());
  // The tests run in order and stop at the first failed write. The project file comes last, when
  // the file list is complete.
  if (!WriteFile(out / "functions.html", manual::NameIndexPage(functions)) ||
      !WriteFile(out / "menus.html", manual::MenuIndexPage(functions)) ||
      !WriteFile(out / "hv_manual.hhc", manual::ContentsFile(functions)) ||
      !WriteFile(out / "hv_manual.hhk", manual::KeywordIndexFile(functions)) ||
      !WriteFile(out / "hv_manual.hhp", manual::ProjectFile(files)))
    return 1;
  std::cout << "make_manual: " << records.size() << " function pages in " << out.string() << "\n";
  return 0;
}
