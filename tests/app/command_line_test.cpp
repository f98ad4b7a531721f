// The command-line processor over a recording target: option by option, the
// batch-call record, the wrapper macro of a catalogue function, the printed
// texts and the error count.
#include <gtest/gtest.h>

#include <sstream>

#include "app/command_line.h"
#include "app/settings.h"

namespace {

// Plays the program behind the command line. Loads, clears and runs append to one log string, each
// entry closed by a semicolon, so a test can compare the whole sequence at once.
class FakeTarget : public CTovCommandTarget {
 public:
  bool LoadArgumentFile(const std::string& name) override {
    log += "arg:" + name + ";";
    // A name containing .hva or .hvm counts as recognised, which ends the parsing; notes.txt gets
    // false and leads to the usage text.
    return name.find(".hva") != std::string::npos || name.find(".hvm") != std::string::npos;
  }
  int LoadInputFile(const std::string& path) override {
    log += "in:" + path + ";";
    // Any path containing "missing" plays the input file that can't be loaded.
    return path.find("missing") != std::string::npos ? -1 : 0;
  }
  void LoadMacroFile(const std::string& path) override { log += "macro:" + path + ";"; }
  void ClearMacros() override { log += "clear-macros;"; }
  void RemoveAllSignals() override { log += "clear-signals;"; }
  bool WriteMenuStrings() override {
    log += "menu-strings;";
    return !fail_menu_strings;
  }
  bool RunBatch(const CTovBatchCall& call) override {
    log += "run:" + call.function + ";";
    // Here true means failure, the opposite of WriteMenuStrings: with fail_batch set, "-s" counts
    // one error.
    return fail_batch;
  }
  // The -1 is what makes "-m:Unknown(a.hva)" an error.
  int32_t FindCatalogFunction(const std::string& name) override { return name == "AutoCorr" ? 3001 : -1; }
  std::string CatalogDeclaration(int32_t, bool with_result, int16_t) override {
    // The form with a result becomes the head of the wrapper macro, the plain form the call inside
    // its body.
    return with_result ? declaration : "AutoCorr(a, b)";
  }
  void CompileCallMacro(const std::string& name, const std::string& text) override {
    compiled = text;
    compiled_name = name;
  }
  CTovSettings& Preferences() override { return settings; }
  void SettingsChanged() override { ++settings_changes; }

  std::string log, compiled, compiled_name;
  std::string declaration = "signal AutoCorr1(signal a, int b)\n";
  bool fail_batch = false;
  bool fail_menu_strings = false;
  int settings_changes = 0;
  CTovSettings settings;
};

struct Fixture {
  FakeTarget target;
  std::ostringstream err;
  // Must stay declared after target and err, since members are initialised in declaration order
  // and this one is built from both.
  CTovCommandLine line{target, err};
  int32_t Parse(std::vector<std::string> args) {
    // The program name takes the first place, as in argv, and is not read as an option.
    args.insert(args.begin(), "Halvarind");
    return line.Parse(args);
  }
};

}  // namespace

TEST(CommandLineTest, TokensStopAtTheirSeparatorsAndDropQuotes) {
  const std::string text = "a\"b\",c(d):e;f";
  size_t pos = 0;
  // The comma ends the token and pos is left behind it, so the next call starts at c.
  EXPECT_EQ(GetNextToken(text, &pos, 0), "ab");
  EXPECT_EQ(GetNextToken(text, &pos, 1), "c");
  EXPECT_EQ(GetNextToken(text, &pos, 1), "d");
  // The closing bracket already ended d, so the colon right after it yields an empty token.
  EXPECT_EQ(GetNextToken(text, &pos, 1), "");
  EXPECT_EQ(GetNextToken(text, &pos, 1), "e");
  EXPECT_EQ(GetNextToken(text, &pos, 1), "f");
  EXPECT_EQ(pos, text.size());
  // At the end of the text the result is empty too; only pos tells this from an empty token in the
  // middle.
  EXPECT_EQ(GetNextToken(text, &pos, 1), "");
}

