/*
 * Turns one catalogue record and the parts gathered for it into a complete HTML page. FunctionPage
 * writes the sections in reading order and calls the helpers for signal rows, parameter cells and
 * the batch example. Record texts stay plain in the helpers that return cell or example text and
 * are escaped when written into the page, so escaping them earlier would show entities to the
 * reader.
 */
#include "manual/function_page.h"

#include <sstream>

#include "catalog/func_record.h"
#include "macro/catalog_signature.h"
#include "manual/html_text.h"
#include "manual/menu_paths.h"
#include "manual/rule_texts.h"

namespace manual {

namespace {

// Bits outside the signal kinds are dropped first; a mask that then yields no names reads as "any
// signal".
std::string Kinds(uint32_t mask) {
  std::string text = GetKindNames(mask & KIND_ALL_SIGNALS);
  const size_t b = text.find_first_not_of(' ');
  return b == std::string::npos ? "any signal" : text.substr(b);
}

// A negative count stands for any number, so the results run "any number of inputs", "1 input", "2
// inputs".
std::string SignalCount(int16_t count, const char* what) {
  if (count < 0) return std::string("any number of ") + what + "s";
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

void SignalRows(std::ostringstream& out, const char* what, int16_t count, const std::array<uint32_t, kMaxSignals>& kinds,
                const std::array<int16_t, kMaxSignals>& dims) {
  if (count == 0) return;
  // With an open count, one row labelled "1, 2, ..." stands for all signals and takes its kind and
  // channels from entry 0.
  const int shown = count < 0 ? 1 : count;
  for (int i = 0; i < shown && i < kMaxSignals; ++i) {
    out << "<tr><td>" << what << " " << (count < 0 ? std::string("1, 2, ...") : std::to_string(i + 1)) << "</td><td>";
    // For a value output the low 16 bits of the kind hold the type code to be named.
    if (kinds[static_cast<size_t>(i)] & KIND_VALUE_OUTPUT)
      out << "a value (" << Escape(GetTypeName(kinds[static_cast<size_t>(i)] & 0xFFFF)) << ")";
    else
      out << Escape(Kinds(kinds[static_cast<size_t>(i)]));
    const int16_t dim = dims[static_cast<size_t>(i)];
    if (dim > 1) out << ", " << dim << " channels";
    out << "</td></tr>\n";
  }
}

// One paragraph for each non-empty line, matching the newlines ReadFunctionNotes leaves between
// paragraphs.
std::string Paragraphs(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out += "<p>" + Escape(line) + "</p>\n";
  return out;
}

}  // namespace

// Keeps the text from the first non-blank through the first closing parenthesis, or to the end if
// there is none. A blank listing gives an empty text, which FunctionPage treats as having no macro
// form when passed as the declaration.
std::string DeclarationText(const std::string& listing) {
  const size_t begin = listing.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const size_t close = listing.find(')', begin);
  return close == std::string::npos ? listing.substr(begin) : listing.substr(begin, close + 1 - begin);
}

// The index, contents and keyword files link through this same function, so a change here reaches
// them too. The name is not escaped.
std::string PageFileName(const std::string& name) { return "f_" + name + ".html"; }

std::string ParameterTypeName(int32_t type) {
  switch (type) {
    case TYPE_INTEGER: return "integer";
    case TYPE_REAL: return "real";
    case TYPE_BOOLEAN: return "boolean";
    case TYPE_OPTION: return "option";
    case TYPE_TEXT: return "text";
    case TYPE_INPUT_FILE: return "input file";
    case TYPE_OUTPUT_FILE: return "output file";
    default: return "unset";
  }
}

// Rules from 100 up describe the default in words. Rule 0 takes the Default text; the remaining
// rules take Value, or nothing when it is absent.
std::string ParameterDefault(const CTovFuncRecord& rec, size_t index) {
  const CTovParamRecord& p = rec.Params[index];
  if (p.DefaultRule >= 100) return DefaultText(p.DefaultRule, Trimmed(p.Default));
  const std::string text = p.DefaultRule == 0 ? Trimmed(p.Default) : p.Value ? Trimmed(*p.Value) : std::string();
  if (p.ParamType == TYPE_OPTION) {
    char* end = nullptr;
    const long k = std::strtol(text.c_str(), &end, 10);
    // An option's default is an index from 0: "1" with the options low and high shows "high". Text
    // without a number would read as index 0, hence the test of end; such text and indexes out of
    // range are shown unchanged.
    if (end != text.c_str() && k >= 0 && k < static_cast<long>(p.Options.size())) return Trimmed(p.Options[static_cast<size_t>(k)]);
  }
  if (p.ParamType == TYPE_BOOLEAN) return text == "1" ? "checked" : text == "0" ? "not checked" : text;
  return text;
}

// For an option the range is its list of choices. Types other than integer and real leave the cell
// empty.
std::string ParameterRange(const CTovFuncRecord& rec, size_t index) {
  const CTovParamRecord& p = rec.Params[index];
  if (p.ParamType == TYPE_OPTION) {
    std::string text;
    for (const wxString& o : p.Options) text += (text.empty() ? "" : ", ") + Trimmed(o);
    return text;
  }
  if (p.ParamType != TYPE_INTEGER && p.ParamType != TYPE_REAL) return "";
  return RangeText(p.RangeRule, p.Min, p.Max);
}

// Two inputs and one parameter with default 5 give "Name(signal1.hva:signal2.hva,5)", followed by
// the output, message and error files. An open input count is illustrated with two signals.
std::string BatchExample(const CTovFuncRecord& rec) {
  std::string call = "Halvarind -b '-m:" + rec.Name.utf8_string() + "(";
  const int inputs = rec.InCount < 0 ? 2 : rec.InCount;
  for (int i = 0; i < inputs; ++i) call += (i ? ":" : "") + std::string(inputs == 1 ? "signal" : "signal" + std::to_string(i + 1)) + ".hva";
  for (size_t k = 0; k < rec.Params.size(); ++k) {
    const CTovParamRecord& p = rec.Params[k];
    std::string value;
    // Defaults described only in words (rules from 100) leave the value empty, which the page
    // explains as taking the default.
    if (p.DefaultRule < 100) value = p.DefaultRule == 0 ? Trimmed(p.Default) : p.Value ? Trimmed(*p.Value) : "";
    // Quotes keep a text containing the call's own separators together as one parameter.
    if (p.ParamType == TYPE_TEXT && (value.find_first_of(",;:()") != std::string::npos)) value = "\"" + value + "\"";
    // The comma is written even before an empty value, so later parameters keep their positions.
    // Only the first parameter of a function without inputs has none.
    call += (k || inputs ? "," : "") + value;
  }
  call += ")'";
  int outputs = rec.OutCount < 0 ? 1 : rec.OutCount;
  // Value outputs go to no signal file, so three outputs of which one is a value name result1.hva
  // and result2.hva. An open count skips this loop and keeps its single example file.
  for (int i = 0; i < rec.OutCount && i < kMaxSignals; ++i)
    if (rec.OutKind[static_cast<size_t>(i)] & KIND_VALUE_OUTPUT) --outputs;
  if (outputs > 0) {
    call += " -o";
    for (int i = 0; i < outputs; ++i) call += (i ? "," : "") + std::string("result") + (outputs > 1 ? std::to_string(i + 1) : "") + ".hva";
  }
  return call + " -rmessages.txt -eerrors.txt";
}

// The record supplies the technical sections; parts supplies the menu place, the note and the
// declaration, where a null place or an empty declaration selects a fixed sentence instead.
std::string FunctionPage(const CTovFuncRecord& rec, const PageParts& parts) {
  const std::string name = rec.Name.utf8_string();
  std::ostringstream out;
  out << "<html><head><title>" << Escape(name) << "</title></head>\n<body>\n<h1>" << Escape(name) << "</h1>\n";
  if (parts.Place)
    out << "<p><b>Menu:</b> " << Escape(MenuPathText(*parts.Place)) << "</p>\n";
  else
    out << "<p><b>Menu:</b> none; the function is called from macros and the command line.</p>\n";
  const std::string description = Trimmed(rec.Description);
  if (!description.empty()) out << "<p><i>" << Escape(description) << "</i></p>\n";
  out << Paragraphs(parts.Note);

  out << "<h2>Signals</h2>\n";
  // This sentence needs both counts to be zero. If only one is, the table is still written, the
  // count line says for instance "0 outputs", and SignalRows adds no row for that side.
  if (rec.InCount == 0 && rec.OutCount == 0) {
    out << "<p>No input and no output signal.</p>\n";
  } else {
    out << "<p>" << SignalCount(rec.InCount, "input") << ", " << SignalCount(rec.OutCount, "output") << ".</p>\n";
    out << "<table border=\"1\" cellpadding=\"3\">\n";
    SignalRows(out, "input", rec.InCount, rec.InKind, rec.InDim);
    SignalRows(out, "output", rec.OutCount, rec.OutKind, rec.OutDim);
    out << "</table>\n";
  }

  out << "<h2>Parameters</h2>\n";
  if (rec.Params.empty()) {
    out << "<p>None.</p>\n";
  } else {
    if (!Trimmed(rec.DialogTitle).empty()) out << "<p>Dialog: " << Escape(Trimmed(rec.DialogTitle)) << "</p>\n";
    out << "<table border=\"1\" cellpadding=\"3\">\n<tr><th>Parameter</th><th>Type</th><th>Default</th><th>Range</th></tr>\n";
    for (size_t k = 0; k < rec.Params.size(); ++k)
      out << "<tr class=\"param\"><td>" << Escape(Trimmed(rec.Params[k].Label)) << "</td><td>"
          << ParameterTypeName(rec.Params[k].ParamType) << "</td><td>" << Escape(ParameterDefault(rec, k)) << "</td><td>"
          << Escape(ParameterRange(rec, k)) << "</td></tr>\n";
    out << "</table>\n";
    out << "<p>A parameter outside its range is adjusted to the nearest bound, and the Error window says so.</p>\n";
  }

  // The pointer is tested before the count because a record may carry no value outputs at all.
  if (rec.ValueOutputs && rec.ValueOutputs->Count > 0) {
    out << "<h2>Value results</h2>\n<p>";
    for (int i = 0; i < rec.ValueOutputs->Count; ++i)
      out << (i ? ", " : "") << Escape(GetTypeName(rec.ValueOutputs->Types[static_cast<size_t>(i)]));
    out << ": returned through the by-reference arguments of the macro call and written to the Message window.</p>\n";
  }

  out << "<h2>Macro declaration</h2>\n";
  if (parts.Declaration.empty())
    out << "<p>The function opens a dialog of its own and has no macro form.</p>\n";
  else
    out << "<pre>" << Escape(parts.Declaration) << "</pre>\n";
  // The batch call is built on the macro form, so it needs a declaration; functions with an Id of
  // 120000 or more get no such section even with one.
  if (!parts.Declaration.empty() && rec.Id < 120000) {
    out << "<h2>Batch call</h2>\n<pre>" << Escape(BatchExample(rec)) << "</pre>\n"
        << "<p>An empty parameter takes its default. See <a href=\"batch.html\">Batch mode and the command port</a>.</p>\n";
  }
  out << "<p><a href=\"functions.html\">All functions by name</a> | <a href=\"menus.html\">All functions by menu</a></p>\n";
  out << "</body></html>\n";
  return out.str();
}

}  // namespace manual
