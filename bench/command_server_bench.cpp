// The command port under many short connections: 10^4 clients that connect
// and leave at once, and bursts of 60 clients that connect together and
// each wait for the answer to one request. The server is polled in a thread
// of its own, as the silent mode's loop polls it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/command_server.h"

namespace {

struct PolledServer {
  CTovCommandServer server{CTovCommandServer::Callbacks{[](const std::string&) { return 0; }, -112, {}, {}}};
  std::atomic<bool> stop{false};
  std::thread poller;
  PolledServer() {
    server.Listen(false, 0);
    poller = std::thread([this] {
      while (!stop) server.Poll(10);
    });
  }
  ~PolledServer() {
    stop = true;
    poller.join();
  }
};

int connect_to(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// 10^4 connections opened and closed without a request.
void BM_ConnectAndDrop(benchmark::State& state) {
  PolledServer s;
  const int port = s.server.Port();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      int fd = connect_to(port);
      if (fd >= 0) ::close(fd);
    }
  }
}
BENCHMARK(BM_ConnectAndDrop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 60 clients connect at the same moment; each sends one request and reads its byte.
void BM_BurstOfSixty(benchmark::State& state) {
  PolledServer s;
  const int port = s.server.Port();
  const std::string request = std::string(1, static_cast<char>(0xBE)) + std::string("\0\0\0\4-ia\n", 8);
  for (auto _ : state) {
    std::vector<std::thread> clients;
    for (int i = 0; i < 60; ++i)
      clients.emplace_back([&] {
        int fd = connect_to(port);
        if (fd < 0) return;
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
          pollfd p{fd, POLLIN, 0};
          char b = 0;
          if (::poll(&p, 1, 30000) > 0) (void)::recv(fd, &b, 1, 0);
        }
        ::close(fd);
      });
    for (auto& t : clients) t.join();
  }
}
BENCHMARK(BM_BurstOfSixty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
