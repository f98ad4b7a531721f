// The command server over real loopback sockets: framing, garbage before the
// start byte, refused lengths and lines, quit, and concurrent clients. The
// server runs on the test's main thread; clients run in threads of their own.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/command_server.h"

namespace {

// Builds one request: the start byte 0xBE, the length as four bytes with the highest first, then
// the text. "-s\n" becomes BE 00 00 00 03 and its three characters.
std::string frame(const std::string& text) {
  std::string r(1, static_cast<char>(0xBE));
  uint32_t n = static_cast<uint32_t>(text.size());
  for (int shift = 24; shift >= 0; shift -= 8) r += static_cast<char>((n >> shift) & 0xFF);
  return r + text;
}

// The header alone, so that a test can announce a length and decide itself which bytes follow.
std::string frame_with_length(uint32_t n) {
  std::string r(1, static_cast<char>(0xBE));
  for (int shift = 24; shift >= 0; shift -= 8) r += static_cast<char>((n >> shift) & 0xFF);
  return r;
}

// Connects to the loopback address and waits for the result. The caller owns the socket and closes
// it; -1 means there is none.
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

void send_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // send may take only part of the bytes, so the loop goes on at done. MSG_NOSIGNAL turns
    // writing to a closed connection into an error instead of a SIGPIPE that would end the test
    // program.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Reads n reply bytes (within 10 s); returns them.
std::string read_replies(int fd, size_t n) {
  std::string out;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (out.size() < n && std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    // The short wait lets the loop look at its deadline again, even when no byte ever comes.
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[64];
    ssize_t got = ::recv(fd, buf, sizeof buf, 0);
    // 0 means the server closed the connection; what came so far is returned without waiting out
    // the deadline.
    if (got <= 0) break;
    // Everything received is kept, also beyond n, so a surplus reply that arrived with the others
    // makes the caller's comparison fail.
    out.append(buf, static_cast<size_t>(got));
  }
  return out;
}

// A listening server whose callbacks record what reaches them. Callbacks run inside Poll, on the
// thread that calls it, while Exchange plays the client in a second thread.
struct ServerFixture {
  std::mutex lock;
  std::vector<std::string> lines;
  std::vector<std::string> refusals;
  bool quit = false;
  // Declared after the members its callbacks use, so it is built after them and destroyed before
  // them.
  CTovCommandServer server{CTovCommandServer::Callbacks{
      [this](const std::string& line) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(line);
        // Matches the quit value handed over below; 1 reports a failed line and 0 a line carried
        // out.
        if (line == "-q") return -112;
        if (line == "-k") return 1;
        return 0;
      },
      -112, [this] { quit = true; },
      [this](const std::string& text) {
        std::lock_guard<std::mutex> g(lock);
        refusals.push_back(text);
      }}};

  // Port 0 lets the kernel pick a free port, which Port() then reports, so tests don't collide
  // over a fixed number.
  ServerFixture() { EXPECT_TRUE(server.Listen(false, 0)); }

  // Sends the bytes from a client thread and serves until the replies came.
  std::string Exchange(const std::string& bytes, size_t replies) {
    // This succeeds before the server is polled, because the kernel completes connections to a
    // listening socket by itself.
    int fd = connect_to(server.Port());
    EXPECT_GE(fd, 0);
    std::string got;
    std::atomic<bool> done{false};
    std::thread client([&] {
      send_all(fd, bytes);
      got = read_replies(fd, replies);
      // Set last, because the loop below stops serving once it sees it; got is read only after the
      // join.
      done = true;
    });
    while (!done) server.Poll(20);
    client.join();
    ::close(fd);
    return got;
  }
};

}  // namespace

TEST(RequestReaderTest, SplitsLinesAtLfAndNulAndDropsCr) {
  EXPECT_EQ(split_request_lines("-ia.hva\r\n-ib.hva\n"), (std::vector<std::string>{"-ia.hva", "-ib.hva"}));
  // The explicit length keeps the NUL in the string. NUL and LF each end a line, so the empty line
  // between them is kept, and y counts without an end of its own.
  EXPECT_EQ(split_request_lines(std::string("x\0\ny", 4)), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_TRUE(split_request_lines("").empty());
}

TEST(RequestReaderTest, RequestsArriveByteByByte) {
  CTovRequestReader reader;
  std::vector<CTovRequestReader::Event> events;
  // The refused header is followed directly by another request, without the 1001 bytes it
  // announces.
  std::string bytes = "AB" + frame("-s\n") + frame("") + frame_with_length(1001) + frame("-x\n");
  for (char c : bytes) {
    uint8_t b = static_cast<uint8_t>(c);
    // With one byte per call the reader has to keep its state between calls, in the middle of the
    // length as well as of the text.
    reader.Feed(&b, 1, &events);
  }
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].text, "-s\n");
  // A request of length 0 is an event too, which is why an empty frame gets a reply.
  EXPECT_EQ(events[1].length, 0u);
  EXPECT_TRUE(events[2].refused);
  EXPECT_EQ(events[2].length, 1001u);
  // Found although no body came: after refusing a length the reader looks for the next start byte
  // at once and does not count off the announced bytes.
  EXPECT_EQ(events[3].text, "-x\n");
}

