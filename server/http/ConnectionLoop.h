#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "server/http/HttpServer.h"
#include "server/http/RequestParser.h"

namespace glyphora_server {

// One event loop of HttpServer: accepts from the shared listening socket and serves the
// connections it accepted until the stop eventfd becomes readable.
class ConnectionLoop {
 public:
  struct Shared {
    const HttpServer::Limits& limits;
    const HttpServer::Handler& handler;
    const HttpServer::RefusalSink& refusals;
    int listenFd;
    int stopFd;
    std::atomic<std::size_t>& open;
  };

  explicit ConnectionLoop(Shared shared);
  ~ConnectionLoop();
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  void Run();

 private:
  using Clock = std::chrono::steady_clock;

  struct Connection {
    int fd = -1;
    std::string peer;
    std::string in;
    std::string out;
    std::size_t sent = 0;
    Clock::time_point deadline;
    bool requestStarted = false;  // part of a request is buffered: the request time runs
    bool continueSent = false;
    bool closeAfterWrite = false;
    bool writing = false;  // waiting for EPOLLOUT
  };

  void Accept();
  void Refuse(int fd);
  void OnReadable(Connection& connection);
  void Serve(Connection& connection);
  // `withBody` false (a HEAD) sends the head alone, its Content-Length still that of the body.
  void AppendAnswer(Connection& connection, const HttpAnswer& answer, bool keepAlive, bool withBody = true);
  // Sends what is buffered; false when the connection was closed.
  bool Flush(Connection& connection);
  void Watch(Connection& connection, bool forWriting);
  void Close(Connection& connection);
  void ExpireConnections();

  Shared _shared;
  RequestParser _parser;
  int _epollFd = -1;
  std::unordered_map<int, Connection> _connections;
};

}  // namespace glyphora_server
