/*
 * Turns the argument list into actions on a target object and a recorded batch call. Parse makes
 * one pass for the log files and a second, in argument order, for the rest. The -m, -o and -p
 * options only fill the recorded call, although -m may also load or compile a macro; -s runs what
 * has been recorded up to that point. GetNextToken does the splitting for the list and call
 * options, and errors are counted so that later arguments still get their turn.
 */
#include "app/command_line.h"

#include <ostream>

#include "app/settings.h"

// Returns the text up to the next separator and moves *pos past it. Mode 0 splits at commas only,
// mode 1 also at brackets, colons and semicolons; separators inside double quotes are kept as
// text. "a,,b" gives "a", an empty token and "b". After "a," the position is already at the end,
// so loops that test it see no further token. An unclosed quote runs to the end of the text.
std::string GetNextToken(const std::string& text, size_t* pos, int mode, bool keep_quotes) {
  std::string token;
  size_t p = *pos;
  bool quoted = false;
  while (p < text.size()) {
    char c = text[p];
    if (c == '"') {
      quoted = !quoted;
      if (keep_quotes) token += c;
      ++p;
      continue;
    }
    if (!quoted && (c == ',' || (mode == 1 && (c == '(' || c == ')' || c == ':' || c == ';')))) {
      ++p;
      break;
    }
    token += c;
    ++p;
  }
  *pos = p;
  return token;
}

std::string version_line() { return std::string("\nThis is Halvarind Version 2.0-7 ") + __DATE__ + "\n"; }

std::string usage_text() {
  return "\nUsage: Halvarind [-b] [--help] [-h<dir>] [-m<macro>] [-i<ifiles>] [-o<ofiles>] \n"
         "             [-p<pictures>] [-r<msgfile>] [-e<errfile>]\n";
}

std::string options_text() {
  return "\nOptions:\n"
         "-b       run in batch mode (-o and -p only in batch mode)\n"
         "-h<dir>  Halvarind home directory (overrides $ZEVERIZAVUZIR)\n"
         "-m<[macro-file]:exec-function(para0Dim0:para0Dim1,para,...)\n"
         "         a parameter in double quotes is one text, ',', ':', ';' and brackets\n"
         "         included: -m:PolynomRatioFit(f.hva,2,\"2.5;1.2\",...); quote the whole\n"
         "         option for the shell: '-m:F(a.hva,\"x;y\")'\n"
         "-i<ifile1[,...]>  signal input files to load\n"
         "-o<ofile1[,...]>  output files, one for each output signal; use - to omit one\n"
         "-p<file.ext[:width;height;lineType;lineWidth;colour[,...]]> (ext=bmp|png)\n"
         "         picture files, one for each output signal; use - to omit one\n"
         "-r<msgfile>  output messages in <msgfile>\n"
         "-e<errfile>  output errors in <errfile>\n"
         "-bs      run without a window and serve the command port (7483 on 127.0.0.1)\n"
         "         until a request holds the line -q\n"
         "-s       run the call recorded by -m, -o and -p now\n"
         "-q       close the application (a command-port request)\n"
         "-ds      delete all loaded signals\n"
         "-dm      delete all loaded macros\n"
         "-n       load no start files (saved signal set, macros)\n"
         "-z       start afresh: delete the saved preferences, function menu and macro list\n"
         "-x       write the menu strings file hvmenustr.txt\n"
         "--help   print this text\n";
}