TEST(CommandServerTest, GarbageBeforeTheStartByteIsSkipped) {
  ServerFixture f;
  // The expected reply is built by count, since a plain "\0" literal would turn into an empty
  // string.
  EXPECT_EQ(f.Exchange("\x41\x42" + frame("-ia.hva\r\n-ib.hva\n"), 1), std::string(1, '\0'));
  EXPECT_EQ(f.lines, (std::vector<std::string>{"-ia.hva", "-ib.hva"}));
}

TEST(CommandServerTest, EveryRequestGetsOneByteThatSaysWhetherItRan) {
  // 0: carried out; 1: a line failed (the rest skipped) or the request was refused.
  struct Case {
    std::string bytes;
    char reply;
    // The lines that reached the callback: a failing -k is among them, a line without a leading
    // dash is passed over without failing, and a refused request leaves none.
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {frame(""), 0, {}},
      {frame("-ia.hva\n-ib.hva\n"), 0, {"-ia.hva", "-ib.hva"}},
      {frame("-k\n-ia.hva\n"), 1, {"-k"}},
      {frame("-ia.hva\n-k\n"), 1, {"-ia.hva", "-k"}},
      {frame("x\n-ic.hva\n"), 0, {"-ic.hva"}},
      {frame("-q\n"), 0, {"-q"}},
      {frame_with_length(1001) + std::string(1001, 'z'), 1, {}},
      {frame("-" + std::string(609, 'a') + "\n"), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    ServerFixture f;
    EXPECT_EQ(f.Exchange(c.bytes, 1), std::string(1, c.reply));
    EXPECT_EQ(f.lines, c.lines);
  }
  // Several requests on one connection: one byte each, in order.
  ServerFixture f;
  // The replies are raw bytes 1, 0, 1, and the length is needed because of the NUL among them. A
  // failed request does not stop the later ones.
  EXPECT_EQ(f.Exchange(frame("-k\n") + frame("-ia.hva\n") + frame("-k\n"), 3), std::string("\1\0\1", 3));
}

TEST(CommandServerTest, OversizedRequestsAndLinesAreRefusedAndServingGoesOn) {
  ServerFixture f;
  std::string long_line(500, 'a');
  // Four requests on one connection. The 5000 z bytes hold no start byte, so they are skipped like
  // garbage until the next request begins.
  std::string got = f.Exchange(frame_with_length(5000) + std::string(5000, 'z') + frame("-ia.hva\n") +
                                   frame("-" + long_line + "\n-ib.hva\n") + frame("-ic.hva\n"),
                               4);
  EXPECT_EQ(got, std::string("\1\0\1\0", 4));
  // -ib.hva is missing although it is short enough: one line that is too long refuses its whole
  // request before any line runs.
  EXPECT_EQ(f.lines, (std::vector<std::string>{"-ia.hva", "-ic.hva"}));
  ASSERT_EQ(f.refusals.size(), 2u);
  EXPECT_NE(f.refusals[0].find("5000 bytes refused"), std::string::npos);
  // The dash counts too: 1 + 500 characters.
  EXPECT_NE(f.refusals[1].find("501 characters refused"), std::string::npos);
  // A line of exactly 499 characters is served.
  ServerFixture g;
  g.Exchange(frame("-" + std::string(498, 'b') + "\n"), 1);
  EXPECT_EQ(g.lines.size(), 1u);
}

TEST(CommandServerTest, QuitStopsTheRequestAndStillAnswers) {
  ServerFixture f;
  // The line after -q is dropped, yet the reply is 0, because quitting is no failure.
  EXPECT_EQ(f.Exchange(frame("-q\n-ia.hva\n"), 1), std::string(1, '\0'));
  EXPECT_TRUE(f.quit);
  EXPECT_EQ(f.lines, (std::vector<std::string>{"-q"}));
}

TEST(CommandServerTest, CloseFromInsideARequestWaitsForItsEnd) {
  // Filled in after construction, since the callback needs the server it belongs to.
  CTovCommandServer* self = nullptr;
  int served = 0;
  CTovCommandServer server{CTovCommandServer::Callbacks{[&](const std::string&) {
                                                          ++served;
                                                          // This nested Poll must not start serving the
                                                          // request again; served would then exceed the two
                                                          // lines sent.
                                                          self->Poll(0);  // a modal box polling again
                                                          // Called while the request is still being served, so
                                                          // closing has to wait: the second line still runs
                                                          // and the reply still goes out before the server
                                                          // stops listening.
                                                          self->Close();
                                                          return 0;
                                                        },
                                                        -112, {}, {}}};
  self = &server;
  ASSERT_TRUE(server.Listen(false, 0));
  int fd = connect_to(server.Port());
  send_all(fd, frame("-ia.hva\n-ib.hva\n"));
  std::string got;
  std::thread client([&] { got = read_replies(fd, 1); });
  // The bound of 200 rounds ends the loop even if the server never closes.
  for (int i = 0; i < 200 && server.Listening(); ++i) server.Poll(20);
  client.join();
  ::close(fd);
  EXPECT_EQ(got, std::string(1, '\0'));
  EXPECT_EQ(served, 2);
  EXPECT_FALSE(server.Listening());
}

TEST(CommandServerTest, EightClientsOfTwentyFiveRequestsAreAllAnswered) {
  ServerFixture f;
  constexpr int kClients = 8, kRequests = 25;
  std::atomic<int> finished{0};
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      int fd = connect_to(f.server.Port());
      for (int r = 0; r < kRequests; ++r) {
        send_all(fd, frame("-i" + std::to_string(c) + "_" + std::to_string(r) + ".hva\n"));
        // Each client waits for its reply before sending again, so at most eight requests are
        // pending at a time, one per connection.
        if (read_replies(fd, 1) == std::string(1, '\0')) ++answered;
      }
      ::close(fd);
      ++finished;
    });
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (finished < kClients && std::chrono::steady_clock::now() < until) f.server.Poll(20);
  for (auto& t : clients) t.join();
  EXPECT_EQ(answered.load(), kClients * kRequests);
  // Counted separately from the replies, so a request that was answered but never handed to the
  // callback shows up.
  EXPECT_EQ(f.lines.size(), static_cast<size_t>(kClients * kRequests));
}

