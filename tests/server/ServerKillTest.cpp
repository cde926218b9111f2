// The real glyphora-server program killed with SIGKILL in the middle of a flood of stores: every
// store it answered with 200 is in the database afterwards.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "../support/StuckProcessReport.h"
#include "ServerFixture.h"

extern char** environ;

namespace glyphora_server {
namespace {

using testing_support::TempFolder;

// The server program on a free port, its first line read from a pipe to learn the port.
class ServerProcess {
 public:
  ServerProcess(const std::filesystem::path& dataDir, const std::string& database) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args{GLYPHORA_SERVER_PROGRAM, "--port", "0", "--data-dir", dataDir.string(), "--quiet",
                                  "--rate-per-address", "0", "--rate-per-user", "0"};
    if (!database.empty()) args.insert(args.end(), {"--db", database});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The first line is waited for a limited time: a server that never writes it fails the test
    // with what it was doing instead of holding the test program.
    std::string line;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{out[0], POLLIN, 0};
      if (::poll(&readable, 1, 100) <= 0) continue;
      char c = 0;
      ended = ::read(out[0], &c, 1) != 1 || c == '\n';
      if (!ended) line += c;
    }
    ::close(out[0]);
    if (!ended && _pid > 0) stuck = "no first line within 30 s; " + glyphora::testing_support::StuckProcessReport::Threads(_pid);
    const std::size_t colon = line.find("127.0.0.1:");
    if (colon != std::string::npos) port = std::atoi(line.c_str() + colon + 10);
  }
  ~ServerProcess() { Kill(); }
  void Kill() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
    _pid = -1;
  }
  int port = 0;
  // What the server was doing when its first line did not come.
  std::string stuck;

 private:
  pid_t _pid = -1;
};

// The fixture gives the database of the run (SQLite, or the emptied PostgreSQL database).
using ServerKillTest = testing_support::ServerFixture;

TEST_F(ServerKillTest, EveryAnsweredStoreSurvivesAKillOfTheServer) {
  TempFolder programFolder;
  const std::string database = Database();
  ServerProcess server(programFolder.Path(), database);
  ASSERT_GT(server.port, 0) << server.stuck;
  platform::CurlHttpClient flood;
  constexpr int kStores = 400;
  std::vector<int> statuses(kStores, -1);
  for (int i = 0; i < kStores; ++i) {
    const std::string body = nlohmann::ordered_json{
        {"appkey", "glyphora"}, {"username", "killed" + std::to_string(i)}, {"order", 0}, {"data", "QUJD"}}.dump();
    flood.Send({"POST", "http://127.0.0.1:" + std::to_string(server.port) + "/live",
                {{"Authorization", std::string("Bearer ") + kSecret}}, body, 10.0},
               [&statuses, i](const platform::HttpResponse& response) { statuses[i] = response.status; });
  }
  // The kill comes once about half of the stores have been answered.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto answered = [&] { return std::count_if(statuses.begin(), statuses.end(), [](int s) { return s == 200; }); };
  while (answered() < kStores / 2 && std::chrono::steady_clock::now() < deadline) {
    flood.Update();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  server.Kill();
  const std::vector<int> atKill = statuses;
  while (flood.ActiveCount() > 0) {
    flood.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string error;
  std::unique_ptr<GameDataStore> kept = GameDataStore::Open(database, programFolder.Path(), error);
  ASSERT_NE(kept, nullptr) << error;
  int acknowledged = 0;
  for (int i = 0; i < kStores; ++i) {
    if (atKill[i] != 200) continue;
    ++acknowledged;
    const auto copies = kept->ListCopies("glyphora", "killed" + std::to_string(i));
    ASSERT_TRUE(copies.has_value());
    EXPECT_EQ(copies->size(), 1u) << "store " << i << " was answered but is not kept";
  }
  EXPECT_GE(acknowledged, kStores / 2);
}

}  // namespace
}  // namespace glyphora_server
