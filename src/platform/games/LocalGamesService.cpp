#include "platform/games/LocalGamesService.h"

#include <sys/random.h>

#include <array>
#include <cstdint>

#include "platform/Log.h"
#include "platform/games/PrivateFile.h"
#include "platform/games/ServerLeaderboard.h"

namespace platform {
namespace {

constexpr std::string_view kIdPrefix = "local-";
constexpr std::size_t kIdDigits = 32;
constexpr std::size_t kSecretDigits = 64;

bool IsLowerHex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// `digits` hexadecimal digits from the system's random source (getrandom blocks only until the
// kernel's pool is first seeded).
std::string RandomHex(std::size_t digits) {
  std::array<std::uint8_t, 64> bytes{};
  const std::size_t count = (digits + 1) / 2;
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t n = ::getrandom(bytes.data() + filled, count - filled, 0);
    if (n > 0) filled += static_cast<std::size_t>(n);
  }
  constexpr const char* kHex = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0xFu]);
  }
  text.resize(digits);
  return text;
}

}  // namespace

LocalGamesService::LocalGamesService(std::filesystem::path dataFolder, bool signInEnabled)
    : _dataFolder(std::move(dataFolder)), _signInEnabled(signInEnabled) {}

LocalGamesService::~LocalGamesService() = default;

void LocalGamesService::UseLeaderboardServer(HttpClient& http, std::string hostUrl, std::string appKey) {
  _leaderboard = std::make_unique<ServerLeaderboard>(http, std::move(hostUrl), std::move(appKey));
}

void LocalGamesService::PostScore(int age, std::int64_t score) {
  if (!_leaderboard || !IsSignedIn()) {
    LogInfo("games service: no leaderboard server or nobody signed in; the score is not posted");
    return;
  }
  _leaderboard->Post(_userId, _secret, age, score);
}

void LocalGamesService::LoadLeaderboard(int age, std::function<void(std::optional<LeaderboardPage>)> done) {
  if (!_leaderboard || !IsSignedIn()) {
    if (done) done(std::nullopt);
    return;
  }
  _leaderboard->Load(_userId, _secret, age, std::move(done));
}

bool LocalGamesService::IsValidId(const std::string& text) {
  return text.size() == kIdPrefix.size() + kIdDigits && text.compare(0, kIdPrefix.size(), kIdPrefix) == 0 &&
         IsLowerHex(std::string_view(text).substr(kIdPrefix.size()));
}

bool LocalGamesService::IsValidSecret(const std::string& text) { return text.size() == kSecretDigits && IsLowerHex(text); }

std::string LocalGamesService::NewId() { return std::string(kIdPrefix) + RandomHex(kIdDigits); }

std::string LocalGamesService::NewSecret() { return RandomHex(kSecretDigits); }

std::string LocalGamesService::LoadOrCreate(const char* fileName, bool (*valid)(const std::string&), std::string (*make)()) const {
  const std::filesystem::path file = _dataFolder / fileName;
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    const std::optional<std::string> kept = PrivateFile::ReadLine(file);
    if (!kept) {
      LogError("games service: " + file.string() + " cannot be read; sign-in fails");
      return {};
    }
    if (valid(*kept)) {
      if (!PrivateFile::RestrictToOwner(file)) LogWarning("games service: " + file.string() + " cannot be made private");
      return *kept;
    }
    const std::filesystem::path aside = file.string() + ".bad";
    std::filesystem::rename(file, aside, error);
    if (error) {
      LogError("games service: " + file.string() + " holds nothing usable and cannot be moved aside; sign-in fails");
      return {};
    }
    LogWarning("games service: " + file.string() + " held nothing usable; it was moved to " + aside.string() +
               " and a new one is made");
  }
  std::filesystem::create_directories(_dataFolder, error);
  const std::string text = make();
  if (!PrivateFile::WriteAtomically(file, text)) {
    LogError("games service: " + file.string() + " cannot be written; sign-in fails");
    return {};
  }
  return text;
}

void LocalGamesService::Authenticate(std::function<void(bool success)> onDone) {
  if (_signInEnabled && !IsSignedIn()) {
    _userId = LoadOrCreate(kIdFileName, &LocalGamesService::IsValidId, &LocalGamesService::NewId);
    if (!_userId.empty()) _secret = LoadOrCreate(kSecretFileName, &LocalGamesService::IsValidSecret, &LocalGamesService::NewSecret);
  }
  if (onDone) onDone(IsSignedIn());
}

bool LocalGamesService::AdoptIdentity(const std::string& userId, const std::string& secret) {
  if (!IsValidId(userId) || !IsValidSecret(secret)) return false;
  std::error_code error;
  std::filesystem::create_directories(_dataFolder, error);
  // The identity in use stays beside the new one, so a mistyped code loses nothing.
  for (const char* name : {kIdFileName, kSecretFileName}) {
    const std::filesystem::path file = _dataFolder / name;
    if (!std::filesystem::exists(file, error)) continue;
    std::filesystem::copy_file(file, file.string() + ".previous", std::filesystem::copy_options::overwrite_existing, error);
    if (error) return false;
    PrivateFile::RestrictToOwner(file.string() + ".previous");
  }
  // The secret goes first: an id without its secret would sign in under a fresh secret.
  if (!PrivateFile::WriteAtomically(_dataFolder / kSecretFileName, secret)) return false;
  if (!PrivateFile::WriteAtomically(_dataFolder / kIdFileName, userId)) return false;
  _userId = userId;
  _secret = secret;
  return true;
}

}  // namespace platform
