// The program's entry: reads the start switches, answers --help, and starts
// the run mode: a console application object for batch (-b) and silent
// (-bs) runs, which never initialises GTK and needs no display, and the GUI
// application object with the main frame otherwise.
//
// Exit status: 0 after an interactive or silent run and after a batch run
// whose command line and batch call succeeded; 1 after a batch run with a
// command-line error or a failed batch call; 1 when the interactive mode
// finds no display.
#pragma once

#include <string>
#include <vector>

struct CTovStartSwitches;

int halvarind_main(int argc, char** argv);

// The interactive mode (gui_app.cpp): runs the GUI application object.
int run_interactive(int argc, char** argv, const CTovStartSwitches& switches, const std::vector<std::string>& args);
