#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
#include "server/store/GameDataStore.h"
#include "server/store/PostgresConnection.h"

namespace glyphora_server::testing_support {

// A player's secret as the game sends it; a request with an empty one carries no proof.
inline constexpr const char* kPlayerSecret = "5f1c0e9a3b7d4c2e8a6f0b1d3c5e7a9b1d3f5a7c9e0b2d4f6a8c0e2b4d6f8a0c";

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
  void SetUp() override {
    WipePostgres();
    StartServer();
  }
  void TearDown() override { StopServer(); }

  virtual ServerOptions Options() const {
    ServerOptions options;
    options.port = 0;
    options.dataDir = folder.Path();
    // The tests send many requests at once; the limits have tests of their own.
    options.addressRate = 0;
    options.userRate = 0;
    return options;
  }

  // The database of the test: SQLite in the folder unless GLYPHORA_TEST_POSTGRES names a
  // PostgreSQL database (the test script runs every server test on both).
  static std::string Database() {
    const char* postgres = std::getenv("GLYPHORA_TEST_POSTGRES");
    return postgres != nullptr ? postgres : "";
  }

  // Every test starts on an empty PostgreSQL database, as it does on a fresh SQLite file.
  static void WipePostgres() {
    if (Database().empty()) return;
    std::string error;
    std::unique_ptr<PostgresConnection> connection = PostgresConnection::Open(Database(), error);
    ASSERT_NE(connection, nullptr) << error;
    ASSERT_TRUE(connection->Execute("DROP TABLE IF EXISTS players, copies, scores", &error)) << error;
  }

  void StartServer() {
    std::string error;
    store = GameDataStore::Open(Database(), folder.Path(), error);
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
  static constexpr const char* kSecret = kPlayerSecret;

  platform::HttpResponse Post(const std::string& path, const std::string& body, const std::string& secret = kSecret) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!secret.empty()) headers.emplace_back("Authorization", "Bearer " + secret);
    return Send({"POST", Url(path), std::move(headers), body, 5.0});
  }
  // Sends all requests at once and polls the client until every one has ended.
  std::vector<platform::HttpResponse> SendAll(std::vector<platform::HttpRequest> requests) {
    std::vector<std::optional<platform::HttpResponse>> outcomes(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      client->Send(std::move(requests[i]), [&outcomes, i](const platform::HttpResponse& response) { outcomes[i] = response; });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allDone = [&] {
      for (const auto& outcome : outcomes) {
        if (!outcome) return false;
      }
      return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
      client->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<platform::HttpResponse> responses;
    for (const auto& outcome : outcomes) responses.push_back(outcome.value_or(platform::HttpResponse{}));
    return responses;
  }
  platform::HttpResponse PostLive(const std::string& body, const std::string& secret = kSecret) {
    return Post("/live?dnl=7", body, secret);
  }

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
