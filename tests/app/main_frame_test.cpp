// The interactive main frame under a virtual X server: construction with
// its message windows, status bar and menus, and a normal close whose saved
// files the next start reads back.
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>

#include "app/main_frame.h"
#include "catalog/func_catalog.h"
#include "gui_environment.h"

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment("main_frame_test"));

// Starts a frame as the interactive mode does.
CTovFrame* start_frame() {
  auto* frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
  frame->StartInteractive();
  return frame;
}

void close_frame(CTovFrame* frame) {
  ASSERT_TRUE(frame->Close(true));
  wxTheApp->ProcessIdle();  // deletes the destroyed windows
}

}  // namespace

TEST(MainFrameTest, StartShowsTheFrameWithItsWindowsAndMenus) {
  if (!g_gui) GTEST_SKIP() << "no display";
  fs::remove_all(g_home / ".Halvarind");
  CTovFrame* frame = start_frame();
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), "Halvarind");
  // The menu bar's natural width may widen the frame a little.
  EXPECT_GE(frame->GetSize().GetWidth(), 750);
  EXPECT_EQ(frame->GetSize().GetHeight(), 460);
  const char* titles[] = {"Error window", "Message window", "Report window"};
  for (int i = 1; i <= 3; ++i) {
    ASSERT_NE(frame->MessageWindowOf(i), nullptr);
    EXPECT_EQ(frame->MessageWindowOf(i)->GetTitle(), titles[i - 1]);
  }
  // A first start (no ini file) shows the Error window.
  EXPECT_TRUE(frame->MessageWindowOf(1)->IsShown());
  EXPECT_FALSE(frame->MessageWindowOf(2)->IsShown());
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 2);
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // The function menus stand between View and Macro.
  const char* menus[] = {"File",   "Edit",   "View",    "Basics",    "Mathematics", "Statistics", "Spectral",
                         "Filter", "Wavelet", "Nonlinear", "Macro",       "Options",    "Help"};
  ASSERT_EQ(bar->GetMenuCount(), std::size(menus));
  for (size_t i = 0; i < std::size(menus); ++i) EXPECT_EQ(bar->GetMenuLabelText(i), menus[i]);
  EXPECT_FALSE(bar->IsEnabled(CTovFrame::kStopMacro));
  // A function's menu item carries the command the menu model maps to it.
  const int abs = bar->FindMenuItem("Mathematics", "Abs");
  ASSERT_NE(abs, wxNOT_FOUND);
  EXPECT_GE(abs, 6100);
  EXPECT_LT(abs, 6200);
  EXPECT_EQ(frame->Core().Catalog()->GetFunctionOfCommand(abs), 2550);
  // F1 opens the manual.
  const wxMenuItem* manual = bar->FindItem(CTovFrame::kHelpManual);
  ASSERT_NE(manual, nullptr);
  std::unique_ptr<wxAcceleratorEntry> key(manual->GetAccel());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetKeyCode(), WXK_F1);
  // Texts written on the main thread reach the Error window at once.
  frame->Core().WriteError("shown in the window", 0);
  EXPECT_NE(frame->MessageWindowOf(1)->Text()->GetValue().Find("Error : shown in the window"), wxNOT_FOUND);
  close_frame(frame);
}

TEST(MainFrameTest, CloseSavesWhatTheNextStartReads) {
  if (!g_gui) GTEST_SKIP() << "no display";
  fs::remove_all(g_home / ".Halvarind");
  CTovFrame* first = start_frame();
  first->SetSize(1024, 768);
  first->Core().Prefs().TipIndex = 3;
  first->Core().Prefs().ErrorDialog = false;
  first->MessageWindowOf(1)->Hide();
  first->MessageWindowOf(2)->SetSize(40, 50, 400, 300);
  first->MessageWindowOf(2)->Show();
  close_frame(first);
  ASSERT_TRUE(fs::exists(g_home / ".Halvarind" / "Halvarind.ini"));

  CTovFrame* second = start_frame();
  EXPECT_EQ(second->GetSize(), wxSize(1024, 768));
  EXPECT_EQ(second->Core().Prefs().TipIndex, 3);
  EXPECT_FALSE(second->Core().Prefs().ErrorDialog);
  EXPECT_FALSE(second->MessageWindowOf(1)->IsShown());
  EXPECT_TRUE(second->MessageWindowOf(2)->IsShown());
  EXPECT_EQ(second->MessageWindowOf(2)->GetSize(), wxSize(400, 300));
  close_frame(second);
}

TEST(MainFrameTest, ATakenCommandPortIsSaidOnceAndTheFrameGoesOn) {
  if (!g_gui) GTEST_SKIP() << "no display";
  fs::remove_all(g_home / ".Halvarind");
  int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t len = sizeof addr;
  ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string port = std::to_string(ntohs(addr.sin_port));
  fs::create_directories(g_home / ".Halvarind");
  std::ofstream(g_home / ".Halvarind" / "Halvarind.ini") << "Halvarind\n[Command server]\n0," << port << "\n";
  CTovFrame* frame = start_frame();
  EXPECT_TRUE(frame->IsShown());
  EXPECT_FALSE(frame->Core().Server().Listening());
  const std::string text = frame->MessageWindowOf(1)->Text()->GetValue().utf8_string();
  const std::string said = "Command port " + port + " is in use; ";
  ASSERT_NE(text.find(said), std::string::npos) << text;
  EXPECT_EQ(text.find(said, text.find(said) + 1), std::string::npos) << text;
  close_frame(frame);
  ::close(holder);
}
