/*
 * Runs an epoll loop that accepts HTTP connections, collects their bytes and answers complete
 * requests. Bytes go from OnReadable into in, Serve cuts requests off it and calls the handler,
 * AppendAnswer writes to out, and Flush sends that and switches between reading and writing. Each
 * loop keeps its connections in its own map, while the listening socket, the stop descriptor and
 * the count of open connections are shared. Close, and Flush when it returns false, destroy the
 * Connection, so callers must not use their reference afterwards.
 */
#include "server/http/ConnectionLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace glyphora_server {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kMaxEvents = 256;
// Bounds how long epoll_wait sleeps, and so how late a passed deadline is noticed on a quiet
// server.
constexpr int kTickMilliseconds = 100;

const char* StatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
  }
}

std::string PeerAddress(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  return text;
}

HttpAnswer ErrorAnswer(int status) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = "\"error\"";
  return answer;
}

}  // namespace

ConnectionLoop::ConnectionLoop(Shared shared)
    : _shared(shared), _parser(RequestParser::Limits{shared.limits.maxHeaderBytes, shared.limits.maxBodyBytes}) {
  _epollFd = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event listen{};
  // Only one loop wakes for each waiting connection.
  listen.events = EPOLLIN | EPOLLEXCLUSIVE;
  listen.data.fd = _shared.listenFd;
  ::epoll_ctl(_epollFd, EPOLL_CTL_ADD, _shared.listenFd, &listen);
  epoll_event stop{};
  stop.events = EPOLLIN;
  stop.data.fd = _shared.stopFd;
  ::epoll_ctl(_epollFd, EPOLL_CTL_ADD, _shared.stopFd, &stop);
}

// Close erases its entry, so the loop ends when the map is empty; it also gives each place back to
// the shared count.
ConnectionLoop::~ConnectionLoop() {
  while (!_connections.empty()) Close(_connections.begin()->second);
  if (_epollFd >= 0) ::close(_epollFd);
}

