#include "app/app_entry.h"

#include <wx/app.h>
#include <wx/image.h>

#include <clocale>
#include <functional>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "app/config_files.h"
#include "numlib/safe_file.h"
#include "draw/image_dc.h"

namespace {

std::vector<std::string> argument_list(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return args;
}

// Where the errors of a batch run went: the error file only when every text
// reached it; otherwise they are on standard error already.
std::string ErrorFileHint(CTovAppCore& core) {
  const CTovSettings& s = core.Prefs();
  if (!s.SaveErrorFile || !core.LogWhole(s.ErrorFileName)) return std::string();
  return "; its errors are in " + core.LogPath(s.ErrorFileName);
}

// The command line's texts of a batch run, line by line to the error
// writer: the -e file, or standard error without one.
class CTovErrorLines : public std::streambuf {
 public:
  std::function<void(const std::string&)> write;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (c != '\n') {
      line_ += traits_type::to_char_type(c);
      return c;
    }
    // The usage text's blank lines only space it out on a terminal.
    if (!line_.empty()) {
      if (write) write(line_);
      else std::cerr << line_ << '\n';
    }
    line_.clear();
    return c;
  }

 private:
  std::string line_;
};

// The console application object of the batch and silent modes.
class CTovConsoleApp : public wxAppConsole {
 public:
  CTovConsoleApp(CTovStartSwitches switches, std::vector<std::string> args)
      : switches_(switches), args_(std::move(args)) {}

  // The base class would parse the command line with its own rules.
  bool OnInit() override { return true; }

  int OnRun() override {
    // Pictures of a batch run are saved through the image handlers, which need no display.
    wxInitAllImageHandlers();
    draw_init_headless();
    CTovErrorLines lines;
    std::ostream batch_errors(&lines);
    auto core = std::make_unique<CTovAppCore>(switches_, switches_.mode == 1 ? batch_errors : std::cerr);
    lines.write = [&core](const std::string& line) { core->WriteError(line, -1); };
    if (switches_.mode == 2 && !core->Server().Listening()) {
      // The port is the silent mode's only interface.
      std::cerr << core->Server().ListenFailure() << "\n";
      return 1;
    }
    core->Init();
    int32_t errors = 0;
    if (args_.size() > 1) errors = core->ParseCommandLine(args_);
    if (errors == CTovCommandLine::kQuit) errors = 0;
    int status = 0;
    if (switches_.mode == 1) {
      const bool failed = core->RunBatchCall();
      core->RequestClose();
      status = failed || errors != 0 ? 1 : 0;
      if (failed) std::cerr << "The batch call failed" << ErrorFileHint(*core) << ".\n";
    } else {
      status = core->RunSilent();
    }
    lines.write = nullptr;
    core.reset();
    return status;
  }

 private:
  CTovStartSwitches switches_;
  std::vector<std::string> args_;
};

}  // namespace

int halvarind_main(int argc, char** argv) {
  // Numbers are always read and written with a decimal point; every other
  // category stays the user's, so non-ASCII file names keep working.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  // Temporary files that a killed run left beside the files it was saving.
  RemoveStaleTemporariesIn(user_dir_path());
  RemoveStaleTemporariesIn(".");
  const std::vector<std::string> args = argument_list(argc, argv);
  const CTovStartSwitches switches = scan_start_switches(args);
  if (switches.help) {
    std::cerr << full_help_text();
    return 0;
  }
  if (switches.mode == 0) return run_interactive(argc, argv, switches, args);
  wxApp::SetInstance(new CTovConsoleApp(switches, args));
  return wxEntry(argc, argv);
}
