/*
 * Serves command lines over TCP on the thread that calls Poll, with sockets that never block.
 * Listen opens the port; Poll then accepts peers whose socket owner is allowed, reads one buffer
 * from each ready connection and feeds it to that connection's CTovRequestReader. Serve runs the
 * lines of a finished request through the handler callback and queues one reply byte, which Flush
 * sends at once or in a later Poll. The handler may itself call Poll or Close: polling_ makes the
 * inner Poll return and puts off Close, so connections_ does not change under the request being
 * served.
 */
#include "app/command_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

// The state outlives the call, so a request may arrive split at any byte, and one call may yield
// several events. The bytes BE 00 00 00 02 68 69 give one event with length 2 and text "hi".
void CTovRequestReader::Feed(const uint8_t* data, size_t n, std::vector<Event>* events) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = data[i];
    switch (state_) {
      case State::kStart:
        if (b == kStartByte) {
          state_ = State::kLength;
          length_bytes_ = 0;
          length_ = 0;
        }
        break;
      case State::kLength:
        length_ = (length_ << 8) | b;
        if (++length_bytes_ < 4) break;
        if (length_ > kMaxRequest) {
          events->push_back(Event{true, length_, {}});
          state_ = State::kStart;
        } else if (length_ == 0) {
          // An empty request is complete here. kBody acts only when another byte arrives, so the
          // reply would otherwise wait for the client's next request.
          events->push_back(Event{false, 0, {}});
          state_ = State::kStart;
        } else {
          body_.clear();
          state_ = State::kBody;
        }
        break;
      case State::kBody: {
        // The rest of the body or of the input, whichever is shorter. It is at least 1, because a
        // full body leaves this state at once; the loop's ++i makes up for the byte subtracted
        // below.
        size_t take = std::min<size_t>(n - i, length_ - body_.size());
        body_.append(reinterpret_cast<const char*>(data + i), take);
        i += take - 1;
        if (body_.size() == length_) {
          events->push_back(Event{false, length_, std::move(body_)});
          body_.clear();
          state_ = State::kStart;
        }
        break;
      }
    }
  }
}

std::vector<std::string> split_request_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\0') {
      lines.push_back(std::move(line));
      // A moved-from string has unspecified content, so it is cleared before reuse.
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void read_socket_owners(std::istream& table, std::map<CTovEndpoint, long>* owners) {
  // The kernel prints each 32-bit word of an address as a native integer:
  // an IPv4 address as one word, an IPv6 one as four; a client's IPv6
  // socket reaches an IPv4 server under the mapped address ::ffff:a.b.c.d.
  static const std::string kMapped = "0000000000000000FFFF0000";
  std::string line;
  std::getline(table, line);  // the column heads
  while (std::getline(table, line)) {
    // "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid ..."
    char local[40] = {};
    unsigned long local_port = 0, uid = 0;
    // Three values are stored: address, port and uid. The pairs tx_queue:rx_queue and tr:tm->when
    // hold no blank and count as one field each.
    if (std::sscanf(line.c_str(), " %*s %39[0-9A-Fa-f]:%lx %*s %*x %*s %*s %*s %lu", local, &local_port, &uid) != 3)
      continue;
    std::string a = local;
    for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Removing the 24 digits of the prefix leaves 8, which pass as an IPv4 address below. Other
    // IPv6 addresses keep 32 digits and are skipped.
    if (a.size() == 32 && a.compare(0, kMapped.size(), kMapped) == 0) a.erase(0, kMapped.size());
    if (a.size() != 8 || local_port > 0xFFFF) continue;
    const CTovEndpoint e{static_cast<uint32_t>(std::stoul(a, nullptr, 16)), static_cast<uint16_t>(local_port)};
    owners->emplace(e, static_cast<long>(uid));
  }
}

long socket_owner(std::istream& table, uint32_t address, uint16_t port) {
  std::map<CTovEndpoint, long> owners;
  read_socket_owners(table, &owners);
  auto it = owners.find(CTovEndpoint{address, port});
  return it == owners.end() ? -1 : it->second;
}

