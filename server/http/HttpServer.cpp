/*
 * Opens the listening socket and runs several event loops on it. Bind must succeed before Run,
 * which otherwise returns at once. Each ConnectionLoop gets references to the same limits,
 * callbacks and open-connection counter, plus the two descriptors, which stay owned here and are
 * closed in the destructor. Stop only writes to the eventfd that the loops watch.
 */
#include "server/http/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "server/http/ConnectionLoop.h"

namespace glyphora_server {

HttpServer::HttpServer(Limits limits, Handler handler, RefusalSink refusals)
    : _limits(limits), _handler(std::move(handler)), _refusals(std::move(refusals)) {
  _stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

HttpServer::~HttpServer() {
  if (_listenFd >= 0) ::close(_listenFd);
  if (_stopFd >= 0) ::close(_stopFd);
}

int HttpServer::Bind(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  int bound = -1;
  // Tries each resolved address in turn and stops at the first that binds and listens, because
  // _listenFd is then set.
  for (addrinfo* a = found; a != nullptr && _listenFd < 0; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      ::close(fd);
      continue;
    }
    // Asks the kernel for the bound address, as with port 0 the real number is known only now.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    bound = ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                                 : reinterpret_cast<sockaddr_in&>(address).sin_port);
    _listenFd = fd;
  }
  ::freeaddrinfo(found);
  return _listenFd >= 0 ? bound : -1;
}

void HttpServer::Run() {
  if (_listenFd < 0 || _stopFd < 0) return;
  const ConnectionLoop::Shared shared{_limits, _handler, _refusals, _listenFd, _stopFd, _open};
  std::vector<std::thread> others;
  // Counts from 1 because the calling thread runs a loop too: threads = 4 starts three more.
  for (int i = 1; i < _limits.threads; ++i) {
    others.emplace_back([shared] { ConnectionLoop(shared).Run(); });
  }
  ConnectionLoop(shared).Run();
  // The loops refer to members of this object, so Run returns only after the last has ended.
  for (std::thread& thread : others) thread.join();
}

void HttpServer::Stop() {
  // The eventfd stays readable, so every loop sees it; write() is safe in a signal handler.
  const std::uint64_t one = 1;
  const ssize_t ignored = ::write(_stopFd, &one, sizeof one);
  (void)ignored;
}

}  // namespace glyphora_server
