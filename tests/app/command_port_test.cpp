// The command port of the running program, as its clients meet it: a taken
// port in the silent mode, requests that never wait for a modal box, peers
// of another user, and catalogue calls repeated in one session.
#include <grp.h>

#include "program_fixture.h"

using namespace program_test;

namespace {

class CommandPort : public ProgramTest {
 protected:
  // The user's ini file names the port the program serves.
  void UsePort(int port) {
    write_text(home_ / ".Halvarind" / "Halvarind.ini",
               "Halvarind\n[Command server]\n0," + std::to_string(port) + "\n");
  }
  // Starts "-bs -e<errors>" on a free port and connects to it (*fd -1 on failure).
  pid_t StartSilent(const fs::path& errors, int* port, int* fd) {
    *port = free_port();
    UsePort(*port);
    const pid_t pid = Start({"-bs", "-e" + errors.string()}, dir_ / "stderr.txt");
    *fd = connect_retrying(*port);
    return pid;
  }
  // Starts the interactive workbench with "-e<errors>" on a free port and
  // connects to it (*fd -1 on failure); nobody is there to click a box.
  pid_t StartInteractive(const fs::path& errors, int* fd) {
    keep_display_ = true;
    const int port = free_port();
    UsePort(port);
    const pid_t pid = Start({"-e" + errors.string()}, dir_ / "stderr.txt");
    *fd = connect_retrying(port);
    return pid;
  }
  // A socket that holds a free loopback port; its port in *port.
  static int HoldPort(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0) return -1;
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
  }
};

// Whether a client of another user gets any reply byte: a child process
// takes the uid of "nobody", connects and sends one request.
bool foreign_client_is_answered(int port) {
  pid_t child = ::fork();
  if (child == 0) {
    ::setgroups(0, nullptr);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    int fd = connect_retrying(port);
    if (fd < 0) ::_exit(4);
    const std::string bytes = frame("-ds\n");
    if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) ::_exit(0);
    pollfd p{fd, POLLIN, 0};
    char c = 1;
    // A closed connection reads as the end of the stream, not as a byte.
    ::_exit(::poll(&p, 1, 20000) > 0 && ::recv(fd, &c, 1, 0) == 1 ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_LT(WEXITSTATUS(status), 2) << "the child could not connect";
  return WEXITSTATUS(status) == 1;
}

}  // namespace

TEST_F(CommandPort, SilentModeEndsWhenItsPortIsTaken) {
  int port = 0;
  const int holder = HoldPort(&port);
  ASSERT_GE(holder, 0);
  UsePort(port);
  const pid_t pid = Start({"-bs"}, dir_ / "stderr.txt");
  EXPECT_EQ(Wait(pid, 30), 1);
  const std::string err = read_text(dir_ / "stderr.txt");
  EXPECT_NE(err.find("Command port " + std::to_string(port) + " is in use; "), std::string::npos) << err;
  ::close(holder);
}

