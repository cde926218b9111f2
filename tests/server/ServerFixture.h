#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/http/CurlHttpClient.h"
#include "server/GameDataServer.h"
#include "server/GameDataStore.h"

namespace glyphora_server::testing_support {

// A fresh folder under the system temp folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-server-XXXXXX").string();
    _path = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The real server in this process on a free loopback port, with its SQLite file in a temporary
// data folder, and the real curl client to talk to it.
class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartServer(); }
  void TearDown() override { StopServer(); }

  virtual ServerOptions Options() const {
    ServerOptions options;
    options.port = 0;
    options.dataDir = folder.Path();
    return options;
  }

  void StartServer() {
    std::string error;
    store = GameDataStore::Open(folder.Path() / "gamedata.sqlite", error);
    ASSERT_NE(store, nullptr) << error;
    server = std::make_unique<GameDataServer>(Options(), *store, [this](const std::string& line) {
      const std::lock_guard<std::mutex> lock(logMutex);
      log.push_back(line);
    });
    ASSERT_TRUE(server->Start());
    if (!client) client = std::make_unique<platform::CurlHttpClient>();
  }

  // The client goes first: closing its kept-alive connections lets the server stop at once.
  void StopServer() {
    client.reset();
    if (server) server->Stop();
    server.reset();
    store.reset();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server->Port()) + path; }

  // Sends a request and polls the client until it ends.
  platform::HttpResponse Send(platform::HttpRequest request) {
    std::optional<platform::HttpResponse> outcome;
    request.timeLimitSeconds = 5.0;
    client->Send(std::move(request), [&](const platform::HttpResponse& response) { outcome = response; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (!outcome && std::chrono::steady_clock::now() < deadline) {
      client->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(outcome.has_value()) << "no answer";
    return outcome.value_or(platform::HttpResponse{});
  }
  platform::HttpResponse PostLive(const std::string& body) { return Send({"POST", Url("/live?dnl=7"), {}, body, 5.0}); }

  std::vector<std::string> LogLines() {
    const std::lock_guard<std::mutex> lock(logMutex);
    return log;
  }

  TempFolder folder;
  std::unique_ptr<GameDataStore> store;
  std::unique_ptr<GameDataServer> server;
  std::unique_ptr<platform::CurlHttpClient> client;
  std::mutex logMutex;
  std::vector<std::string> log;
};

}  // namespace glyphora_server::testing_support
