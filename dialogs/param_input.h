// Asking for the parameters of a function before it starts: what the
// application shell answers for the function runner and the macro manager.
#pragma once

#include <wx/string.h>

#include <array>
#include <string>
#include <vector>

class wxWindow;
class CTovSignal;
struct CTovFuncRecord;
struct CTovMacroFunction;

// A file selector titled with the dialog title when the first parameter is
// an input (opening) or output (saving) file name, else the parameter dialog
// over the selected signals. On OK the texts are written (and the record's
// value texts, so the next dialog opens with them): 5100; else 5101 with
// texts and record unchanged.
int edit_function_parameters(wxWindow* parent, CTovFuncRecord* rec, CTovSignal* selected,
                             std::array<wxString, 15>* texts);

// The parameter dialog of a macro function for its parameters from first
// on, opened with texts (one per parameter index); true on OK with the
// entered texts in texts, false on Cancel with texts unchanged.
bool ask_macro_parameters(wxWindow* parent, const CTovMacroFunction& function, int first,
                          std::vector<std::string>* texts);