TEST(CommandLineTest, MacroFileCallIsRecorded) {
  Fixture f;
  EXPECT_EQ(f.Parse({"-mfoo.hvm:Run(1,2)"}), 0);
  // Parse loads the macro file at once but merely records the call: without -s the log has no run
  // entry.
  EXPECT_EQ(f.target.log, "macro:foo.hvm;");
  EXPECT_EQ(f.line.Call().function, "Run");
  // The outer list has one entry per parameter, the inner one the parts of that parameter.
  EXPECT_EQ(f.line.Call().params, (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
}

TEST(CommandLineTest, CatalogueCallGetsAWrapper) {
  Fixture f;
  EXPECT_EQ(f.Parse({"-m:AutoCorr(a.hva:b.hva,5)"}), 0);
  // With no file name before the colon the function is looked up in the catalogue, and the call
  // then goes to the wrapper, under the name in its declaration.
  EXPECT_EQ(f.line.Call().function, "AutoCorr1");
  // A comma starts a new parameter, a colon a new part of the same one: two files, then the 5.
  EXPECT_EQ(f.line.Call().params, (std::vector<std::vector<std::string>>{{"a.hva", "b.hva"}, {"5"}}));
  EXPECT_EQ(f.target.compiled,
            "export signal AutoCorr1(signal a, int b)\n{\nsignal ret;\nret=AutoCorr(a, b);\nreturn ret;\n}");
}

// A double-quoted parameter is one text: its commas, colons, semicolons and
// brackets do not split it, and the quotes are not part of it.
TEST(CommandLineTest, QuotedParametersAreOneText) {
  using Params = std::vector<std::vector<std::string>>;
  // The "-m-:" prefix calls a macro that is already loaded, so neither a file nor the catalogue
  // plays a part in these cases.
  const struct {
    const char* arg;
    Params params;
  } cases[] = {
      {"-m-:Fit(f.hva,2,\"2.5;1.2\",\"1,1\")", {{"f.hva"}, {"2"}, {"2.5;1.2"}, {"1,1"}}},
      {"-m-:Grapher(a.hva,\"x(1):y,2;z\")", {{"a.hva"}, {"x(1):y,2;z"}}},
      {"-m-:F(\"a,b.hva\":c.hva,\"\")", {{"a,b.hva", "c.hva"}, {""}}},
      {"-m-:F(\"last;one\")", {{"last;one"}}},
      // Unquoted texts split as before.
      {"-m-:F(a.hva,2.5;1.2)", {{"a.hva"}, {"2.5", "1.2"}}},
      // An unpaired quote runs to the end.
      {"-m-:F(1,\"a,b)", {{"1"}, {"a,b)"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    Fixture f;
    EXPECT_EQ(f.Parse({c.arg}), 0);
    EXPECT_EQ(f.line.Call().params, c.params);
  }
  const std::string text = "\"a,b\"c,d";
  size_t pos = 0;
  // With the last argument true the comma between the quotes does not split, and the quotes stay
  // in the token; the next comma ends it.
  EXPECT_EQ(GetNextToken(text, &pos, 0, true), "\"a,b\"c");
  EXPECT_EQ(GetNextToken(text, &pos, 0, true), "d");
}

TEST(CommandLineTest, WrapperTextsByResultKind) {
  // A void function gets neither a ret variable nor a return line.
  EXPECT_EQ(CTovCommandLine::WrapperText("void F1(int a)\n", "F(a)"), "export void F1(int a)\n{\nF(a);\n}");
  // An array result keeps its whole dimension, also beyond two digits.
  EXPECT_EQ(CTovCommandLine::WrapperText("signal[128] F1(signal a)\n", "F(a)"),
            "export signal[128] F1(signal a)\n{\nsignal ret[128];\nret=F(a);\nreturn ret;\n}");
  // Without a declaration there is no wrapper to build, so the text stays empty.
  EXPECT_EQ(CTovCommandLine::WrapperText("", "F(a)"), "");
}

TEST(CommandLineTest, AlreadyLoadedMacroAndEmptyCall) {
  Fixture f;
  EXPECT_EQ(f.Parse({"-m-:Run()"}), 0);
  EXPECT_EQ(f.line.Call().function, "Run");
  // Empty brackets mean no parameter at all, unlike a quoted empty text, which is one parameter
  // with an empty part.
  EXPECT_TRUE(f.line.Call().params.empty());
  EXPECT_EQ(f.target.log, "");
}

TEST(CommandLineTest, CallErrorsAreCounted) {
  struct Case {
    std::string arg;
    std::string err_text;
  };
  // An empty err_text marks failures that print nothing of their own. The lists have 16 entries,
  // which is over the limit; the cases don't fix the largest accepted count.
  const Case cases[] = {
      {"-m:Unknown(a.hva)", ""},
      {"-m-:F(1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16)", "\nError: -m has too many multi-dim parameters.\n"},
      {"-m-:F(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16)", ""},
      {"-o1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", "\nError: -o has too many return parameters.\n"},
      {"-p1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", "\nError: -p has too many graph return parameters.\n"},
      {"-imissing.hva", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    Fixture f;
    EXPECT_EQ(f.Parse({c.arg}), 1);
    EXPECT_EQ(f.err.str(), c.err_text + "Error by parameter\n");
  }
}

TEST(CommandLineTest, ListsKeepTheirEntries) {
  Fixture f;
  EXPECT_EQ(f.Parse({"-o-,out.hva", "-pstream,a.png:800;600", "-ia.hva,b.hva"}), 0);
  EXPECT_EQ(f.line.Call().outputs, (std::vector<std::string>{"-", "out.hva"}));
  // A bare "stream" gains the ending .png. Only commas split this list, so the size after a.png
  // stays in its entry.
  EXPECT_EQ(f.line.Call().pictures, (std::vector<std::string>{"stream.png", "a.png:800;600"}));
  // Input files are loaded during Parse, while outputs and pictures are only recorded for the
  // later call.
  EXPECT_EQ(f.target.log, "in:a.hva;in:b.hva;");
  // A later option of the same letter replaces the list.
  EXPECT_EQ(f.Parse({"-oonly.hva"}), 0);
  EXPECT_EQ(f.line.Call().outputs, (std::vector<std::string>{"only.hva"}));
  // A failing input file ends the list.
  Fixture g;
  EXPECT_EQ(g.Parse({"-ia.hva,missing.hva,c.hva"}), 1);
  EXPECT_EQ(g.target.log, "in:a.hva;in:missing.hva;");
}

TEST(CommandLineTest, LogFileOptions) {
  Fixture f;
  f.Parse({"-eab"});
  // The name "ab" is stored, yet it does not switch the error file on; "err.txt" below does.
  EXPECT_FALSE(f.target.settings.SaveErrorFile);
  EXPECT_EQ(f.target.settings.ErrorFileName, "ab");
  f.Parse({"-eerr.txt", "-r/tmp/m.txt"});
  EXPECT_TRUE(f.target.settings.SaveErrorFile);
  EXPECT_EQ(f.target.settings.ErrorFileName, "err.txt");
  EXPECT_TRUE(f.target.settings.SaveMessageFile);
  EXPECT_EQ(f.target.settings.MessageFileName, "/tmp/m.txt");
  // One change per option: -eab, -eerr.txt and -r, so the name that switched nothing on is
  // reported as well.
  EXPECT_EQ(f.target.settings_changes, 3);
}

TEST(CommandLineTest, ProcessingEndsAtARecognisedFileAndAtQuit) {
  Fixture f;
  EXPECT_EQ(f.Parse({"a.hva", "-ib.hva"}), 0);
  EXPECT_EQ(f.target.log, "arg:a.hva;");
  Fixture g;
  // kQuit is returned in place of an error count, and the input file after -q is not loaded.
  EXPECT_EQ(g.Parse({"-q", "-ia.hva"}), CTovCommandLine::kQuit);
  EXPECT_EQ(g.target.log, "");
}

TEST(CommandLineTest, WorkOfItsOwnAndFailedMenuStrings) {
  // other_work is true for loading files and for -x, even when that fails, but not for a batch
  // call, its outputs or the log file options.
  struct Case {
    std::vector<std::string> args;
    bool fail_menu_strings;
    int32_t errors;
    bool other_work;
  } cases[] = {
      {{"-x"}, false, 0, true},
      {{"-x"}, true, 1, true},
      {{"-ia.hva"}, false, 0, true},
      {{"a.hva"}, false, 0, true},
      {{"-m:AutoCorr(a.hva,2)", "-oout.hva"}, false, 0, false},
      {{"-eerr.txt", "-n"}, false, 0, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.target.fail_menu_strings = c.fail_menu_strings;
    EXPECT_EQ(f.Parse(c.args), c.errors) << c.args[0];
    EXPECT_EQ(f.line.OtherWorkAsked(), c.other_work) << c.args[0];
  }
}

TEST(CommandLineTest, UnknownArgumentsPrintHelpAndCount) {
  Fixture f;
  EXPECT_EQ(f.Parse({"notes.txt"}), 1);
  EXPECT_EQ(f.err.str(),
            version_line() + usage_text() + "Not a signal file, signal set or macro file (notes.txt)\n" +
                "Error by parameter\n");
  Fixture g;
  EXPECT_EQ(g.Parse({"-k"}), 1);
  // An unknown option prints its own line without the usage text that a stray file name brings.
  EXPECT_EQ(g.err.str(), "Unknown option (-k)\nError by parameter\n");
  Fixture h;
  // Here the full help comes first, but the option still counts as an error; --help prints the
  // same text and counts none.
  EXPECT_EQ(h.Parse({"-kh"}), 1);
  EXPECT_EQ(h.err.str(), full_help_text() + "Unknown option (-kh)\nError by parameter\n");
  Fixture i;
  EXPECT_EQ(i.Parse({"--help"}), 0);
  EXPECT_EQ(i.err.str(), full_help_text());
}

TEST(CommandLineTest, ActionsAndSkippedSwitches) {
  Fixture f;
  EXPECT_EQ(f.Parse({"-b", "-bs", "-h/tmp", "-n", "-z", "-dm", "-ds", "-dx", "-x", "-s"}), 0);
  // Only -dm, -ds, -x and -s leave a trace. The others, -dx included, pass without an error, and
  // -s without a recorded call runs an empty function name.
  EXPECT_EQ(f.target.log, "clear-macros;clear-signals;menu-strings;run:;");
  f.target.fail_batch = true;
  EXPECT_EQ(f.Parse({"-s"}), 1);
}

TEST(CommandLineTest, HelpTextsAreExact) {
  // rfind with position 0 tests for a prefix, so the rest of the line may vary.
  EXPECT_EQ(version_line().rfind("\nThis is Halvarind Version 2.0-7 ", 0), 0u);
  EXPECT_EQ(usage_text(),
            "\nUsage: Halvarind [-b] [--help] [-h<dir>] [-m<macro>] [-i<ifiles>] [-o<ofiles>] \n"
            "             [-p<pictures>] [-r<msgfile>] [-e<errfile>]\n");
  EXPECT_EQ(options_text().rfind("\nOptions:\n-b       run in batch mode (-o and -p only in batch mode)\n", 0), 0u);
}

TEST(CommandLineTest, HelpListsEveryOptionTheProcessorAccepts) {
  const std::string text = options_text();
  // The leading line feed makes the option open a line, and the blank or bracket after it keeps
  // "-b" from being satisfied by "-bs".
  for (const char* option : {"\n-b ", "\n-bs ", "\n-h<dir>", "\n-m<", "\n-i<", "\n-o<", "\n-p<", "\n-r<", "\n-e<",
                             "\n-s ", "\n-q ", "\n-ds ", "\n-dm ", "\n-n ", "\n-z ", "\n-x ", "\n--help "})
    EXPECT_NE(text.find(option), std::string::npos) << option;
  EXPECT_NE(text.find("a parameter in double quotes is one text"), std::string::npos);
}

TEST(CommandLineTest, LogFilesAreSetBeforeAnythingRuns) {
  // The target records which error file was set when the call ran.
  struct LogTarget : FakeTarget {
    bool RunBatch(const CTovBatchCall& call) override {
      log += "run with " + settings.ErrorFileName + ";";
      return FakeTarget::RunBatch(call);
    }
    void LoadMacroFile(const std::string& path) override { log += "macro with " + settings.ErrorFileName + ";"; (void)path; }
  };
  LogTarget target;
  std::ostringstream err;
  CTovCommandLine line(target, err);
  // The -e and -r options stand last on purpose: the log must still show err.txt in force when the
  // macro loads and the call runs.
  EXPECT_EQ(line.Parse({"Halvarind", "-mfoo.hvm:F(1)", "-s", "-eerr.txt", "-rmsg.txt"}), 0);
  EXPECT_EQ(target.log, "macro with err.txt;run with err.txt;run:F;");
  EXPECT_TRUE(target.settings.SaveMessageFile);
}

TEST(CommandLineTest, CallsOfOneFunctionReplaceItsWrapper) {
  Fixture f;
  EXPECT_EQ(f.Parse({"-m:AutoCorr(a.hva)"}), 0);
  EXPECT_EQ(f.target.compiled_name, "AutoCorr1");
  EXPECT_EQ(f.Parse({"-m:AutoCorr(b.hva)"}), 0);
  EXPECT_EQ(f.line.Call().function, "AutoCorr1");
  // function carries the wrapper's name, shown the catalogue name the user typed.
  EXPECT_EQ(f.line.Call().shown, "AutoCorr");
}
