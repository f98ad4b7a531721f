// The help book's page of one catalogue function, made from its
// registration: what it computes, where the menus show it, its inputs and
// outputs, every parameter with label, type, default and range, its value
// results, its macro declaration and a batch call.
#pragma once

#include <cstdint>
#include <string>

struct CTovFuncRecord;

namespace manual {

struct MenuPlace;

// The page's file name inside the book: "f_<Name>.html".
std::string PageFileName(const std::string& name);
// The type of a parameter as the table names it ("integer", "option", ...).
std::string ParameterTypeName(int32_t type);
// The default text of parameter index of the record as the page shows it.
std::string ParameterDefault(const CTovFuncRecord& rec, size_t index);
// The range text of parameter index as the page shows it ("" for types
// without a range).
std::string ParameterRange(const CTovFuncRecord& rec, size_t index);

struct PageParts {
  const MenuPlace* Place = nullptr;  // null: no default menu shows the function
  std::string Note;                  // paragraphs separated by '\n'
  std::string Declaration;           // the macro declaration; empty: no macro form
};

// The macro declaration of a listing line without its indent and its signal
// kinds: "signal PowerSpect(signal, int, int)".
std::string DeclarationText(const std::string& listing);

std::string FunctionPage(const CTovFuncRecord& rec, const PageParts& parts);
// The batch command line that runs the function on files named after its
// inputs with its parameters at their defaults.
std::string BatchExample(const CTovFuncRecord& rec);

}  // namespace manual
