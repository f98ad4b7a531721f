// The TCP command server: other programs send command lines, each processed
// like one argument of the program's own command line.
//
// Wire format (client to server): bytes before the start byte 0xBE are
// dropped; a request is 0xBE, a 32-bit big-endian length N (at most 1000)
// and N bytes of text: lines separated by LF or NUL, CR dropped anywhere.
// Each line of 2 to 499 characters is handed to the line handler; a quit
// result closes the application, any other non-zero result skips the rest of
// the request. After each request the server writes one zero byte, also
// after a refused one.
//
// Refusals (the server goes on serving): a length over 1000 (the bytes after
// the length field are then dropped like any bytes before a start byte) and
// a line over 499 characters (the rest of that request is skipped). Both
// are reported through the refusal callback (the Error window).
//
// Only the program's own user may drive it: a connection is accepted when
// the kernel's socket table (/proc/net/tcp) shows that the peer's socket
// belongs to the program's user; any other is closed without a reply and
// reported through the refusal callback. A peer that is not in the table
// (another host) is accepted only when the server listens on every address,
// which the user asked for.
//
// The server listens on 127.0.0.1 unless asked for every local IPv4 address.
// It uses plain POSIX sockets without blocking and is served by Poll on the
// main thread, so it needs no event loop of any GUI library: the silent mode
// polls in its own loop, the interactive mode from a timer.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// The framing of one connection: bytes in, complete requests out.
class CTovRequestReader {
 public:
  static constexpr uint8_t kStartByte = 0xBE;
  static constexpr uint32_t kMaxRequest = 1000;

  struct Event {
    bool refused = false;  // an over-long length field
    uint32_t length = 0;
    std::string text;      // the request text (empty when refused)
  };

  void Feed(const uint8_t* data, size_t n, std::vector<Event>* events);

 private:
  enum class State { kStart, kLength, kBody };
  State state_ = State::kStart;
  int length_bytes_ = 0;
  uint32_t length_ = 0;
  std::string body_;
};

// The lines of a request text (LF or NUL end a line, CR is dropped; a last
// line without an end counts too).
std::vector<std::string> split_request_lines(const std::string& text);

// A TCP endpoint: the IPv4 address in network byte order, the port in host order.
struct CTovEndpoint {
  uint32_t address = 0;
  uint16_t port = 0;
  bool operator<(const CTovEndpoint& o) const {
    return address != o.address ? address < o.address : port < o.port;
  }
};

// The owner uids of the IPv4 sockets in a table of the form of /proc/net/tcp
// or /proc/net/tcp6 (IPv4-mapped IPv6 addresses count as their IPv4
// address), added to *owners by local endpoint.
void read_socket_owners(std::istream& table, std::map<CTovEndpoint, long>* owners);
// The owner uid of the socket bound to the address:port in such a table; -1
// when no line has that local address.
long socket_owner(std::istream& table, uint32_t address, uint16_t port);

class CTovCommandServer {
 public:
  static constexpr size_t kMaxLine = 499;
  static constexpr size_t kMaxConnections = 64;
  static constexpr int kDefaultPort = 7483;

  // handler: processes one line and returns the command-line result;
  // quit_result: the result that closes the application; on_quit: called
  // once such a line was processed; refuse: receives the refusal texts.
  struct Callbacks {
    std::function<int32_t(const std::string&)> handler;
    int32_t quit_result = -112;
    std::function<void()> on_quit;
    std::function<void(const std::string&)> refuse;
  };
  // Where the owner uids of peer sockets come from: one call per batch of
  // accepted connections, one uid per peer (-1 when unknown); by default
  // one reading of /proc/net/tcp and /proc/net/tcp6.
  using PeerOwners = std::function<std::vector<long>(const std::vector<CTovEndpoint>&)>;

  explicit CTovCommandServer(Callbacks callbacks);
  void SetPeerOwners(PeerOwners owners) { peer_owners_ = std::move(owners); }
  ~CTovCommandServer();
  CTovCommandServer(const CTovCommandServer&) = delete;
  CTovCommandServer& operator=(const CTovCommandServer&) = delete;

  // Binds and listens (port 0 takes a free port); false when the port
  // cannot be bound (the program then runs without a command server).
  bool Listen(bool any_address, int port);
  bool Listening() const { return listen_fd_ >= 0; }
  int Port() const { return port_; }
  // Why the last Listen failed, in words ("Command port 7483 is in use; ..."),
  // empty after a successful one.
  const std::string& ListenFailure() const { return listen_failure_; }

  // Waits at most timeout_ms for activity, then accepts new connections,
  // reads what arrived, serves complete requests and drops closed
  // connections. Requests are served one at a time, each completely; a
  // call made while a request is being served (a modal box's event loop
  // polling again) returns at once. Without a listening socket (the port
  // could not be bound, or Close) it only waits timeout_ms.
  void Poll(int timeout_ms);
  size_t ConnectionCount() const { return connections_.size(); }

  // Closes every connection and the listening socket (at the end of the
  // request being served when called from inside one).
  void Close();

 private:
  struct Connection {
    int fd = -1;
    CTovRequestReader reader;
    std::string outbox;  // reply bytes not yet sent
    bool closed = false;
  };

  void Accept();
  // True when a peer whose socket has that owner may drive the program.
  bool PeerAllowed(const CTovEndpoint& peer, long owner);
  void Read(Connection& c);
  void Serve(Connection& c, const CTovRequestReader::Event& e);
  void Flush(Connection& c);

  Callbacks callbacks_;
  PeerOwners peer_owners_;
  int listen_fd_ = -1;
  int port_ = 0;
  bool any_address_ = false;
  std::string listen_failure_;
  bool polling_ = false;
  bool close_pending_ = false;
  std::vector<Connection> connections_;
};
