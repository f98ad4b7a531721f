// The built program started as a user starts it: a fresh HOME and working
// directory per test, no X display unless asked for, and the helpers that
// talk to its command port.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "signal/listed_signal.h"

extern char** environ;

namespace program_test {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A fresh HOME and working directory per test.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/halvarind_program_XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    home_ = dir_ / "home";
    fs::create_directories(home_);
    fs::copy_file(fs::path(HALVARIND_TEST_DATA) / "ramp.hva", dir_ / "ramp.hva");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The environment without DISPLAY (unless keep_display_, or display_
  // names one of the test's own), with HOME set to the fresh directory.
  std::vector<std::string> Environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      const bool display = v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0;
      if ((display && (!keep_display_ || !display_.empty())) || v.rfind("HOME=", 0) == 0 ||
          v.rfind("LSAN_OPTIONS=", 0) == 0)
        continue;
      env.push_back(v);
    }
    if (!display_.empty()) env.push_back("DISPLAY=" + display_);
    env.push_back("HOME=" + home_.string());
    // Under the leak checker, the GUI libraries' caches are not the program's leaks.
    env.push_back(std::string("LSAN_OPTIONS=suppressions=") + HALVARIND_TEST_DATA + "/gtk_leaks.supp");
    return env;
  }

  pid_t Start(const std::vector<std::string>& args, const fs::path& err_file) {
    std::vector<std::string> argv_s = {HALVARIND_EXE};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_s = Environment();
    std::vector<char*> envp;
    for (auto& e : env_s) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, HALVARIND_EXE, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Waits at most the given seconds; the exit status, or -1 when it did not
  // end normally (then it is killed).
  static int Wait(pid_t pid, int seconds = 60) {
    for (int i = 0; i < seconds * 100; ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }

  // Runs the program to its end; stderr in *err.
  int Run(const std::vector<std::string>& args, std::string* err) {
    fs::path err_file = dir_ / "stderr.txt";
    int status = Wait(Start(args, err_file));
    *err = read_text(err_file);
    return status;
  }

  fs::path dir_, home_;
  bool keep_display_ = false;
  std::string display_;
};

std::vector<float> samples_of(const fs::path& file) {
  CTovSignal sig;
  if (sig.LoadSignal(file.string()) < 0) return {};
  const float* d = sig.GetData(1);
  return d ? std::vector<float>(d, d + sig.GetSize()) : std::vector<float>{};
}

std::string frame(const std::string& text) {
  std::string r(1, static_cast<char>(0xBE));
  uint32_t n = static_cast<uint32_t>(text.size());
  for (int shift = 24; shift >= 0; shift -= 8) r += static_cast<char>((n >> shift) & 0xFF);
  return r + text;
}

int free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Connects to the program's command port, trying for up to 60 s (as long as
// Wait waits): a sanitizer build on a loaded machine can take seconds to
// start and listen.
int connect_retrying(int port) {
  for (int i = 0; i < 3000; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// Sends one request and reads its reply byte (0 it ran, 1 it failed or was
// refused); -1 when none came within 30 s.
int reply_to(int fd, const std::string& text) {
  std::string bytes = frame(text);
  if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) return -1;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 30000) <= 0) return -1;
  unsigned char c = 255;
  return ::recv(fd, &c, 1, 0) == 1 ? c : -1;
}

// Sends one request and waits for the byte that says it ran.
bool request(int fd, const std::string& text) { return reply_to(fd, text) == 0; }

}  // namespace program_test
