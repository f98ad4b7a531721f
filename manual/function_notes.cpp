/*
 * Reads the notes line by line, with name holding the heading of the open block. A new heading or
 * the end of the text closes that block, which is when an empty note is noticed. The first error
 * abandons the whole result.
 */
#include "manual/function_notes.h"

#include <sstream>

namespace manual {

std::map<std::string, std::string> ReadFunctionNotes(const std::string& text, std::string* error) {
  std::map<std::string, std::string> notes;
  std::istringstream in(text);
  std::string line, name;
  int number = 0;
  // The number is that of the last line read: for an empty note, the next heading or the end of
  // the text, not its own heading.
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return std::map<std::string, std::string>{};
  };
  auto close = [&]() -> bool {
    if (name.empty()) return true;
    std::string& note = notes[name];
    while (!note.empty() && (note.back() == ' ' || note.back() == '\n')) note.pop_back();
    return !note.empty();
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("## ", 0) == 0) {
      if (!close()) return fail("the note of " + name + " is empty");
      name = line.substr(3);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (name.empty()) return fail("a heading without a name");
      if (notes.count(name)) return fail(name + " has two notes");
      // Creates the entry at once, so a repeated heading is caught by the count above.
      notes[name];
      continue;
    }
    if (!line.empty() && line[0] == '#') continue;
    if (name.empty()) {
      if (line.find_first_not_of(' ') != std::string::npos) return fail("text before the first heading");
      continue;
    }
    std::string& note = notes[name];
    // Lines are joined by a space and a run of empty lines becomes one newline: "a", "b", "", "c"
    // gives "a b\nc". The page generator splits paragraphs at that newline.
    if (line.empty()) {
      if (!note.empty() && note.back() != '\n') note += '\n';
      continue;
    }
    if (!note.empty() && note.back() != '\n') note += ' ';
    note += line;
  }
  if (!close()) return fail("the note of " + name + " is empty");
  error->clear();
  return notes;
}

}  // namespace manual
