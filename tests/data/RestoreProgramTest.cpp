// The one-time restore offer through the real program against the real game-data server on
// loopback: what is offered, what the dialog shows, what a Yes keeps, and that no cloud save
// reaches the server before the question is settled.
#include <gtest/gtest.h>

#include <ctime>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "data/Base64.h"
#include "data/GameDataManager.h"
#include "data/NrbfWriter.h"
#include "platform/Log.h"
#include "platform/games/TransferCode.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace glyphora {
namespace {

using namespace testing_support;

const std::string kUser = "local-0123456789abcdef0123456789abcdef";
const std::string kSecret = "89abcdef0123456789abcdef0123456789abcdef0123456789abcdef01234567";

std::string TextOf(const PlayerStatistics& record) { return Base64::Encode(NrbfWriter::WritePlayerStatistics(record)); }

std::optional<PlayerStatistics> Decoded(const std::string& text) {
  const auto bytes = Base64::Decode(text);
  if (!bytes.IsOk()) return std::nullopt;
  auto record = GameDataManager::ByteArrayToObject(bytes.Value());
  return record.IsOk() ? std::optional<PlayerStatistics>(record.Value()) : std::nullopt;
}

PlayerStatistics LocalRecord() {
  PlayerStatistics record = GameDataManager::NewRecord();
  record._bestScore = 15767;
  record._unlockBuildingIndex = {4, 3, 4, 3, 4, 3, 4, 2};
  return record;
}

PlayerStatistics ServerRecord() {
  PlayerStatistics record = GameDataManager::NewRecord();
  record._bestScore = 777;
  record._unlockBuildingIndex = {3, 0, 0, 0, 0, 0, 0, 0};
  return record;
}

class RestoreProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLogEcho(false);
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{GLYPHORA_SERVER_BINARY, "--port", "0", "--data-dir", (folder / "server").string(), "--quiet"},
        std::map<std::string, std::string>{}, folder.Path(), "server");
    std::smatch port;
    const std::string line = server->FirstLine(std::chrono::seconds(30));
    ASSERT_TRUE(std::regex_search(line, port, std::regex("127\\.0\\.0\\.1:([0-9]+)"))) << line;
    base = "http://127.0.0.1:" + port[1].str() + "/live";
    // The installation's kept identity, so the test can store the server copy for it.
    std::filesystem::create_directories(DataDir());
    WriteText(DataDir() / "player-id.txt", kUser + "\n");
    WriteText(DataDir() / "player-secret.txt", kSecret + "\n");
    std::filesystem::permissions(DataDir() / "player-id.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(DataDir() / "player-secret.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto store = platform::SqlitePreferenceStore::Open(DataDir());
    store->SetString("StageClearState", TextOf(LocalRecord()));
    store->SetString("StageClearState_SavedAt", "2026/06/14 18:30:05");
    store->SetInt("IsFirstPlay", 0);
  }
  void TearDown() override { platform::SetLogEcho(true); }

  static void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::filesystem::path DataDir() const { return folder / "data"; }

  platform::HttpResponse Exchange(const nlohmann::json& body, const std::string& secret = kSecret) {
    platform::HttpRequest request;
    request.method = "POST";
    request.url = base + "?dnl=1";
    request.headers = {{"Content-Type", "text/json"}, {"Authorization", "Bearer " + secret}};
    request.body = body.dump();
    request.timeLimitSeconds = 5;
    std::optional<platform::HttpResponse> reply;
    http.Send(request, [&](const platform::HttpResponse& response) { reply = response; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!reply && std::chrono::steady_clock::now() < deadline) {
      http.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return reply.value_or(platform::HttpResponse{});
  }
  void StoreOnServer(const std::string& data, const std::string& user = kUser, const std::string& secret = kSecret) {
    const platform::HttpResponse reply =
        Exchange({{"appkey", "glyphora"}, {"username", user}, {"order", 0}, {"data", data}}, secret);
    ASSERT_TRUE(reply.Succeeded()) << reply.FailureText() << " " << reply.body;
  }
  std::string ServerCopy(const std::string& user = kUser, const std::string& secret = kSecret) {
    std::string text = Exchange({{"appkey", "glyphora"}, {"username", user}, {"order", 1}}, secret).body;
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
  }

  ProcessOutcome RunGame(const std::string& script, std::vector<std::string> extra = {}) {
    WriteText(folder / "run.script", script);
    ChildProcess game(GameCommand(DataDir(), folder / "run.script", base, std::move(extra)), QuietEnvironment(), folder.Path(), "game");
    return game.Wait(std::chrono::seconds(120));
  }

  // Another installation in a folder of its own, with its own kept identity and a settled
  // restore.
  std::filesystem::path OtherInstallation(const std::string& user, const std::string& secret) {
    const std::filesystem::path dir = folder / "other";
    std::filesystem::create_directories(dir);
    WriteText(dir / "player-id.txt", user + "\n");
    WriteText(dir / "player-secret.txt", secret + "\n");
    for (const char* name : {"player-id.txt", "player-secret.txt"}) {
      std::filesystem::permissions(dir / name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    auto store = platform::SqlitePreferenceStore::Open(dir);
    store->SetInt("IsFirstPlay", 0);
    store->SetInt("IsLoadFromCloud", 1);
    return dir;
  }
  ProcessOutcome RunGameIn(const std::filesystem::path& dataDir, const std::string& script, std::vector<std::string> extra = {}) {
    WriteText(folder / "run.script", script);
    ChildProcess game(GameCommand(dataDir, folder / "run.script", base, std::move(extra)), QuietEnvironment(), folder.Path(), "game");
    return game.Wait(std::chrono::seconds(120));
  }
  // The text of each dump of an object named `name`, in order.
  static std::vector<std::string> DumpedTexts(const std::string& out, const std::string& name) {
    std::vector<std::string> texts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      const nlohmann::json dump = nlohmann::json::parse(line, nullptr, false);
      if (dump.is_object() && dump.value("name", "") == name) texts.push_back(dump.value("text", ""));
    }
    return texts;
  }

  ScratchFolder folder;
  std::unique_ptr<ChildProcess> server;
  std::string base;
  platform::CurlHttpClient http;
};

// The server answers before the start's own panels open: the offer comes first, the daily bonus
// (a cloud save) after it.
constexpr const char* kUntilOffer =
    "wait 1\n"
    "dump PopupCanvas/PopupUI\n"
    "dump PopupCanvas/PopupUI/BackgroundImage/ScriptText\n"
    "dump PopupCanvas/PopupUI/BackgroundImage/YesButton\n";

TEST_F(RestoreProgramTest, TheOfferComparesBothSidesAndNothingIsSentBeforeItIsAnswered) {
  const std::string serverText = TextOf(ServerRecord());
  // The server keeps the time of its copy, stored now; the dialog shows it in local time.
  const auto today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return std::string(text);
  };
  const std::string storedOn = today();
  StoreOnServer(serverText);
  const ProcessOutcome run = RunGame(std::string(kUntilOffer) + "quit\n", {"--lang", "en"});
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_NE(run.out.find("This device: best score 15,767, saved 2026/06/14\u00A018:30"), std::string::npos) << run.out;
  const bool serverDate = run.out.find("Server: best score 777, saved " + storedOn) != std::string::npos ||
                          run.out.find("Server: best score 777, saved " + today()) != std::string::npos;
  EXPECT_TRUE(serverDate) << run.out;
  // Each age by its name, a line each, this device's level first (the dump escapes the breaks).
  EXPECT_NE(run.out.find("Highest level, this device / server:\\nStone Age: Lv. 5 / Lv. 4\\nClassical Age: Lv. 4 / Lv. 1\\n"
                         "Medieval Age: Lv. 5 / Lv. 1\\nIndustrial Age: Lv. 4 / Lv. 1\\nGlobal Age: Lv. 5 / Lv. 1\\n"
                         "Space Age: Lv. 4 / Lv. 1\\nAncient Egypt: Lv. 5 / Lv. 1\\nAncient China: Lv. 3 / Lv. 1\""),
            std::string::npos)
      << run.out;
  // The long text wraps at its own size in a taller panel: the buttons sit lower than in the
  // layout (y -122), rather than the text being drawn smaller.
  std::istringstream lines(run.out);
  std::optional<float> buttonY;
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json dump = nlohmann::json::parse(line, nullptr, false);
    if (dump.is_object() && dump.value("name", "") == "YesButton") buttonY = dump["layout"][1].get<float>();
  }
  ASSERT_TRUE(buttonY.has_value()) << run.out;
  EXPECT_LT(*buttonY, -122.0f);
  // Unanswered: the server copy is intact.
  EXPECT_EQ(ServerCopy(), serverText);
}

