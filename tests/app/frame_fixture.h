// A fixture for GUI tests that need the interactive main frame: a fresh HOME
// (so the user directory starts empty), the frame started as the program
// starts it, and message boxes and OK/Cancel questions answered at once
// (OK) so that serving events never waits for a click.
#pragma once

#include <wx/app.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/main_frame.h"
#include "dialogs/modal_hooks.h"
#include "gui_test_env.h"

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    char tmpl[] = "/tmp/halvarind_frame_XXXXXX";
    home_ = ::mkdtemp(tmpl);
    ::setenv("HOME", home_.c_str(), 1);
    modal_hooks().message = [](const wxString&, const wxString&) {};
    modal_hooks().ok_cancel = [](const wxString&, const wxString&) { return true; };
    frame_ = Start();
  }
  void TearDown() override {
    if (frame_) Stop();
    modal_hooks() = CTovModalHooks{};
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }
  static CTovFrame* Start() {
    auto* frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
    frame->StartInteractive();
    return frame;
  }
  void Stop() {
    frame_->Close(true);
    wxTheApp->ProcessIdle();  // deletes the destroyed windows
    frame_ = nullptr;
  }

  std::filesystem::path home_;
  CTovFrame* frame_ = nullptr;
};