TEST(CommandServerTest, AClientThatKeepsSendingDoesNotStarveTheOthers) {
  // Client a always has its next request waiting by the time the last one
  // is served; b sent one request. b must be served while a still sends.
  constexpr int kCap = 2000;
  // Assigned after the server is built; the callback captures it by reference to send the client's
  // next request.
  int a = -1;
  int a_served = 0;
  int a_served_when_b = -1;
  CTovCommandServer server{CTovCommandServer::Callbacks{[&](const std::string& line) {
                                                          if (line == "-b") a_served_when_b = a_served;
                                                          // The next request goes out before the current one
                                                          // is answered, so this client is never idle. The cap
                                                          // ends the chain if the other client is never
                                                          // served.
                                                          if (line == "-a" && ++a_served < kCap)
                                                            send_all(a, frame("-a\n"));
                                                          return 0;
                                                        },
                                                        -112, {}, {}}};
  ASSERT_TRUE(server.Listen(false, 0));
  a = connect_to(server.Port());
  int b = connect_to(server.Port());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // Sent first, so that the busy client is already waiting when the other one's request arrives.
  send_all(a, frame("-a\n"));
  send_all(b, frame("-b\n"));
  for (int i = 0; i < 500 && a_served_when_b < 0; ++i) server.Poll(20);
  EXPECT_GE(a_served_when_b, 0);
  // A server that emptied the busy connection first would come to 2000 here; 100 leaves room for
  // ordinary alternation.
  EXPECT_LT(a_served_when_b, 100);
  server.Close();
  ::close(a);
  ::close(b);
}

TEST(CommandServerTest, PollWithoutASocketStillWaitsItsTimeout) {
  // The silent mode loops on Poll(100); a server whose port was taken must
  // not turn that loop into a busy spin.
  CTovCommandServer taken{CTovCommandServer::Callbacks{}};
  ASSERT_TRUE(taken.Listen(false, 0));
  CTovCommandServer unbound{CTovCommandServer::Callbacks{}};
  // The first server still holds the port, so this one ends up without a socket.
  ASSERT_FALSE(unbound.Listen(false, taken.Port()));
  CTovCommandServer closed{CTovCommandServer::Callbacks{}};
  ASSERT_TRUE(closed.Listen(false, 0));
  closed.Close();
  for (CTovCommandServer* s : {&unbound, &closed}) {
    auto start = std::chrono::steady_clock::now();
    s->Poll(150);
    // Slightly less than the 150 ms asked for, to allow for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140));
  }
}