TEST_F(RestoreProgramTest, YesKeepsTheLocalRecordUnderABackupKeyAndSendsTheRestoredOneOnce) {
  const std::string serverText = TextOf(ServerRecord());
  StoreOnServer(serverText);
  const ProcessOutcome run = RunGame(std::string(kUntilOffer) +
                                     "tap PopupCanvas/PopupUI/BackgroundImage/YesButton\n"
                                     "wait 2\n"
                                     "dump HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/ScoreUIAnchor/BestScoreText\n"
                                     "quit\n");
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_NE(run.out.find("\"text\":\"777\""), std::string::npos) << run.out;
  auto store = platform::SqlitePreferenceStore::Open(DataDir());
  const auto restored = Decoded(store->GetString("StageClearState", ""));
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->_bestScore, 777);
  // The local record as it was before the restore (the daily bonus had added its gift).
  const auto kept = Decoded(store->GetString("StageClearState_Backup_1", ""));
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->_bestScore, 15767);
  EXPECT_EQ(kept->_unlockBuildingIndex, LocalRecord()._unlockBuildingIndex);
  const auto onServer = Decoded(ServerCopy());
  ASSERT_TRUE(onServer.has_value());
  EXPECT_EQ(onServer->_bestScore, 777);
}

TEST_F(RestoreProgramTest, NoKeepsTheLocalRecordAndSendsItOnce) {
  StoreOnServer(TextOf(ServerRecord()));
  const ProcessOutcome run = RunGame(std::string(kUntilOffer) +
                                     "tap PopupCanvas/PopupUI/BackgroundImage/NoButton\n"
                                     "wait 2\nquit\n");
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  const auto onServer = Decoded(ServerCopy());
  ASSERT_TRUE(onServer.has_value());
  EXPECT_EQ(onServer->_bestScore, 15767);
}