void ConnectionLoop::Run() {
  std::vector<epoll_event> events(kMaxEvents);
  Clock::time_point nextSweep = Clock::now();
  while (true) {
    const int count = ::epoll_wait(_epollFd, events.data(), kMaxEvents, kTickMilliseconds);
    if (count < 0 && errno != EINTR) return;
    for (int i = 0; i < count; ++i) {
      const int fd = events[i].data.fd;
      // The descriptor is not read here, so it stays readable for any other loop that watches it.
      if (fd == _shared.stopFd) return;
      if (fd == _shared.listenFd) {
        Accept();
        continue;
      }
      const auto it = _connections.find(fd);
      if (it == _connections.end()) continue;
      Connection& connection = it->second;
      if ((events[i].events & EPOLLOUT) != 0) {
        // False means that Flush has closed the connection, so the reference is dead.
        if (!Flush(connection)) continue;
      }
      if ((events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) OnReadable(connection);
    }
    const Clock::time_point now = Clock::now();
    // The sweep depends on the clock and not on an empty wait, so deadlines are checked under
    // constant traffic too.
    if (now >= nextSweep) {
      ExpireConnections();
      nextSweep = now + std::chrono::milliseconds(kTickMilliseconds);
    }
  }
}

void ConnectionLoop::Accept() {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int fd = ::accept4(_shared.listenFd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  // fetch_add returns the count before the addition: with a cap of 512, a 511 lets this one in as
  // the last, and a 512 is refused and taken back. Counting first keeps two loops from both taking
  // the last place.
  if (_shared.open.fetch_add(1) >= _shared.limits.maxConnections) {
    _shared.open.fetch_sub(1);
    Refuse(fd);
    return;
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  Connection& connection = _connections[fd];
  connection.fd = fd;
  connection.peer = PeerAddress(address);
  connection.deadline = Clock::now() + _shared.limits.idleTime;
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP;
  event.data.fd = fd;
  ::epoll_ctl(_epollFd, EPOLL_CTL_ADD, fd, &event);
}

// Past the cap the client hears at once that the server is busy, and the socket is closed.
void ConnectionLoop::Refuse(int fd) {
  // The length 7 is the word error with its two quotes, so body and length must change together.
  static constexpr char kBusy[] =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: 7\r\n"
      "Retry-After: 1\r\nConnection: close\r\n\r\n\"error\"";
  // One attempt without waiting: the notice may be lost, but a full socket cannot hold up the
  // loop.
  const ssize_t ignored = ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  (void)ignored;
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
  if (_shared.refusals) _shared.refusals("", 503, "the connection cap is reached");
}

// Reads one chunk of at most 64 KiB; epoll reports the socket again while more is waiting, so the
// other connections get their turn in between.
void ConnectionLoop::OnReadable(Connection& connection) {
  char buffer[kReadChunk];
  const ssize_t n = ::recv(connection.fd, buffer, sizeof buffer, 0);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    Close(connection);
    return;
  }
  if (n < 0) return;
  if (connection.closeAfterWrite) return;  // the rest of a refused request is not read
  connection.in.append(buffer, static_cast<std::size_t>(n));
  Serve(connection);
}

void ConnectionLoop::Serve(Connection& connection) {
  while (!connection.in.empty() && !connection.closeAfterWrite) {
    HttpRequest request;
    // A partial request stays in the buffer and is handed to the parser again from its start when
    // more bytes come.
    const RequestParser::Result result = _parser.Parse(connection.in, request);
    if (result.outcome == RequestParser::Outcome::NeedMore) {
      // The deadline is set once, at the first partial read, so bytes that trickle in do not
      // extend it.
      if (!connection.requestStarted) {
        connection.requestStarted = true;
        connection.deadline = Clock::now() + _shared.limits.requestTime;
      }
      if (result.expectsContinue && !connection.continueSent) {
        connection.continueSent = true;
        connection.out += "HTTP/1.1 100 Continue\r\n\r\n";
      }
      break;
    }
    if (result.outcome == RequestParser::Outcome::Refused) {
      if (_shared.refusals) _shared.refusals(connection.peer, result.status, result.reason);
      AppendAnswer(connection, ErrorAnswer(result.status), false);
      // After a refusal the start of the next request is not known, so the rest is thrown away and
      // the connection closes once the answer is sent.
      connection.in.clear();
      break;
    }
    connection.in.erase(0, result.consumed);
    connection.requestStarted = false;
    connection.continueSent = false;
    request.peer = connection.peer;
    // A HEAD is answered as its GET would be, with the GET body's length but without the body.
    const bool withBody = request.method != "HEAD";
    // The handler runs on this thread, so the loop's other connections wait until it returns.
    AppendAnswer(connection, _shared.handler(request), request.keepAlive, withBody);
  }
  if (connection.in.empty() && !connection.requestStarted) connection.deadline = Clock::now() + _shared.limits.idleTime;
  // Must stay last, as it may destroy the connection.
  Flush(connection);
}

void ConnectionLoop::AppendAnswer(Connection& connection, const HttpAnswer& answer, bool keepAlive, bool withBody) {
  std::string& out = connection.out;
  out += "HTTP/1.1 ";
  out += std::to_string(answer.status);
  out += ' ';
  out += StatusText(answer.status);
  out += "\r\nContent-Type: ";
  out += answer.contentType;
  out += "\r\nContent-Length: ";
  out += std::to_string(answer.body.size());
  for (const auto& [name, value] : answer.headers) {
    out += "\r\n";
    out += name;
    out += ": ";
    out += value;
  }
  // Each header is written with its line break in front, so this ends the last one and adds the
  // empty line before the body.
  out += keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
  if (withBody) out += answer.body;
  if (!keepAlive) connection.closeAfterWrite = true;
}

// Sends out from the offset sent: if 60000 of 100000 bytes go out, sent is 60000 and the next
// call, on EPOLLOUT, goes on there. Returns false once the connection is gone.
bool ConnectionLoop::Flush(Connection& connection) {
  while (connection.sent < connection.out.size()) {
    const ssize_t n = ::send(connection.fd, connection.out.data() + connection.sent, connection.out.size() - connection.sent,
                             MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      Watch(connection, true);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Close(connection);
      return false;
    }
    connection.sent += static_cast<std::size_t>(n);
  }
  connection.out.clear();
  connection.sent = 0;
  if (connection.closeAfterWrite) {
    Close(connection);
    return false;
  }
  Watch(connection, false);
  return true;
}

void ConnectionLoop::Watch(Connection& connection, bool forWriting) {
  if (connection.writing == forWriting) return;
  connection.writing = forWriting;
  epoll_event event{};
  // Nothing more is read while answers wait to be sent: a client that never reads cannot make
  // the server buffer answers without end.
  event.events = forWriting ? EPOLLOUT : (EPOLLIN | EPOLLRDHUP);
  event.data.fd = connection.fd;
  ::epoll_ctl(_epollFd, EPOLL_CTL_MOD, connection.fd, &event);
}

void ConnectionLoop::Close(Connection& connection) {
  // Copied first, because erase destroys the connection that holds it.
  const int fd = connection.fd;
  ::epoll_ctl(_epollFd, EPOLL_CTL_DEL, fd, nullptr);
  ::close(fd);
  _connections.erase(fd);
  _shared.open.fetch_sub(1);
}

void ConnectionLoop::ExpireConnections() {
  const Clock::time_point now = Clock::now();
  // Gathered first, because closing erases from the map and would invalidate the running iterator.
  std::vector<int> expired;
  for (const auto& [fd, connection] : _connections) {
    if (now >= connection.deadline) expired.push_back(fd);
  }
  for (const int fd : expired) {
    Connection& connection = _connections.at(fd);
    // Unsent output means that the client is slow to read, so it is closed without a further
    // answer.
    if (connection.requestStarted && connection.out.empty()) {
      // A request that did not arrive in time hears why before the connection closes.
      if (_shared.refusals) _shared.refusals(connection.peer, 408, "the request did not arrive in time");
      AppendAnswer(connection, ErrorAnswer(408), false);
      connection.in.clear();
      // If the 408 cannot go out whole, out stays filled and the next sweep closes the connection.
      Flush(connection);
    } else {
      Close(connection);
    }
  }
}

}  // namespace glyphora_server