// A non-loopback IPv4 address of this machine, 0 when it has none.
uint32_t other_local_address() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return 0;
  uint32_t found = 0;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface may have no address at all, in which case ifa_addr is null.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    uint32_t ip = ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
    // The whole 127.x.x.x range is loopback. The address is kept in host byte order, and reachable
    // converts it back.
    if ((ip >> 24) != 127) found = ip;
  }
  ::freeifaddrs(list);
  return found;
}

bool reachable(uint32_t ip, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(ip);
  // A completed connect is enough; the server need not accept or be polled for it.
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

TEST(CommandServerTest, ListensOnLoopbackUnlessAskedForEveryAddress) {
  const uint32_t other = other_local_address();
  if (other == 0) GTEST_SKIP() << "no non-loopback IPv4 address";
  CTovCommandServer loopback{CTovCommandServer::Callbacks{}};
  ASSERT_TRUE(loopback.Listen(false, 0));
  EXPECT_TRUE(reachable(INADDR_LOOPBACK, loopback.Port()));
  EXPECT_FALSE(reachable(other, loopback.Port()));
  CTovCommandServer every{CTovCommandServer::Callbacks{}};
  ASSERT_TRUE(every.Listen(true, 0));
  EXPECT_TRUE(reachable(other, every.Port()));
  CTovCommandServer second{CTovCommandServer::Callbacks{}};
  EXPECT_FALSE(second.Listen(false, loopback.Port()));  // the port is taken
}

TEST(CommandServerTest, TheOwnerOfAPeerSocketComesFromTheKernelTable) {
  // 127.0.0.1:40000 (owner 1000) talking to 127.0.0.1:7483 (owner 0).
  const std::string table =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 0100007F:1D3B 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1 1\n"
      "   1: 0100007F:9C40 0100007F:1D3B 01 00000000:00000000 00:00000000 00000000  1000        0 2 1\n";
  const uint32_t loopback = htonl(INADDR_LOOPBACK);
  struct Case {
    uint16_t port;
    long owner;
  };
  // Port 7483 is also the remote end of row 1, but its owner must come from row 0, where it is the
  // local end. 40001 is in no row and gives -1.
  for (const Case& c : {Case{40000, 1000}, Case{7483, 0}, Case{40001, -1}}) {
    std::istringstream in(table);
    EXPECT_EQ(socket_owner(in, loopback, c.port), c.owner) << c.port;
  }
  std::istringstream other(table);
  EXPECT_EQ(socket_owner(other, htonl(0x0A000001), 40000), -1);
  // An IPv6 client reaches the server under ::ffff:127.0.0.1.
  std::istringstream v6("  sl  local_address                         remote_address                        st\n"
                        "   0: 0000000000000000FFFF00000100007F:9C41 0000000000000000FFFF00000100007F:1D3B 01 "
                        "00000000:00000000 00:00000000 00000000  1001        0 3 1\n");
  EXPECT_EQ(socket_owner(v6, loopback, 40001), 1001);
  // The real table knows the test's own client socket.
  ServerFixture f;
  int fd = connect_to(f.server.Port());
  sockaddr_in local{};
  socklen_t len = sizeof local;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len), 0);
  std::ifstream proc("/proc/net/tcp");
  // The address is passed in network byte order, the port in host order. A socket belongs to the
  // user who created it, here the test itself.
  EXPECT_EQ(socket_owner(proc, local.sin_addr.s_addr, ntohs(local.sin_port)), static_cast<long>(::geteuid()));
  ::close(fd);
}

TEST(CommandServerTest, PeersOfAnotherUserAreClosedWithoutAReply) {
  const long self = static_cast<long>(::geteuid());
  struct Case {
    long owner;
    bool served;
  };
  // An owner that can't be determined (-1) is turned away just like another user.
  for (const Case& c : {Case{self + 1, false}, Case{-1, false}, Case{self, true}}) {
    SCOPED_TRACE(c.owner);
    ServerFixture f;
    // Replaces the lookup of owners; the result needs one entry per peer, in the same order.
    f.server.SetPeerOwners([&](const std::vector<CTovEndpoint>& peers) { return std::vector<long>(peers.size(), c.owner); });
    // A refused client gets no byte, only the end of the stream, so the read returns empty.
    EXPECT_EQ(f.Exchange(frame("-ia.hva\n"), 1), c.served ? std::string(1, '\0') : std::string());
    EXPECT_EQ(f.lines.size(), c.served ? 1u : 0u);
    ASSERT_EQ(f.refusals.size(), c.served ? 0u : 1u);
    if (!c.served) {
      // Only the beginning is compared, because the client's port differs from run to run.
      EXPECT_NE(f.refusals[0].find("Command connection from 127.0.0.1:"), std::string::npos);
    }
  }
}