int32_t CTovCommandLine::Parse(const std::vector<std::string>& args) {
  // The log files hold everything the run writes, wherever -e and -r stand:
  // they are set before any other argument is acted on.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() >= 2 && arg[0] == '-' && (arg[1] == 'e' || arg[1] == 'r')) SetLogFile(arg[1] == 'e', arg.substr(2));
    // The main loop returns at -q, so log options after it are not applied either.
    if (arg == "-q") break;
  }
  int32_t errors = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || arg[0] != '-') {
      if (target_.LoadArgumentFile(arg)) {
        // A file that loads ends the parsing: the arguments after it are not looked at. One that
        // fails is counted as an error and parsing goes on.
        other_work_ = true;
        break;
      }
      err_ << version_line() << usage_text() << "Not a signal file, signal set or macro file (" << arg << ")\n";
      ++errors;
      continue;
    }
    const char option = arg.size() > 1 ? arg[1] : '\0';
    const char third = arg.size() > 2 ? arg[2] : '\0';
    const std::string value = arg.size() > 2 ? arg.substr(2) : std::string();
    // Only the first letter selects the case, so -bs arrives at 'b' as well.
    switch (option) {
      case 'b':
      case 'h':
      case 'n':
      case 'z':
        break;
      case 'd':
        if (third == 'm') {
          if (target_.MacrosInUse())
            ++errors;
          else
            target_.ClearMacros();
        } else if (third == 's') {
          if (target_.SignalsInUse())
            ++errors;
          else
            target_.RemoveAllSignals();
        }
        break;
      case 'e':
      case 'r':
        break;  // set before the loop
      case 'i':
        other_work_ = true;
        errors += ParseInputFiles(value, false);
        break;
      case 'm':
        // Tested before anything is cleared, so a refused -m leaves the previously recorded call
        // as it was.
        if (target_.MacrosInUse()) {
          ++errors;
          break;
        }
        call_.params.clear();
        errors += ParseMacroCall(value);
        break;
      case 'o':
        // A later -o replaces the names of an earlier one; it does not add to them. The same holds
        // for -p.
        call_.outputs.clear();
        errors += ParseOutputFiles(value);
        break;
      case 'p':
        call_.pictures.clear();
        errors += ParsePictureFiles(value);
        break;
      case 'q':
        // Returns at once, without the error summary; the actions of earlier arguments stay done.
        return kQuit;
      case 's':
        other_work_ = true;
        // Uses the call as recorded so far, so -m, -o and -p have to stand before -s. A nonzero
        // result adds one error, whatever its value.
        if (target_.RunBatch(call_)) ++errors;
        break;
      case 'x':
        other_work_ = true;
        if (!target_.WriteMenuStrings()) ++errors;
        break;
      case '-':
        // Anything that begins with "--h" prints the help and is not an error. Other "--"
        // arguments fall through and are reported as unknown.
        if (third == 'h') {
          err_ << full_help_text();
          break;
        }
        [[fallthrough]];
      default:
        if (third == 'h') err_ << full_help_text();
        err_ << "Unknown option (" << arg << ")\n";
        ++errors;
        break;
    }
  }
  if (errors >= 1) err_ << "Error by parameter\n";
  return errors;
}

void CTovCommandLine::SetLogFile(bool error_file, const std::string& value) {
  CTovSettings& s = target_.Preferences();
  bool& on = error_file ? s.SaveErrorFile : s.SaveMessageFile;
  std::string& name = error_file ? s.ErrorFileName : s.MessageFileName;
  name = value;
  // The name is stored in any case, but logging is switched on only for three characters or more:
  // "-eab" switches it off, "-eab.txt" on.
  on = value.size() > 2;
  target_.SettingsChanged();
}

int32_t CTovCommandLine::ParseInputFiles(const std::string& list, bool once) {
  size_t pos = 0;
  while (pos < list.size()) {
    std::string file = GetNextToken(list, &pos, 0);
    // The first file that fails ends the list with one error; the files before it stay loaded.
    if (target_.LoadInputFile(file) < 0) return 1;
    if (once) break;
  }
  return 0;
}

// Records the function and its parameters, each split into dimensions. ":F(x:y,2)" gives an empty
// file name, the function F and the parameters {x, y} and {2}: the comma split yields "x:y" and
// "2)", and the mode 1 split then cuts at the colon and drops the bracket.
int32_t CTovCommandLine::ParseMacroCall(const std::string& spec) {
  size_t pos = 0;
  std::string file = GetNextToken(spec, &pos, 1);
  call_.function = GetNextToken(spec, &pos, 1);
  call_.shown = call_.function;
  // "F()" names a call without parameters, not one with an empty parameter.
  const bool empty_call = spec.compare(pos, std::string::npos, ")") == 0;
  while (pos < spec.size() && !empty_call) {
    // The quotes stay for the split into dimensions, where they keep a text
    // such as "2.5;1.2" whole.
    std::string param = GetNextToken(spec, &pos, 0, true);
    if (call_.params.size() >= static_cast<size_t>(CTovBatchCall::kMaxParams)) return 1;
    std::vector<std::string> dims;
    size_t p = 0;
    // The body runs at least once, so an empty parameter between two commas is recorded as one
    // empty dimension and the later ones keep their positions.
    do {
      if (dims.size() >= static_cast<size_t>(CTovBatchCall::kMaxDims)) {
        err_ << "\nError: -m has too many multi-dim parameters.\n";
        call_.params.push_back(std::move(dims));
        return 1;
      }
      dims.push_back(GetNextToken(param, &p, 1));
    } while (p < param.size());
    call_.params.push_back(std::move(dims));
  }
  // "-" records the call without loading or compiling anything.
  if (file == "-") return 0;
  if (file.size() >= 2) {
    target_.LoadMacroFile(file);
    return 0;
  }
  // An empty or one-character file name means a catalog function, which needs a generated macro
  // around it.
  return BuildCallMacro();
}

