// The interactive program under a window manager (openbox on a virtual X
// server of the test's own): the main frame is centred and the message
// windows reopen where HVtext.ini says, although the window manager places
// every window it maps.
#include "program_fixture.h"
#include "child_process.h"

#include <memory>

#include "draw/canv_draw.h"
#include "toolkit_leaks.h"

using namespace program_test;
using test_programs::Child;
using test_programs::on_path;

namespace {



// The absolute position of the client area of the largest window with this
// title, from xwininfo; false when none is mapped (yet).
bool window_position(const std::string& display, const std::string& title, int* x, int* y) {
  FILE* p = ::popen(("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null").c_str(), "r");
  if (!p) return false;
  char line[1024];
  long largest = 0;
  while (std::fgets(line, sizeof line, p)) {
    // 0x400003 "Halvarind": ("Halvarind" "Halvarind")  748x435+1+20  +426+390
    const std::string l = line;
    const size_t name = l.find("\"" + title + "\":");
    const size_t close = l.find(')', name);
    if (name == std::string::npos || close == std::string::npos) continue;
    int w = 0, h = 0, rx = 0, ry = 0, ax = 0, ay = 0;
    if (std::sscanf(l.c_str() + close + 1, " %dx%d%d%d %d%d", &w, &h, &rx, &ry, &ax, &ay) != 6) continue;
    if (static_cast<long>(w) * h <= largest) continue;
    largest = static_cast<long>(w) * h;
    *x = ax;
    *y = ay;
  }
  ::pclose(p);
  return largest > 0;
}

// A virtual X server of 1600 x 1200 with openbox managing it; false when
// either does not start. display receives the server's name.
bool start_managed_display(const std::vector<std::string>& env, std::unique_ptr<Child>* server,
                           std::unique_ptr<Child>* manager, std::string* display) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  *server = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}, env,
      fds[1]);
  ::close(fds[1]);
  char number[32] = {};
  pollfd p{fds[0], POLLIN, 0};
  const bool named = (*server)->Started() && ::poll(&p, 1, 20000) > 0 && ::read(fds[0], number, sizeof number - 1) > 0;
  ::close(fds[0]);
  if (!named) return false;
  *display = ":" + std::to_string(std::atoi(number));
  std::vector<std::string> managed = env;
  managed.push_back("DISPLAY=" + *display);
  *manager = std::make_unique<Child>(std::vector<std::string>{"openbox"}, managed);
  if (!(*manager)->Started()) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return true;
}

}  // namespace

TEST_F(ProgramTest, WindowsReopenWhereTheyWereUnderAWindowManager) {
  for (const char* tool : {"Xvfb", "openbox", "xwininfo"})
    if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
  std::unique_ptr<Child> server, manager;
  ASSERT_TRUE(start_managed_display(Environment(), &server, &manager, &display_));

  const int port = free_port();
  const fs::path user = home_ / ".Halvarind";
  write_text(user / "Halvarind.ini", "Halvarind\n[Command server]\n0," + std::to_string(port) + "\n");
  const std::string windows = "Halvarind\n1,400,200,300,250\n2,350,220,600,400\n0,0,0,0,0\n";
  write_text(user / "HVtext.ini", windows);
  keep_display_ = true;
  const pid_t pid = Start({}, dir_ / "stderr.txt");
  const int fd = connect_retrying(port);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");

  // The window manager's frames add a border and a title bar above a
  // client: allowances of 40 pixels.
  int mx = 0, my = 0, fx = 0, fy = 0;
  for (int i = 0; i < 100; ++i) {
    if (window_position(display_, "Message window", &mx, &my) && window_position(display_, "Halvarind", &fx, &fy) &&
        mx >= 600 && fx >= 300)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GE(mx, 600);
  EXPECT_LE(mx, 640);
  EXPECT_GE(my, 400);
  EXPECT_LE(my, 440);
  // The frame centred on 1600 x 1200: 460 high, and from 750 up to about
  // 1000 wide, as wide as its tool bar needs.
  EXPECT_GE(fx, 300);
  EXPECT_LE(fx, 465);
  EXPECT_GE(fy, 370);
  EXPECT_LE(fy, 410);

  EXPECT_TRUE(request(fd, "-q\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid, 30), 0) << read_text(dir_ / "stderr.txt");
  EXPECT_EQ(read_text(user / "HVtext.ini"), windows);
}

TEST_F(ProgramTest, ASessionsSignalWindowReopensWhereItWasUnderAWindowManager) {
  for (const char* tool : {"Xvfb", "openbox", "xwininfo"})
    if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
  // The window file of a signal window at (700, 500), its signal saved
  // beside it in the user directory.
  const fs::path user = home_ / ".Halvarind";
  fs::create_directories(user);
  const std::string geometry = "500,380,0,700,500,0,0";
  std::string title;  // the window's: "Signal window :" and its signal's title
  {
    CTovSignal ramp;
    ASSERT_GE(ramp.LoadSignal((dir_ / "ramp.hva").string()), 0);
    title = "Signal window :" + ramp.GetTitle().substr(0, 30);
    ramp.NextSelected = nullptr;
    CTovCanvDraw canvas(480, 300, false);
    ASSERT_TRUE(canvas.SetSignal(&ramp));
    std::ostringstream text;
    ASSERT_TRUE(canvas.WriteWindow(text, (user / "win0.hvf").string(), false));
    write_text(user / "win0.hvf", "Halvarind\n[Signal-window]\n0\n" + geometry + "\n" + text.str());
    canvas.RemoveSignal(ramp.GetSerial());
  }
  ASSERT_TRUE(fs::exists(user / "win0a.hvb"));

  std::unique_ptr<Child> server, manager;
  ASSERT_TRUE(start_managed_display(Environment(), &server, &manager, &display_));

  const int port = free_port();
  write_text(user / "Halvarind.ini", "Halvarind\n[Command server]\n0," + std::to_string(port) + "\n");
  keep_display_ = true;
  const pid_t pid = Start({}, dir_ / "stderr.txt");
  const int fd = connect_retrying(port);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  int x = 0, y = 0;
  for (int i = 0; i < 100; ++i) {
    if (window_position(display_, title, &x, &y) && x >= 700) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Allowances of 40 pixels for the window manager's border and title bar.
  EXPECT_GE(x, 700);
  EXPECT_LE(x, 740);
  EXPECT_GE(y, 500);
  EXPECT_LE(y, 540);
  EXPECT_TRUE(request(fd, "-q\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid, 30), 0) << read_text(dir_ / "stderr.txt");
  // Saved again at exit, where it was.
  const std::string saved = read_text(user / "win0.hvf");
  EXPECT_NE(saved.find("\n[Signal-window]\n0\n500,380,0,700,500,"), std::string::npos) << saved;
}