TEST(CommandServerTest, ATakenPortSaysSo) {
  CTovCommandServer taken{CTovCommandServer::Callbacks{}};
  ASSERT_TRUE(taken.Listen(false, 0));
  EXPECT_EQ(taken.ListenFailure(), "");
  CTovCommandServer second{CTovCommandServer::Callbacks{}};
  ASSERT_FALSE(second.Listen(false, taken.Port()));
  // Only the text up to the semicolon is fixed, with the port number in it.
  EXPECT_EQ(second.ListenFailure().rfind("Command port " + std::to_string(taken.Port()) + " is in use; ", 0), 0u);
}

// A socket connecting to the port without waiting; -1 on failure.
int start_connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // EINPROGRESS is the normal answer of a non-blocking connect: the connection is completed in the
  // background and its result is fetched later.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(CommandServerTest, ABurstOfSixtyClientsIsQueuedAcceptedTogetherAndAnswered) {
  // The kernel drops a connection request that finds the listen queue full,
  // and the client sends it again only a second later: all 60 connections
  // must complete while the server is not yet polled.
  constexpr int kClients = 60;
  ServerFixture f;
  std::vector<size_t> batches;
  f.server.SetPeerOwners([&](const std::vector<CTovEndpoint>& peers) {
    // One entry per lookup, so the list shows how many peers were asked about together.
    batches.push_back(peers.size());
    return std::vector<long>(peers.size(), static_cast<long>(::geteuid()));
  });
  std::vector<pollfd> clients;
  for (int i = 0; i < kClients; ++i) {
    const int fd = start_connect(f.server.Port());
    ASSERT_GE(fd, 0);
    clients.push_back(pollfd{fd, POLLOUT, 0});
  }
  int connected = 0;
  std::vector<bool> done(kClients, false);
  // Less than the second after which a dropped request is sent again, so a queue that is too short
  // can't pass by way of the repeat.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
  while (connected < kClients && std::chrono::steady_clock::now() < until) {
    ::poll(clients.data(), clients.size(), 20);
    for (int i = 0; i < kClients; ++i) {
      if (done[static_cast<size_t>(i)] || !(clients[static_cast<size_t>(i)].revents & POLLOUT)) continue;
      // POLLOUT only says that the attempt is over; SO_ERROR tells whether it succeeded.
      int error = 0;
      socklen_t len = sizeof error;
      ::getsockopt(clients[static_cast<size_t>(i)].fd, SOL_SOCKET, SO_ERROR, &error, &len);
      if (error == 0) ++connected;
      done[static_cast<size_t>(i)] = true;
      // A connected socket stays writable, so without this poll would return at once each round
      // and the loop would spin.
      clients[static_cast<size_t>(i)].events = 0;
    }
  }
  EXPECT_EQ(connected, kClients);
  // The requests wait in the kernel's buffers until the server accepts the connections.
  for (const pollfd& c : clients) send_all(c.fd, frame("-ia.hva\n"));
  // Every queued connection is taken in one step with one owner lookup.
  f.server.Poll(100);
  EXPECT_EQ(batches, std::vector<size_t>{static_cast<size_t>(kClients)});
  EXPECT_EQ(f.server.ConnectionCount(), static_cast<size_t>(kClients));
  int answered = 0;
  const auto serve_until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<bool> got(kClients, false);
  while (answered < kClients && std::chrono::steady_clock::now() < serve_until) {
    f.server.Poll(10);
    for (int i = 0; i < kClients; ++i) {
      char b = 1;
      // Must not wait: this same thread polls the server, so blocking on one client would stop the
      // replies to all of them.
      if (!got[static_cast<size_t>(i)] && ::recv(clients[static_cast<size_t>(i)].fd, &b, 1, MSG_DONTWAIT) == 1) {
        got[static_cast<size_t>(i)] = true;
        if (b == 0) ++answered;
      }
    }
  }
  EXPECT_EQ(answered, kClients);
  for (const pollfd& c : clients) ::close(c.fd);
}
