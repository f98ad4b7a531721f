#include <wx/app.h>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/main_frame.h"

namespace {

// The application object of the interactive mode.
class CTovrikApp : public wxApp {
 public:
  CTovrikApp(CTovStartSwitches switches, std::vector<std::string> args)
      : switches_(switches), args_(std::move(args)) {}

  // The base class would parse the command line with its own rules.
  bool OnInit() override {
    // GTK set every locale category from the environment; numbers stay "C".
    std::setlocale(LC_NUMERIC, "C");
    wxInitAllImageHandlers();
    auto* frame = new CTovFrame(switches_, args_);
    frame->StartInteractive();
    SetTopWindow(frame);
    return true;
  }

 private:
  CTovStartSwitches switches_;
  std::vector<std::string> args_;
};

}  // namespace

int run_interactive(int argc, char** argv, const CTovStartSwitches& switches, const std::vector<std::string>& args) {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wayland || !*wayland)) {
    std::cerr << "Halvarind: no display. Use -b (batch) or -bs (command server) to run without one.\n";
    return 1;
  }
  wxApp::SetInstance(new CTovrikApp(switches, args));
  return wxEntry(argc, argv);
}