namespace {

std::vector<long> proc_socket_owners(const std::vector<CTovEndpoint>& peers) {
  std::map<CTovEndpoint, long> owners;
  for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream table(path);
    if (table.good()) read_socket_owners(table, &owners);
  }
  // One uid per peer in the order of peers, since Accept pairs the two lists by index.
  std::vector<long> out;
  for (const CTovEndpoint& p : peers) {
    auto it = owners.find(p);
    out.push_back(it == owners.end() ? -1 : it->second);
  }
  return out;
}

std::string peer_text(const CTovEndpoint& peer) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = peer.address;
  ::inet_ntop(AF_INET, &a, text, sizeof text);
  return std::string(text) + ":" + std::to_string(peer.port);
}

// The longest listen queue the system allows (the kernel caps a larger
// request at net.core.somaxconn).
int listen_backlog() {
  std::ifstream in("/proc/sys/net/core/somaxconn");
  long n = 0;
  if (in >> n && n > 0) return static_cast<int>(std::min<long>(n, 65535));
  return SOMAXCONN;
}

}  // namespace

CTovCommandServer::CTovCommandServer(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

CTovCommandServer::~CTovCommandServer() { Close(); }

void CTovCommandServer::Close() {
  // Closing now would destroy the connection that Serve still holds by reference, so Poll does it
  // after the last request.
  if (polling_) {
    close_pending_ = true;
    return;
  }
  close_pending_ = false;
  for (Connection& c : connections_)
    if (c.fd >= 0) ::close(c.fd);
  connections_.clear();
  if (listen_fd_ >= 0) ::close(listen_fd_);
  listen_fd_ = -1;
}

namespace {

std::string listen_failure_text(int port, int error) {
  const std::string head = "Command port " + std::to_string(port);
  if (error == EADDRINUSE)
    return head + " is in use; another program (perhaps another Halvarind) serves it. Close that program, or "
                  "choose another port in the [Command server] section of Halvarind.ini in the user directory.";
  return head + " cannot be opened; " + std::strerror(error) + ".";
}

}  // namespace

bool CTovCommandServer::Listen(bool any_address, int port) {
  Close();
  listen_failure_.clear();
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    listen_failure_ = listen_failure_text(port, errno);
    return false;
  }
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(any_address ? INADDR_ANY : INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, listen_backlog()) != 0) {
    // errno is read before close, which could overwrite it.
    listen_failure_ = listen_failure_text(port, errno);
    ::close(fd);
    return false;
  }
  // With port 0 the kernel picks the port, so the bound address is read back to learn it.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  listen_fd_ = fd;
  any_address_ = any_address;
  return true;
}

void CTovCommandServer::Poll(int timeout_ms) {
  if (polling_) return;
  if (listen_fd_ < 0) {
    // Nothing to wait for, but the caller's loop (the silent mode's) must not
    // spin: the timeout is waited all the same.
    if (timeout_ms > 0) ::poll(nullptr, 0, timeout_ms);
    return;
  }
  // Resets the flag on every way out, an exception from a callback included.
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  } busy(polling_);
  std::vector<pollfd> fds;
  fds.push_back(pollfd{listen_fd_, POLLIN, 0});
  // POLLOUT is asked for only while reply bytes wait; an idle socket is nearly always writable,
  // and poll would return at once. Connection i has its entry at fds[i + 1].
  for (const Connection& c : connections_)
    fds.push_back(pollfd{c.fd, static_cast<short>(POLLIN | (c.outbox.empty() ? 0 : POLLOUT)), 0});
  int n = ::poll(fds.data(), fds.size(), timeout_ms);
  if (n <= 0) return;
  // Connections accepted now are served from the next poll on.
  const size_t served = connections_.size();
  // Accept may reallocate connections_, so it runs before the loop takes references into it.
  if (fds[0].revents & POLLIN) Accept();
  for (size_t i = 0; i < served; ++i) {
    Connection& c = connections_[i];
    short ev = fds[i + 1].revents;
    if (ev & POLLOUT) Flush(c);
    if (ev & (POLLIN | POLLHUP | POLLERR)) Read(c);
  }
  // From back to front, so that erase does not shift entries still to be visited.
  for (size_t i = connections_.size(); i-- > 0;) {
    if (!connections_[i].closed) continue;
    ::close(connections_[i].fd);
    connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (close_pending_) {
    // Cleared by hand: busy does so only when Poll returns, and Close would put itself off again.
    polling_ = false;
    Close();
  }
}