struct UnreadableCopy {
  const char* name;
  std::string data;
};

class UnreadableCopyTest : public RestoreProgramTest, public ::testing::WithParamInterface<UnreadableCopy> {};

// A server copy that does not read as a record is not offered: no dialog, a log line, and the
// held save goes out once the question is settled.
TEST_P(UnreadableCopyTest, IsNotOfferedAndIsLogged) {
  StoreOnServer(GetParam().data);
  const ProcessOutcome run = RunGame(std::string(kUntilOffer) + "wait 1\nquit\n");
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_NE(run.out.find("{\"active\":false"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("the server copy is not a readable record"), std::string::npos) << run.err.substr(0, 3000);
  const auto onServer = Decoded(ServerCopy());
  ASSERT_TRUE(onServer.has_value());
  EXPECT_EQ(onServer->_bestScore, 15767);
}

// A record of another class: the root object is a "Settings" class with one int member.
std::string OtherClassText() {
  std::vector<std::uint8_t> bytes = NrbfWriter::WritePlayerStatistics(PlayerStatistics{});
  const std::string name = "PlayerStatistics";
  const std::string other = "OtherStatistics";
  auto it = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  if (it != bytes.end()) std::copy(other.begin(), other.end(), it);
  return Base64::Encode(bytes);
}

INSTANTIATE_TEST_SUITE_P(Copies, UnreadableCopyTest,
                         ::testing::Values(UnreadableCopy{"ThreeZeroBytes", "AAAA"},
                                           UnreadableCopy{"AnotherClass", OtherClassText()}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Restore from code" with another installation's transfer code on the clipboard: that
// identity's copy is fetched and offered, and only Yes takes the identity (and the copy) over.
// Otherwise the installation keeps its own identity and its own server copy; the other one's
// copy is left as it was.
constexpr const char* kOffered = "We found your saved progress on the server.";

struct FromCodeCase {
  const char* name;
  bool readable;        // the other installation's server copy reads as a record
  const char* answer;   // the button pressed in the offer; empty when nothing is offered
  bool adopts;
  const char* notice;   // what the dialog says: the offer, or why there is none
  bool offline = false;  // the game is given an address where no server answers
  bool wrongSecret = false;  // the code carries another secret than the one the server keeps
};

class RestoreFromCodeTest : public RestoreProgramTest, public ::testing::WithParamInterface<FromCodeCase> {};

TEST_P(RestoreFromCodeTest, OnlyYesTakesTheCodesIdentityOver) {
  const std::string otherUser = "local-fedcba9876543210fedcba9876543210";
  const std::string otherSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  const FromCodeCase& c = GetParam();
  // This installation settled its own restore long ago; its own copy is on the server.
  platform::SqlitePreferenceStore::Open(DataDir())->SetInt("IsLoadFromCloud", 1);
  const std::string ownText = TextOf(LocalRecord());
  StoreOnServer(ownText);
  const std::string otherText = c.readable ? TextOf(ServerRecord()) : "AAAA";
  StoreOnServer(otherText, otherUser, otherSecret);
  WriteText(folder / "clipboard.txt",
            platform::TransferCode::Encode(otherUser, c.wrongSecret ? std::string(64, 'e') : otherSecret));
  const std::string answer = *c.answer != '\0' ? std::string("tap PopupCanvas/PopupUI/BackgroundImage/") + c.answer + "\n" : "";
  const std::string serverBase = base;
  if (c.offline) base = "http://127.0.0.1:1/live";
  const ProcessOutcome run = RunGame(
      "wait 1\n"
      "tap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton\n"
      "tap HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/SettingButton\nwait 0.4\n"
      "tap SettingsCanvas/SettingUI/BackgroundImage/Transfer_Button\nwait 0.4\n"
      "tap TransferCodeCanvas/TransferCodeUI/BackgroundImage/RestoreButton\nwait 1\n"
      "dump PopupCanvas/PopupUI\ndump PopupCanvas/PopupUI/BackgroundImage/ScriptText\n" +
          answer + "wait 2\nquit\n",
      {"--clipboard-file", (folder / "clipboard.txt").string()});
  base = serverBase;
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_NE(run.out.find("{\"active\":true"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(c.notice), std::string::npos) << run.out;
  const std::string keptId = c.adopts ? otherUser : kUser;
  const std::string keptSecret = c.adopts ? otherSecret : kSecret;
  std::ifstream idFile(DataDir() / "player-id.txt");
  std::ifstream secretFile(DataDir() / "player-secret.txt");
  std::string id;
  std::string secret;
  std::getline(idFile, id);
  std::getline(secretFile, secret);
  EXPECT_EQ(id, keptId);
  EXPECT_EQ(secret, keptSecret);
  EXPECT_EQ(std::filesystem::exists(DataDir() / "player-id.txt.previous"), c.adopts);
  for (const char* name : {"player-id.txt", "player-secret.txt"}) {
    const auto perms = std::filesystem::status(DataDir() / name).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write) << name;
  }
  // The own copy is not replaced by anything of the other identity; the other copy holds the
  // restored record after a Yes and is untouched otherwise.
  const auto own = Decoded(ServerCopy());
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->_bestScore, LocalRecord()._bestScore);
  if (c.adopts) {
    const auto other = Decoded(ServerCopy(otherUser, otherSecret));
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->_bestScore, ServerRecord()._bestScore);
    EXPECT_EQ(Decoded(platform::SqlitePreferenceStore::Open(DataDir())->GetString("StageClearState", ""))->_bestScore,
              ServerRecord()._bestScore);
  } else {
    EXPECT_EQ(ServerCopy(otherUser, otherSecret), otherText);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, RestoreFromCodeTest,
                         ::testing::Values(FromCodeCase{"Yes", true, "YesButton", true, kOffered},
                                           FromCodeCase{"No", true, "NoButton", false, kOffered},
                                           FromCodeCase{"UnreadableCopy", false, "", false,
                                                        "The server holds no progress for this code that could be restored."},
                                           FromCodeCase{"Offline", true, "", false, "The server could not be reached, so nothing was restored.",
                                                        true},
                                           FromCodeCase{"WrongSecret", true, "", false,
                                                        "The server did not accept this code, so nothing was restored.", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game-data server that takes stores but never answers a fetch, as a slow server would not in
// time: it only records the stores it was sent.
class SilentFetchServer {
 public:
  SilentFetchServer() {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(_listener, 16);
    socklen_t size = sizeof address;
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
  }
  ~SilentFetchServer() {
    _stop = true;
    _thread.join();
    for (const int connection : _held) close(connection);
    close(_listener);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/live"; }
  std::vector<std::string> Stores() {
    const std::lock_guard<std::mutex> lock(_mutex);
    return _stores;
  }

 private:
  void Serve() {
    while (!_stop) {
      pollfd waiting{_listener, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int connection = accept(_listener, nullptr, nullptr);
      if (connection < 0) continue;
      const std::string body = ReadRequestBody(connection);
      if (body.find("\"order\":1") != std::string::npos) {
        _held.push_back(connection);  // never answered
        continue;
      }
      if (body.find("\"order\":0") != std::string::npos) {
        const std::lock_guard<std::mutex> lock(_mutex);
        _stores.push_back(body);
      }
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\n\"ok\"";
      [[maybe_unused]] const ssize_t sent = send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(connection);
    }
  }
  static std::string ReadRequestBody(int connection) {
    std::string request;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::size_t headerEnd = request.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        std::smatch length;
        const std::string headers = request.substr(0, headerEnd);
        const std::size_t wanted = std::regex_search(headers, length, std::regex("[Cc]ontent-[Ll]ength: *([0-9]+)"))
                                       ? std::stoul(length[1].str())
                                       : 0;
        if (request.size() >= headerEnd + 4 + wanted) return request.substr(headerEnd + 4, wanted);
      }
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, 50) <= 0) continue;
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    return {};
  }

  int _listener = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::thread _thread;
  std::vector<int> _held;
  std::mutex _mutex;
  std::vector<std::string> _stores;
};

struct SlowFetchCase {
  const char* name;
  const char* script;
  std::size_t stores;  // stores the server received by the end
};

class SlowFetchTest : public RestoreProgramTest, public ::testing::WithParamInterface<SlowFetchCase> {};

// The fetch is still unanswered when the daily bonus saves (a cloud save): nothing reaches the
// server until the fetch has timed out; then the newest record goes out once.
TEST_P(SlowFetchTest, CloudSavesWaitForTheFetch) {
  SilentFetchServer slow;
  WriteText(folder / "run.script", GetParam().script);
  ChildProcess game(GameCommand(DataDir(), folder / "run.script", slow.Url()), QuietEnvironment(), folder.Path(), "game");
  const ProcessOutcome run = game.Wait(std::chrono::seconds(120));
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_NE(run.err.find("held until the one-time restore"), std::string::npos) << run.err.substr(0, 3000);
  const std::vector<std::string> stores = slow.Stores();
  ASSERT_EQ(stores.size(), GetParam().stores) << (stores.empty() ? std::string() : stores.front().substr(0, 300));
  if (stores.empty()) return;
  const nlohmann::json body = nlohmann::json::parse(stores.back(), nullptr, false);
  ASSERT_TRUE(body.is_object());
  const auto sent = Decoded(body.value("data", ""));
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->_bestScore, 15767);
  auto store = platform::SqlitePreferenceStore::Open(DataDir());
  EXPECT_EQ(body.value("data", ""), store->GetString("StageClearState", "")) << "not the newest record";
}

INSTANTIATE_TEST_SUITE_P(
    Fetches, SlowFetchTest,
    ::testing::Values(SlowFetchCase{"StillUnanswered", "wait 1.5\ntap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton\nwait 1\nquit\n", 0},
                      SlowFetchCase{"TimedOut", "wait 1.5\ntap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton\nwait 12\nquit\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The transfer code carries the progress as it is when the panel is opened, not the server copy
// of the last cloud save: the record (items, rewards) is stored on the server first, and copying
// waits for that. Without the server the code is not copied and the panel says why.
struct TransferCase {
  const char* name;
  bool reachable;
  const char* statusOnOpen;
  const char* statusAfterCopy;
};

class TransferCodeProgressTest : public RestoreProgramTest, public ::testing::WithParamInterface<TransferCase> {};

constexpr const char* kOpenTransferPanel =
    "wait 1\n"
    "tap HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/SettingButton\nwait 0.4\n"
    "tap SettingsCanvas/SettingUI/BackgroundImage/Transfer_Button\nwait 1\n";

TEST_P(TransferCodeProgressTest, TheCodeCarriesTheProgressAsItIsNow) {
  const TransferCase& c = GetParam();
  // Since the last cloud save the player has taken a reward and items (saved on this device only).
  PlayerStatistics now = LocalRecord();
  now._levelUpItemCount = 4;
  now._clearItemCount = 3;
  now._unlockBuildingRewardIndex[0][3] = 1;
  {
    auto store = platform::SqlitePreferenceStore::Open(DataDir());
    store->SetString("StageClearState", TextOf(now));
    store->SetInt("IsLoadFromCloud", 1);
    store->SetString("DailyBonusTime", "2026-06-15 00:00:00");  // taken today: no cloud save of its own
  }
  const std::string olderCopy = TextOf(ServerRecord());
  StoreOnServer(olderCopy);
  std::vector<std::string> extra = {"--lang", "en"};
  if (!c.reachable) extra.insert(extra.end(), {"--server", kNoServer});
  const ProcessOutcome run = RunGame(std::string(kOpenTransferPanel) +
                                         "dump TransferCodeCanvas/TransferCodeUI/BackgroundImage/StatusText\n"
                                         "tap TransferCodeCanvas/TransferCodeUI/BackgroundImage/CopyButton\nwait 1\n"
                                         "dump TransferCodeCanvas/TransferCodeUI/BackgroundImage/StatusText\nquit\n",
                                     extra);
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_EQ(DumpedTexts(run.out, "StatusText"), (std::vector<std::string>{c.statusOnOpen, c.statusAfterCopy})) << run.out;
  if (!c.reachable) {
    EXPECT_NE(run.err.find("the code is not copied"), std::string::npos) << run.err.substr(0, 3000);
    EXPECT_EQ(ServerCopy(), olderCopy);
    return;
  }
  const auto onServer = Decoded(ServerCopy());
  ASSERT_TRUE(onServer.has_value());
  EXPECT_EQ(onServer->_levelUpItemCount, 4);
  EXPECT_EQ(onServer->_clearItemCount, 3);
  EXPECT_EQ(onServer->_unlockBuildingRewardIndex, now._unlockBuildingRewardIndex);

  // Another installation restores from the code and gets exactly that progress.
  const std::filesystem::path other = OtherInstallation("local-fedcba9876543210fedcba9876543210",
                                                        "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
  WriteText(folder / "clipboard.txt", platform::TransferCode::Encode(kUser, kSecret));
  const ProcessOutcome restore = RunGameIn(other,
                                           "wait 1\n"
                                           "tap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton\n"
                                           "tap HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/SettingButton\nwait 0.4\n"
                                           "tap SettingsCanvas/SettingUI/BackgroundImage/Transfer_Button\nwait 0.4\n"
                                           "tap TransferCodeCanvas/TransferCodeUI/BackgroundImage/RestoreButton\nwait 1\n"
                                           "tap PopupCanvas/PopupUI/BackgroundImage/YesButton\nwait 2\nquit\n",
                                           {"--clipboard-file", (folder / "clipboard.txt").string()});
  ASSERT_TRUE(restore.exited && restore.exitCode == 0) << restore.err.substr(0, 3000);
  const auto restored = Decoded(platform::SqlitePreferenceStore::Open(other)->GetString("StageClearState", ""));
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->_bestScore, now._bestScore);
  EXPECT_EQ(restored->_levelUpItemCount, 4);
  EXPECT_EQ(restored->_clearItemCount, 3);
  EXPECT_EQ(restored->_unlockBuildingRewardIndex, now._unlockBuildingRewardIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, TransferCodeProgressTest,
    ::testing::Values(TransferCase{"Reachable", true, "Your progress is stored on the server: the code carries it.",
                                   "The code is copied."},
                      TransferCase{"Unreachable", false,
                                   "Your progress could not be stored on the server, so the code would carry older progress. "
                                   "Check the connection and press Copy code again.",
                                   "Your progress could not be stored on the server, so the code would carry older progress. "
                                   "Check the connection and press Copy code again."}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored record that cannot be read: a new one is used, the bad text is kept aside, and the
// server copy is offered in its place (the offer says why), although this installation's
// one-time restore was settled long ago. Nothing reaches the server before the player chose.
constexpr const char* kDamagedRecord = "AAEAAAD/////AQAAAAAAAAAMAgAAAD5H!!damaged";

class UnreadableRecordTest : public RestoreProgramTest {
 protected:
  void PlantDamagedRecord() {
    auto store = platform::SqlitePreferenceStore::Open(DataDir());
    store->SetString("StageClearState", kDamagedRecord);
    store->SetInt("IsLoadFromCloud", 1);
  }
  int LostFlag() { return platform::SqlitePreferenceStore::Open(DataDir())->GetInt("StageClearState_Lost", -1); }
};

struct LostAnswerCase {
  const char* name;
  const char* button;
  int localBest;  // after the answer, on this device and on the server
};

class UnreadableRecordAnswerTest : public UnreadableRecordTest, public ::testing::WithParamInterface<LostAnswerCase> {};

TEST_P(UnreadableRecordAnswerTest, TheServerCopyIsOfferedInItsPlace) {
  PlantDamagedRecord();
  StoreOnServer(TextOf(ServerRecord()));
  const ProcessOutcome run = RunGame(std::string(kUntilOffer) + "tap PopupCanvas/PopupUI/BackgroundImage/" + GetParam().button +
                                         "\nwait 2\nquit\n",
                                     {"--lang", "en"});
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_NE(run.out.find("{\"active\":true"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("The progress saved on this device could not be read, so the game started anew."), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("We found your saved progress on the server."), std::string::npos) << run.out;
  auto store = platform::SqlitePreferenceStore::Open(DataDir());
  EXPECT_EQ(store->GetString("StageClearState_Backup_1", ""), kDamagedRecord);
  const auto local = Decoded(store->GetString("StageClearState", ""));
  ASSERT_TRUE(local.has_value());
  EXPECT_EQ(local->_bestScore, GetParam().localBest);
  const auto onServer = Decoded(ServerCopy());
  ASSERT_TRUE(onServer.has_value());
  EXPECT_EQ(onServer->_bestScore, GetParam().localBest);
  EXPECT_EQ(LostFlag(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnreadableRecordAnswerTest,
                         ::testing::Values(LostAnswerCase{"Yes", "YesButton", 777}, LostAnswerCase{"No", "NoButton", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server cannot be reached at the start that finds the record unreadable: the player is told,
// no cloud save (the daily bonus) replaces the server copy, and the next start that reaches the
// server offers it.
TEST_F(UnreadableRecordTest, WithoutTheServerTheNewRecordWaitsAndTheCopyIsOfferedLater) {
  PlantDamagedRecord();
  {
    SilentFetchServer slow;
    WriteText(folder / "run.script",
              "wait 1.5\ntap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton\nwait 12\n"
              "dump PopupCanvas/PopupUI/BackgroundImage/TitleText\nquit\n");
    ChildProcess game(GameCommand(DataDir(), folder / "run.script", slow.Url(), {"--lang", "en"}), QuietEnvironment(),
                      folder.Path(), "game");
    const ProcessOutcome run = game.Wait(std::chrono::seconds(120));
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
    EXPECT_NE(run.out.find("Saved Progress Unreadable"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("cloud saves stay held"), std::string::npos) << run.err.substr(0, 3000);
    EXPECT_TRUE(slow.Stores().empty()) << slow.Stores().front().substr(0, 300);
  }
  EXPECT_EQ(LostFlag(), 1);
  StoreOnServer(TextOf(ServerRecord()));
  const ProcessOutcome later = RunGame(std::string(kUntilOffer) + "quit\n", {"--lang", "en"});
  ASSERT_TRUE(later.exited && later.exitCode == 0) << later.err.substr(0, 3000);
  EXPECT_NE(later.out.find("The progress saved on this device could not be read"), std::string::npos) << later.out;
  const auto onServer = Decoded(ServerCopy());
  ASSERT_TRUE(onServer.has_value());
  EXPECT_EQ(onServer->_bestScore, ServerRecord()._bestScore);
}

// The server holds no copy to offer: the player is told, and the new record is sent.
TEST_F(UnreadableRecordTest, WithoutAServerCopyThePlayerIsToldAndTheNewRecordIsSent) {
  PlantDamagedRecord();
  const ProcessOutcome run = RunGame(std::string(kUntilOffer) + "tap PopupCanvas/PopupUI/BackgroundImage/YesButton\n"
                                         "tap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton\nwait 2\nquit\n",
                                     {"--lang", "en"});
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err.substr(0, 3000);
  EXPECT_NE(run.out.find("The progress saved on this device could not be read"), std::string::npos) << run.out;
  EXPECT_EQ(LostFlag(), 0);
  const auto onServer = Decoded(ServerCopy());
  ASSERT_TRUE(onServer.has_value());
  EXPECT_EQ(onServer->_bestScore, 0);
}

}  // namespace
}  // namespace glyphora
