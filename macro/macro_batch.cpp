/*
 * Runs one macro call from the command line to its end without a window. RunBatch finds the
 * function, checks all arguments, loads the leading signal parameters through the signal bar,
 * passes them to the interpreter as serial numbers and then prints value results or saves and
 * draws signal results. The checks come before the first file is loaded, so a wrong call leaves
 * nothing behind in the bar. ParsePictureSpec turns a picture text into numbers and reports faults
 * in the returned object, while RunBatch itself answers with 0 or a negative code for the step
 * that failed.
 */
#include "macro/macro_batch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "catalog/func_store.h"

#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro/macro_tokens.h"
#include "modules/macro_io_services.h"
#include "numlib/bridge.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

// A whole number within [lo, hi], the whole text read.
bool read_field(const std::string& text, long lo, long hi, int* value) {
  if (text.empty()) return false;
  // strtol sets errno on a failure but does not clear it on success, so an old value would make a
  // good number look out of range.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The end test refuses trailing text such as "12x". On any refusal the target keeps its value,
  // here the default of the specification.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

CTovPictureSpec ParsePictureSpec(const std::string& text) {
  CTovPictureSpec spec;
  std::string t;
  // Quotes are dropped wherever they stand, while the error text below still shows the
  // specification as it was typed.
  for (char c : text)
    if (c != '"') t += c;
  // Either separator ends the file name, so "a.png:400;300" gives the file a.png, width 400 and
  // height 300. After that first cut only ';' separates fields.
  const size_t cut = t.find_first_of(":;");
  spec.File = t.substr(0, cut);
  // Returns a copy of what has been read so far with Error filled in, so the caller must ask Ok()
  // before it relies on the numbers.
  const auto bad = [&](const std::string& why) {
    spec.Error = "Bad picture specification (" + text + "): " + why;
    return spec;
  };
  if (spec.File.empty()) return bad("no file name.");
  std::vector<std::string> fields;
  if (cut != std::string::npos) {
    const std::string rest = t.substr(cut + 1);
    for (size_t from = 0;;) {
      const size_t semi = rest.find(';', from);
      // The last field has no ';' after it and runs to the end. "a.png:" therefore gives one empty
      // field, which later keeps the default width.
      fields.push_back(rest.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
  }
  // This limit also guards the table below, which has one row per field and is indexed by the
  // field number.
  if (fields.size() > 5) return bad("more than five numbers.");
  // The rows stand in the order of the fields in the text. Width and height have no flag, because
  // their defaults are usable as they are.
  const struct {
    const char* name;
    long lo, hi;
    int* value;
    bool* given;
  } table[] = {
      {"the width", 1, 1600, &spec.Width, nullptr},
      {"the height", 1, 1600, &spec.Height, nullptr},
      {"the line type", 0, 16, &spec.LineType, &spec.HasLineType},
      {"the line width", INT_MIN, INT_MAX, &spec.LineWidth, &spec.HasLineWidth},
      {"the colour", 0, 127, &spec.Colour, &spec.HasColour},
  };
  for (size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].empty()) continue;  // a missing field keeps its default
    if (!read_field(fields[k], table[k].lo, table[k].hi, table[k].value))
      return bad(std::string(table[k].name) + " must be a whole number" +
                 (k == 3 ? std::string() : " from " + std::to_string(table[k].lo) + " to " + std::to_string(table[k].hi)) +
                 ".");
    if (table[k].given) *table[k].given = true;
  }
  // The line width is read with the full int range and corrected here instead of being refused: 12
  // becomes 1, and HasLineWidth stays set.
  if (spec.LineWidth < 1 || spec.LineWidth > 9) spec.LineWidth = 1;
  // Only the part after the last '/' decides the type, so a folder called "x.png" has no
  // influence. The later tests win when a name contains several endings.
  const size_t slash = spec.File.rfind('/');
  const std::string name = slash == std::string::npos ? spec.File : spec.File.substr(slash + 1);
  if (name.find(".xpm") != std::string::npos) spec.BitmapType = 9;
  if (name.find(".png") != std::string::npos) spec.BitmapType = 15;
  if (name.find(".jpg") != std::string::npos) spec.BitmapType = 17;
  return spec;
}

// This implementation draws nothing. RunBatch does not look at the false result, so a picture that
// was not made leaves the status of the run unchanged.
bool CTovMacroHost::SavePicture(CTovSignal* /*signal*/, const CTovPictureSpec& spec) {
  msg_error(("Pictures are not available in this program: " + spec.File + " not saved.").c_str());
  return false;
}

namespace {

// A whole number, or any number, with blanks around it allowed.
bool IsNumberText(const std::string& text, bool whole) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  if (whole)
    (void)std::strtol(begin, &end, 10);
  else
    (void)std::strtod(begin, &end);
  // No digits at all, as in an empty text, leave end at begin. For a whole number "3.5" stops at
  // the point and fails the last test.
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

// The parameter's name as the user knows it: the catalogue's label for a
// wrapper of a catalogue function, else the macro's own parameter name.
std::string ParameterName(const CTovFuncStore* catalog, const std::string& shown, const CTovMacroFunction& f,
                          size_t k) {
  const CTovFuncRecord* rec = catalog && f.Head.Name == shown + "1" ? catalog->FindByName(wxString::FromUTF8(shown)) : nullptr;
  if (rec) {
    // The wrapper has the input signals as its parameter 0, but the catalogue list starts after
    // them. With inputs, k = 1 is therefore label 0, and k = 0 gives -1 and falls back to the
    // macro's own name.
    const long j = static_cast<long>(k) - (rec->InCount != 0 ? 1 : 0);
    if (j >= 0 && j < static_cast<long>(rec->Params.size())) return rec->Params[static_cast<size_t>(j)].Label.utf8_string();
  }
  return f.Head.Params[k].Name;
}

// How a parameter of n signals is written: "F(a.hva:b.hva)".
std::string SignalListExample(const std::string& shown, int n) {
  std::string s = shown + "(";
  for (int i = 0; i < n; ++i) s += (i ? ":" : "") + std::string(1, static_cast<char>('a' + i)) + ".hva";
  return s + ")";
}

}  // namespace

int CTovMacroManager::RunBatch(const std::string& name, const CTovMacroBatchCall& call) {
  const std::string shown = call.Name.empty() ? name : call.Name;
  const int32_t id = FindExportFunction(name);
  if (id < 0) {
    ReportError("Can't start the macro, can't find ID.");
    ReportError("No loaded macro exports a function (%s), and the catalogue has no function of that name.", shown);
    return -1;
  }
  CTovMacroFunction* function = const_cast<CTovMacroFunction*>(FunctionById(id));
  if (!function) return -2;
  const auto& params = function->Head.Params;
  const size_t given = call.Arguments.size();
  // A signal parameter of dimension 2 counts as one parameter here, and its two files form one
  // entry of Arguments.
  if (static_cast<size_t>(function->Head.ParamCount()) != given) {
    ReportError("Number of parameters incorrect for this function");
    std::string detail = "The function (" + shown + ") takes " + std::to_string(params.size()) + " parameter" +
                         (params.size() == 1 ? "" : "s") + "; " + std::to_string(given) + " given.";
    if (!params.empty() && params[0].Type == LY_SIGNAL && params[0].Dimension >= 2)
      detail += " Its " + std::to_string(params[0].Dimension) +
                " input signals are one parameter, separated by ':' (" +
                SignalListExample(shown, params[0].Dimension) + ").";
    ReportError("%s", detail);
    return -3;
  }
  // Every parameter as the function takes it: as many signal files as the
  // signal parameter holds, a number where a number is asked for.
  bool leading = true;  // the leading signal parameters are loaded from files
  // A catalogue function's parameter left empty takes the catalogue default.
  const bool wrapper = Catalog() && function->Head.Name == shown + "1" &&
                       Catalog()->FindByName(wxString::FromUTF8(shown)) != nullptr;
  for (size_t k = 0; k < given; ++k) {
    const CTovMacroVar& p = params[k];
    const std::vector<std::string>& texts = call.Arguments[k];
    std::string fault;
    // Once a parameter of another type has come, this stays false. It matches the loading loop
    // below, which stops at the first parameter that is not a signal.
    leading = leading && p.Type == LY_SIGNAL;
    if (leading) {
      if (texts.size() != static_cast<size_t>(p.Dimension))
        fault = "The function (" + shown + ") takes " + std::to_string(p.Dimension) + " signal file" +
                (p.Dimension == 1 ? "" : "s") + " in parameter " + std::to_string(k + 1) + "; " +
                std::to_string(texts.size()) + " given." +
                (p.Dimension >= 2 ? " They are separated by ':' (" + SignalListExample(shown, p.Dimension) + ")." : "");
    } else if ((p.Type == LY_INT || p.Type == LY_FLOAT) && !(wrapper && (texts.empty() || texts[0].empty())) &&
               !IsNumberText(texts.empty() ? std::string() : texts[0], p.Type == LY_INT)) {
      fault = "The function (" + shown + "): parameter " + std::to_string(k + 1) + " (" +
              ParameterName(Catalog(), shown, *function, k) + ") must be " +
              (p.Type == LY_INT ? "a whole number" : "a number") + ", not \"" +
              (texts.empty() ? std::string() : texts[0]) + "\".";
    }
    if (!fault.empty()) {
      ReportError("%s", fault);
      return -3;
    }
  }
  CTovMacroIoServices* services = MacroIoServices();
  CTovSignalBar* bar = services ? services->SignalBar() : nullptr;
  // The call's inputs and results are marked busy while it uses them: a
  // call in its own thread must not lose them to a deletion in the window.
  struct BusyMarks {
    // As a local object this clears the marks on each way out after this point, including the
    // early returns, and after the results have been saved.
    CTovSignalBar* bar;
    ~BusyMarks() {
      if (bar) bar->ClearBusy();
    }
  } marks{bar};
  std::vector<std::vector<std::string>> arguments(call.Arguments.size());
  std::vector<CTovSignal*> inputs;
  size_t k = 0;
  for (; k < function->Head.Params.size() && function->Head.Params[k].Type == LY_SIGNAL; ++k) {
    const CTovMacroVar& p = function->Head.Params[k];
    for (int j = 0; j < p.Dimension; ++j) {
      const std::string file = static_cast<size_t>(j) < call.Arguments[k].size() ? call.Arguments[k][static_cast<size_t>(j)] : "";
      CTovSignal* s = nullptr;
      if (bar && bar->LoadFile(file) >= 0) {
        // Position, signal and busy mark are taken under one lock, so a thread that uses the same
        // lock cannot remove the signal between finding and marking it.
        std::lock_guard<std::recursive_mutex> g(CTovSignalBar::Lock());
        s = bar->GetSignal(bar->GetLoadedPosition());
        if (s) bar->SetBusy(s->GetSerial());
      }
      if (!s) {
        msg_error("Can't load signal file");
        return -4;
      }
      inputs.push_back(s);
      // The interpreter gets its signals as serial number texts; the pointers go along separately
      // in inputs.
      arguments[k].push_back(std::to_string(static_cast<long>(s->GetSerial())));
    }
  }
  for (; k < call.Arguments.size(); ++k)
    arguments[k].push_back(call.Arguments[k].empty() ? std::string() : call.Arguments[k][0]);

  // The flag is set only after the inputs are loaded, so the returns above have nothing to reset.
  Host().SetMacroRunning(true);
  ClearStop();
  const int status = RunMacro(id, arguments, inputs);
  Host().SetMacroRunning(false);
  if (status < 0) {
    ReportError("The macro (%s) failed.", shown);
    return -5;
  }
  // An unset dimension means no results, and the cap keeps the loops inside the result tables.
  const int count = std::min<int>(function->Head.Result.Dimension == kMacroUnset ? 0 : function->Head.Result.Dimension,
                                  kMacroTableSize);
  if (function->Head.Result.Type == LY_VOID) return 0;
  if (function->Head.Result.Type != LY_SIGNAL) {
    for (int i = 0; i < count; ++i) msg_output((ResultTexts[static_cast<size_t>(i)] + "\n").c_str());
    return 0;
  }
  // A result that cannot be saved fails the run, but the other results are
  // still saved and drawn.
  int result = 0;
  for (int i = 0; i < count; ++i) {
    CTovSignal* s = ResultSignals[static_cast<size_t>(i)];
    if (!s) continue;
    // A result that is also an input is already in the bar and is not added again. One that the
    // bar refuses has no owner and is deleted here.
    if (bar && !bar->FindSignal(s->GetSerial()) && bar->AddSignal(s, true) < 0) {
      delete s;
      continue;
    }
    if (bar) bar->SetBusy(s->GetSerial());
    const size_t n = static_cast<size_t>(i);
    if (n < call.OutputFiles.size() && call.OutputFiles[n].size() > 3 && s->SaveSignal(call.OutputFiles[n]) < 0) {
      ReportError("Can't save signal file (%s)!", call.OutputFiles[n]);
      result = -6;
    }
    if (n < call.Pictures.size() && call.Pictures[n].size() > 3) Host().SavePicture(s, ParsePictureSpec(call.Pictures[n]));
    // Without a bar nobody takes over the result, so it ends here once it is saved and drawn.
    if (!bar) delete s;
  }
  return result;
}