void CTovCommandServer::Accept() {
  // Everything waiting in the listen queue is taken first; the owners of
  // all these peers then come from one reading of the socket table.
  std::vector<int> fds;
  std::vector<CTovEndpoint> peers;
  for (;;) {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept4(listen_fd_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;
    }
    // A surplus peer is accepted and closed. Left in the queue, it would keep the listening socket
    // readable and make each poll return at once.
    if (peer.sin_family != AF_INET || connections_.size() + fds.size() >= kMaxConnections) {
      ::close(fd);
      continue;
    }
    fds.push_back(fd);
    peers.push_back(CTovEndpoint{peer.sin_addr.s_addr, ntohs(peer.sin_port)});
  }
  if (fds.empty()) return;
  std::vector<long> owners = peer_owners_ ? peer_owners_(peers) : proc_socket_owners(peers);
  // Missing answers count as unknown owners.
  owners.resize(fds.size(), -1);
  for (size_t i = 0; i < fds.size(); ++i) {
    if (!PeerAllowed(peers[i], owners[i])) {
      ::close(fds[i]);
      continue;
    }
    Connection c;
    c.fd = fds[i];
    connections_.push_back(std::move(c));
  }
}

bool CTovCommandServer::PeerAllowed(const CTovEndpoint& peer, long owner) {
  const long self = static_cast<long>(::geteuid());
  // Listening on every address excuses only an unknown owner; a known uid other than the program's
  // own is refused in both modes.
  if (owner == self || (owner < 0 && any_address_)) return true;
  if (callbacks_.refuse)
    callbacks_.refuse("Command connection from " + peer_text(peer) + " refused: " +
                      (owner < 0 ? std::string("its owner is unknown.")
                                 : "it belongs to another user (uid " + std::to_string(owner) + ")."));
  return false;
}

void CTovCommandServer::Read(Connection& c) {
  // One buffer per connection and poll: a client that keeps sending would
  // otherwise hold the main thread here and starve every other client.
  uint8_t buffer[4096];
  for (;;) {
    ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (n == 0) {
      c.closed = true;
      return;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) c.closed = true;
      return;
    }
    std::vector<CTovRequestReader::Event> events;
    c.reader.Feed(buffer, static_cast<size_t>(n), &events);
    for (const auto& e : events) Serve(c, e);
    // Unread bytes make the next poll report the socket again.
    return;
  }
}

void CTovCommandServer::Serve(Connection& c, const CTovRequestReader::Event& e) {
  // The reply stays 0 when no line fails, and also after a quit. A refusal or another non-zero
  // result makes it 1 and ends the request, but lines before that one have already run.
  char reply = 0;
  if (e.refused) {
    reply = 1;
    if (callbacks_.refuse)
      callbacks_.refuse("Command request of " + std::to_string(e.length) +
                        " bytes refused: a request holds at most 1000 bytes.");
  } else {
    for (const std::string& line : split_request_lines(e.text)) {
      if (line.size() > kMaxLine) {
        reply = 1;
        if (callbacks_.refuse)
          callbacks_.refuse("Command line of " + std::to_string(line.size()) +
                            " characters refused: a line holds at most 499 characters.");
        break;
      }
      if (line.size() < 2) continue;
      int32_t result = callbacks_.handler ? callbacks_.handler(line) : 0;
      if (result == callbacks_.quit_result) {
        if (callbacks_.on_quit) callbacks_.on_quit();
        break;
      }
      if (result != 0) {
        reply = 1;
        break;
      }
    }
  }
  c.outbox.push_back(reply);
  Flush(c);
}

void CTovCommandServer::Flush(Connection& c) {
  while (!c.outbox.empty() && !c.closed) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; the default SIGPIPE would end the
    // program.
    ssize_t n = ::send(c.fd, c.outbox.data(), c.outbox.size(), MSG_NOSIGNAL);
    if (n > 0) {
      c.outbox.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // When the send buffer is full the bytes stay in outbox, and the next Poll asks for POLLOUT.
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) c.closed = true;
      return;
    }
  }
}
