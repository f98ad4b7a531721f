// The command-line processor: turns arguments into actions on the
// application core. It serves the program's own command line, each line the
// command server receives, and "-s" (run the recorded call).
//
// The batch-call record it fills lives as long as the processor: option
// lists accumulate across calls until an option of the same letter replaces
// its list, and "-s" runs whatever the record holds then.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CTovSettings;

// A call recorded by -m, -o and -p.
struct CTovBatchCall {
  static constexpr int kMaxParams = 15;
  static constexpr int kMaxDims = 15;
  static constexpr int kMaxOutputs = 15;

  std::string function;  // ends with "1" for the wrapper of a catalogue function
  std::string shown;     // the function as the user named it
  // Parameter i's dimension values (file names for signal parameters).
  std::vector<std::vector<std::string>> params;
  std::vector<std::string> outputs;   // "-" omits one
  std::vector<std::string> pictures;  // "file[:width;height;lineType;lineWidth;colour]"
};

// What the processor acts on; the application core implements it.
class CTovCommandTarget {
 public:
  virtual ~CTovCommandTarget() = default;
  // A plain argument: true when its type is known and it was handed to a
  // loader (signal file, signal set or macro file), whatever the outcome.
  virtual bool LoadArgumentFile(const std::string& name) = 0;
  // One -i file into the signal bar: the load status (negative on failure).
  virtual int LoadInputFile(const std::string& path) = 0;
  virtual void LoadMacroFile(const std::string& path) = 0;
  virtual void ClearMacros() = 0;
  virtual void RemoveAllSignals() = 0;
  // -x: writes "hvmenustr.txt" in the working directory; false (the cause
  // told) when it could not be written.
  virtual bool WriteMenuStrings() = 0;
  // Runs the recorded call; true when it failed.
  virtual bool RunBatch(const CTovBatchCall& call) = 0;
  // True, after saying why, when a running call or macro uses the macros
  // (-m and -dm must not change them now), or a thread the signals (-ds
  // must not delete them now).
  virtual bool MacrosInUse() { return false; }
  virtual bool SignalsInUse() { return false; }
  // The catalogue's ID of a function name, -1 when unknown; the wrapper's
  // declaration (with_result) or call text of a catalogue function, a
  // variable number of inputs taking variable_inputs signals.
  virtual int32_t FindCatalogFunction(const std::string& name) = 0;
  virtual std::string CatalogDeclaration(int32_t id, bool with_result, int16_t variable_inputs) = 0;
  // Compiles the wrapper macro that exports the function name, replacing
  // the wrapper an earlier call generated under that name.
  virtual void CompileCallMacro(const std::string& name, const std::string& text) = 0;
  // The preferences -e and -r change, and the notice that they changed.
  virtual CTovSettings& Preferences() = 0;
  virtual void SettingsChanged() = 0;
};

// The next token of text from *pos: up to the next ',' (mode 0), or also
// '(', ')', ':' or ';' (mode 1); *pos moves past the separator. Between a
// pair of double quotes no character separates; the quotes themselves are
// dropped unless keep_quotes (an unpaired quote runs to the end of text).
std::string GetNextToken(const std::string& text, size_t* pos, int mode, bool keep_quotes = false);

// The printed texts: the version line (with the build date), usage, options.
std::string version_line();
std::string usage_text();
std::string options_text();
inline std::string full_help_text() { return version_line() + usage_text() + options_text(); }

class CTovCommandLine {
 public:
  static constexpr int32_t kQuit = -112;

  // err receives the texts the processor prints (the process's standard error).
  CTovCommandLine(CTovCommandTarget& target, std::ostream& err) : target_(target), err_(err) {}

  // Processes args[1..]; args[0] is ignored. The number of errors, or kQuit
  // for "-q" (nothing after it is looked at).
  int32_t Parse(const std::vector<std::string>& args);

  int32_t ParseInputFiles(const std::string& list, bool once);
  int32_t ParseMacroCall(const std::string& spec);
  int32_t ParseOutputFiles(const std::string& list);
  int32_t ParsePictureFiles(const std::string& list);
  int32_t BuildCallMacro();
  // The wrapper macro text for a catalogue function (empty when it has no
  // declaration).
  static std::string WrapperText(const std::string& declaration, const std::string& call);

  CTovBatchCall& Call() { return call_; }
  const CTovBatchCall& Call() const { return call_; }
  // True when the arguments asked for work of their own (-x, -s, -i or a
  // file to load), so that a batch run without -m has nothing left to run.
  bool OtherWorkAsked() const { return other_work_; }

 private:
  void SetLogFile(bool error_file, const std::string& value);

  CTovCommandTarget& target_;
  std::ostream& err_;
  CTovBatchCall call_;
  bool other_work_ = false;
};
