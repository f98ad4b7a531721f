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