// Builds an exported macro around a single call. "float F(x)" with the call "F(x)" gives a body of
// "float ret;", "ret=F(x);" and "return ret;". An empty declaration gives an empty text, which
// BuildCallMacro treats as an error.
std::string CTovCommandLine::WrapperText(const std::string& declaration, const std::string& call) {
  if (declaration.empty()) return {};
  std::string ret_decl, assign, ret_stmt;
  size_t stop = declaration.find_first_of(" [");
  // A first word that starts with 'v' and ends at a space is taken as void: no variable,
  // assignment or return is written.
  if (stop != std::string::npos && !(declaration[stop] == ' ' && declaration[0] == 'v')) {
    ret_decl = declaration.substr(0, stop) + " ret";
    if (declaration[stop] == '[') {
      size_t close = declaration.find(']', stop);
      // The array bounds move behind the variable: "float[3] F(x)" declares "float ret[3]".
      ret_decl += declaration.substr(stop, close == std::string::npos ? std::string::npos : close - stop + 1);
    }
    ret_decl += ";\n";
    assign = "ret=";
    ret_stmt = "return ret;\n";
  }
  return "export " + declaration + "{\n" + ret_decl + assign + call + ";\n" + ret_stmt + "}";
}

int32_t CTovCommandLine::BuildCallMacro() {
  int32_t id = target_.FindCatalogFunction(call_.function);
  if (id < 0) return 1;
  // A variable number of inputs takes every file of the first parameter.
  const int16_t inputs = call_.params.empty() ? 0 : static_cast<int16_t>(call_.params[0].size());
  std::string text =
      WrapperText(target_.CatalogDeclaration(id, true, inputs), target_.CatalogDeclaration(id, false, inputs));
  if (text.empty()) return 1;
  // The recorded call now names the generated macro, "F1" for "F", while call_.shown keeps the
  // name as typed.
  call_.function += "1";
  target_.CompileCallMacro(call_.function, text);
  return 0;
}

namespace {

// Appends the mode-0 tokens of list to names; more than 15 prints the text
// and fails.
int32_t parse_name_list(const std::string& list, std::vector<std::string>* names, const char* too_many,
                        std::ostream& err, bool pictures) {
  size_t pos = 0;
  while (pos < list.size()) {
    std::string file = GetNextToken(list, &pos, 0);
    // Tested before adding, so a full list is accepted and the next name fails; the names already
    // taken stay in the list.
    if (names->size() >= static_cast<size_t>(CTovBatchCall::kMaxOutputs)) {
      err << too_many;
      return 1;
    }
    // Only the bare word gets the extension; "stream" with settings after a colon is stored
    // unchanged.
    if (pictures && file == "stream") file += ".png";
    names->push_back(file);
  }
  return 0;
}

}  // namespace

int32_t CTovCommandLine::ParseOutputFiles(const std::string& list) {
  return parse_name_list(list, &call_.outputs, "\nError: -o has too many return parameters.\n", err_, false);
}

// Commas alone separate pictures, so "a.png:300;200,b.png" gives "a.png:300;200" and "b.png", with
// the size settings still attached.
int32_t CTovCommandLine::ParsePictureFiles(const std::string& list) {
  return parse_name_list(list, &call_.pictures, "\nError: -p has too many graph return parameters.\n", err_, true);
}
