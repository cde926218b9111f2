#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/http/HttpRequest.h"

namespace glyphora_server {

// A small HTTP/1.1 server on epoll. Several event loops share one listening socket; each loop
// owns the connections it accepted. Connections are kept alive, pipelined requests are answered
// in order, and all answers that are ready go out in one send() with TCP_NODELAY set. A HEAD
// request's answer goes out without its body (the handler answers it as it would the GET).
// Held against slow or idle clients: a request must arrive whole within the request time limit
// (else 408), an idle kept-alive connection is closed after the idle limit, and past the
// connection cap a new connection gets 503 at once instead of waiting.
// The handler runs on the loop's thread and must be safe to call from several threads.
class HttpServer {
 public:
  struct Limits {
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 1024 * 1024;
    std::size_t maxConnections = 512;
    std::chrono::milliseconds requestTime{10000};
    std::chrono::milliseconds idleTime{5000};
    int threads = 4;
  };
  using Handler = std::function<HttpAnswer(const HttpRequest&)>;
  // Hears requests refused before they reached the handler, with the status and the reason.
  using RefusalSink = std::function<void(const std::string& peer, int status, const std::string& reason)>;

  HttpServer(Limits limits, Handler handler, RefusalSink refusals);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; the bound port (`port` 0 picks a free one) or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop(); call after Bind().
  void Run();
  // Makes Run() return (from any thread or a signal handler) and closes every connection.
  void Stop();

  std::size_t OpenConnections() const { return _open.load(); }

 private:
  class Loop;

  Limits _limits;
  Handler _handler;
  RefusalSink _refusals;
  int _listenFd = -1;
  int _stopFd = -1;  // an eventfd that every loop watches
  std::atomic<std::size_t> _open{0};
};

}  // namespace glyphora_server