TEST_F(CommandPort, RepeatedCatalogueCallsWriteNoErrors) {
  const fs::path errors = dir_ / "err.txt";
  int port = 0, fd = -1;
  const pid_t pid = StartSilent(errors, &port, &fd);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  for (const char* out : {"first.hva", "second.hva"}) {
    EXPECT_TRUE(request(fd, std::string("-m:Abs(ramp.hva)\n-o") + out + "\n-s\n"));
    EXPECT_EQ(samples_of(dir_ / out).size(), 5u) << out;
  }
  EXPECT_TRUE(request(fd, "-q\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid), 0);
  EXPECT_EQ(read_text(errors), "");
}

TEST_F(CommandPort, EachSilentRequestIsAnsweredWithWhetherItRan) {
  const fs::path errors = dir_ / "err.txt";
  int port = 0, fd = -1;
  const pid_t pid = StartSilent(errors, &port, &fd);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  struct Case {
    std::string request;
    int reply;
  };
  const Case cases[] = {
      {"-m:Abs(ramp.hva)\n-ogood.hva\n-s\n", 0},
      {"-m:Abs(missing.hva)\n-obad.hva\n-s\n", 1},  // the call fails: its input is missing
      {"-m:Abs(ramp.hva)\n-o/no/such/dir/out.hva\n-s\n", 1},
      {"-iramp.hva\n", 0},
      {"-iramp.hva,missing.hva\n", 1},
      {"-k\n", 1},
      {std::string(1001, 'z'), 1},                   // refused: too long
      {"-" + std::string(609, 'a') + "\n", 1},      // refused: a line too long
      {"-ds\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(reply_to(fd, c.request), c.reply) << c.request.substr(0, 40);
  EXPECT_EQ(samples_of(dir_ / "good.hva").size(), 5u);
  EXPECT_FALSE(fs::exists(dir_ / "bad.hva"));
  EXPECT_EQ(reply_to(fd, "-q\n"), 0);
  ::close(fd);
  EXPECT_EQ(Wait(pid), 0);
}

TEST_F(CommandPort, ClientsOfAnotherUserAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const fs::path errors = dir_ / "err.txt";
  int port = 0, fd = -1;
  const pid_t pid = StartSilent(errors, &port, &fd);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  EXPECT_FALSE(foreign_client_is_answered(port));
  // The user's own client is still served, and the refusal is noted.
  EXPECT_TRUE(request(fd, "-q\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid), 0);
  EXPECT_NE(read_text(errors).find("refused: it belongs to another user (uid 65534)."), std::string::npos)
      << read_text(errors);
}

TEST_F(CommandPort, InteractiveRequestsNeverWaitForAModalBox) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  keep_display_ = true;
  const int port = free_port();
  UsePort(port);
  const pid_t pid = Start({}, dir_ / "stderr.txt");
  const int fd = connect_retrying(port);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  // -x writes an error text; with "Show error messages in a dialog" on (the
  // default) that text must not become a box that holds the next request.
  EXPECT_TRUE(request(fd, "-x\n"));
  EXPECT_TRUE(request(fd, "-iramp.hva\n"));
  EXPECT_TRUE(request(fd, "-q\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid, 30), 0) << read_text(dir_ / "stderr.txt");
}

TEST_F(CommandPort, InteractiveRefusalsOpenNoBox) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path errors = dir_ / "err.txt";
  int fd = -1;
  const pid_t pid = StartInteractive(errors, &fd);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  EXPECT_EQ(reply_to(fd, std::string(1001, 'z')), 1);
  EXPECT_EQ(reply_to(fd, "-" + std::string(609, 'a') + "\n"), 1);
  // A box would hold these until someone clicked OK.
  EXPECT_EQ(reply_to(fd, "-iramp.hva\n"), 0);
  EXPECT_EQ(reply_to(fd, "-q\n"), 0);
  ::close(fd);
  EXPECT_EQ(Wait(pid, 30), 0) << read_text(dir_ / "stderr.txt");
  const std::string logged = read_text(errors);
  EXPECT_NE(logged.find("Command request of 1001 bytes refused"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Command line of 610 characters refused"), std::string::npos) << logged;
}

TEST_F(CommandPort, InteractiveStartWithDamagedFilesAsksNobody) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path user = home_ / ".Halvarind";
  write_text(dir_ / "broken.hvm", "export int Broken(int n) { return n +; }\n");
  write_text(user / "macro.hvl", "Halvarind\n[Macro-list]\n" + (dir_ / "broken.hvm").string() + "\n");
  write_text(user / "sig.hvs", std::string("Halvarind\n\x01\x02garbage", 19));
  write_text(user / "win0.hvf", "Halvarind\n[Signal-window]\n0\n500,380,0,700,500,0,0\nno window here\n");
  // A menu of fewer than 10 items asks whether to install it as it is.
  write_text(user / "menu.hvt", "Halvarind\n[Menu-list 1.1]\n{Begin}\n&Mine,Menu\n{Begin}\nAbs,Func\n{End}\n{End}\n");
  const fs::path errors = dir_ / "err.txt";
  int fd = -1;
  const pid_t pid = StartInteractive(errors, &fd);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  EXPECT_EQ(reply_to(fd, "-iramp.hva\n"), 0);
  EXPECT_EQ(reply_to(fd, "-q\n"), 0);
  ::close(fd);
  EXPECT_EQ(Wait(pid, 30), 0) << read_text(dir_ / "stderr.txt");
  const std::string logged = read_text(errors);
  EXPECT_NE(logged.find("A menu tree of fewer than 10 items was installed as it is."), std::string::npos) << logged;
  EXPECT_NE(logged.find("syntax error"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Can't restore the window of "), std::string::npos) << logged;
  EXPECT_EQ(logged.find("Cannot find function"), std::string::npos) << logged;
}

TEST_F(CommandPort, AnInteractiveCallRunsInItsThreadWhileThePortServes) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  // A macro call that takes seconds (about 5 s in an optimised build).
  write_text(dir_ / "slow.hvm",
             "export signal Slow(signal s, int n) { int i; i = 0; while (i < n) { i++; } return Abs(s); }\n");
  const fs::path errors = dir_ / "err.txt";
  int fd = -1;
  const pid_t pid = StartInteractive(errors, &fd);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  EXPECT_EQ(reply_to(fd, "-mslow.hvm:Slow(ramp.hva,10000000)\n-oslow.hva\n-s\n"), 0);
  // The port answers while the call runs: its output is not written yet.
  EXPECT_EQ(reply_to(fd, "-iramp.hva\n"), 0);
  EXPECT_FALSE(fs::exists(dir_ / "slow.hva"));
  EXPECT_EQ(reply_to(fd, "-s\n"), 1);  // one call at a time
  EXPECT_EQ(reply_to(fd, "-ds\n"), 1);  // its signals stay
  for (int i = 0; i < 1200 && !fs::exists(dir_ / "slow.hva"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(samples_of(dir_ / "slow.hva").size(), 5u);
  // Closing waits for the call's end (a refused close asks nobody).
  bool closed = false;
  for (int i = 0; i < 100 && !closed; ++i) {
    EXPECT_EQ(reply_to(fd, "-q\n"), 0);
    int status = 0;
    for (int k = 0; k < 20 && !closed; ++k) {
      closed = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (closed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  ::close(fd);
  if (!closed) {
    EXPECT_EQ(Wait(pid, 30), 0);
  }
  EXPECT_NE(read_text(errors).find("Can't run the batch call."), std::string::npos) << read_text(errors);
  EXPECT_NE(read_text(errors).find("Can't delete the signals."), std::string::npos) << read_text(errors);
}
