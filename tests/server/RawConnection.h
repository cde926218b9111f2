#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace glyphora_server::testing_support {

// A plain TCP connection to the loopback server, for requests no HTTP client would send.
class RawConnection {
 public:
  // A failed connection does not throw but leaves the descriptor at -1, so callers ask Connected
  // first.
  explicit RawConnection(int port) {
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
  }
  ~RawConnection() { Close(); }
  // A copy would close the same descriptor a second time.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return _fd >= 0; }
  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (_fd >= 0 && sent < bytes.size()) {
      // One call may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing to
      // a connection the server has closed would end the test program with SIGPIPE.
      const ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return sent == bytes.size();
  }
  // What arrives within `seconds`, or until the server closes the connection (`closed` then).
  std::string Read(double seconds, bool* closed = nullptr) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    if (closed != nullptr) *closed = false;
    while (_fd >= 0) {
      // Recomputed each round, so bytes trickling in cannot extend the deadline.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd ready{_fd, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[65536];
      const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        // An orderly close and a receive error are both reported as closed.
        if (closed != nullptr) *closed = true;
        break;
      }
      received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
  }
  // Reads until `count` answers have arrived whole or `seconds` have passed.
  std::string ReadAnswers(std::size_t count, double seconds) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Answers(received) < count && std::chrono::steady_clock::now() < deadline) {
      bool closed = false;
      received += Read(0.05, &closed);
      if (closed) break;
    }
    return received;
  }
  void Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
  }

  // The number of whole answers (head and Content-Length body) in `text`.
  static std::size_t Answers(const std::string& text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (true) {
      const std::size_t head = text.find("\r\n\r\n", pos);
      if (head == std::string::npos) return count;
      const std::size_t length = text.find("Content-Length: ", pos);
      // A length found beyond this head belongs to a later answer, so this body counts as empty.
      // The 16 skips the header name, colon and space.
      const std::size_t size = length != std::string::npos && length < head ? std::stoul(text.substr(length + 16)) : 0;
      if (text.size() < head + 4 + size) return count;
      pos = head + 4 + size;
      ++count;
    }
  }

 private:
  int _fd = -1;
};

}  // namespace glyphora_server::testing_support
