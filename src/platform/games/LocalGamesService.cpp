/*
 * Keeps a player's identity, a random id and a secret, in two files of the data folder and uses it
 * for leaderboard calls. Authenticate reads the pair or makes it on first use, and AdoptIdentity
 * replaces it with one handed in. Scores need both a signed-in player and an earlier
 * UseLeaderboardServer; without them a post is dropped and a load answers with nothing.
 */
#include "platform/games/LocalGamesService.h"

#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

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
  // Room for 64 bytes, so `digits` must not exceed 128; the longest text asked for here is 64
  // digits, which takes 32 bytes.
  std::array<std::uint8_t, 64> bytes{};
  const std::size_t count = (digits + 1) / 2;
  std::size_t filled = 0;
  // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop asks
  // again for what is left.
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

// Without a server or a signed-in player, `done` is called before this returns, so callers must
// cope with an immediate answer.
void LocalGamesService::LoadLeaderboard(int age, std::function<void(std::optional<LeaderboardPage>)> done) {
  if (!_leaderboard || !IsSignedIn()) {
    if (done) done(std::nullopt);
    return;
  }
  _leaderboard->Load(_userId, _secret, age, std::move(done));
}

// Valid means exactly 38 characters: the 6 of the prefix and 32 lowercase hexadecimal digits. The
// length is tested first, so substr cannot start past the end.
bool LocalGamesService::IsValidId(const std::string& text) {
  return text.size() == kIdPrefix.size() + kIdDigits && text.compare(0, kIdPrefix.size(), kIdPrefix) == 0 &&
         IsLowerHex(std::string_view(text).substr(kIdPrefix.size()));
}

bool LocalGamesService::IsValidSecret(const std::string& text) { return text.size() == kSecretDigits && IsLowerHex(text); }

std::string LocalGamesService::NewId() { return std::string(kIdPrefix) + RandomHex(kIdDigits); }

std::string LocalGamesService::NewSecret() { return RandomHex(kSecretDigits); }

// Returns the kept text, or makes and stores a new one; empty means failure. A file that is there
// but cannot be read counts as a failure, since making a new one would replace an identity that
// may still be good. Readable but invalid content is moved aside first.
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
    // rename replaces an earlier .bad file, so just the latest rejected content is kept.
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
  // New text is handed out only once it is stored; otherwise the next start would make a different
  // identity.
  if (!PrivateFile::WriteAtomically(file, text)) {
    LogError("games service: " + file.string() + " cannot be written; sign-in fails");
    return {};
  }
  return text;
}

void LocalGamesService::Authenticate(std::function<void(bool success)> onDone) {
  if (_signInEnabled && !IsSignedIn()) {
    _userId = LoadOrCreate(kIdFileName, &LocalGamesService::IsValidId, &LocalGamesService::NewId);
    // Skipped when there is no id, so a failed id does not cause a secret to be made.
    if (!_userId.empty()) _secret = LoadOrCreate(kSecretFileName, &LocalGamesService::IsValidSecret, &LocalGamesService::NewSecret);
  }
  if (onDone) onDone(IsSignedIn());
}

bool LocalGamesService::AdoptIdentity(const std::string& userId, const std::string& secret) {
  if (!IsValidId(userId) || !IsValidSecret(secret)) {
    LogWarning("games service: the identity to take over is not a valid id and secret; the identity in use stays");
    return false;
  }
  const std::filesystem::path idFile = _dataFolder / kIdFileName;
  const std::filesystem::path secretFile = _dataFolder / kSecretFileName;
  std::vector<std::filesystem::path> staged;
  // Deletes the temporaries but does not undo a rename, so it may be called only while the files
  // in use hold their old content.
  const auto fail = [&staged](const std::string& why) {
    for (const std::filesystem::path& file : staged) ::unlink(file.c_str());
    LogError("games service: the identity cannot be taken over: " + why + "; the identity in use and its files stay as they were");
    return false;
  };
  std::error_code error;
  std::filesystem::create_directories(_dataFolder, error);
  // The secret file as it is, byte for byte, to put back should the id file not take the new id.
  std::optional<std::string> keptSecret;
  // With no secret file keptSecret stays empty, and undoing then means deleting the new file
  // rather than writing an old one.
  if (std::filesystem::is_regular_file(secretFile, error)) {
    keptSecret = PrivateFile::ReadAll(secretFile);
    if (!keptSecret) return fail(secretFile.string() + " cannot be read");
  }
  // Both new files are written in full before either replaces a file in use.
  for (const auto& [file, text] : {std::pair{secretFile, secret}, std::pair{idFile, userId}}) {
    // The order of the pairs fixes the indexes used below: staged[0] is the secret, staged[1] the
    // id.
    const std::optional<std::filesystem::path> temporary = PrivateFile::WriteTemporary(file, text + '\n');
    if (!temporary) return fail(file.string() + " cannot be written");
    staged.push_back(*temporary);
  }
  // The identity in use stays beside the new one, so a mistyped code loses nothing. Only a file
  // holds an identity to keep.
  for (const std::filesystem::path& file : {idFile, secretFile}) {
    if (!std::filesystem::is_regular_file(file, error)) continue;
    const std::filesystem::path previous = file.string() + ".previous";
    // Overwrites the copies from an earlier takeover, so one previous identity is kept.
    std::filesystem::copy_file(file, previous, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return fail(previous.string() + " cannot be written (" + error.message() + ")");
    PrivateFile::RestrictToOwner(previous);
  }
  // The secret goes first: an id without its secret would sign in under a fresh secret.
  if (::rename(staged[0].c_str(), secretFile.c_str()) != 0) return fail(secretFile.string() + " cannot be replaced");
  if (::rename(staged[1].c_str(), idFile.c_str()) != 0) {
    const std::string why = idFile.string() + " cannot be replaced";
    ::unlink(staged[1].c_str());
    // The old id must not be left with the new secret: the server refuses that pair.
    const std::optional<std::filesystem::path> restore =
        keptSecret ? PrivateFile::WriteTemporary(secretFile, *keptSecret) : std::nullopt;
    // An old secret comes back through a temporary file and a rename, so the file in use is not
    // seen half written.
    const bool restored = keptSecret ? restore && ::rename(restore->c_str(), secretFile.c_str()) == 0
                                     : ::unlink(secretFile.c_str()) == 0;
    if (!restored) {
      if (restore) ::unlink(restore->c_str());
      LogError("games service: the identity cannot be taken over: " + why + ", and " + secretFile.string() +
               " cannot be put back: it holds the new secret beside the old id, so the next start may not sign in" +
               (keptSecret ? " (the old secret is kept in " + secretFile.string() + ".previous)" : std::string()));
      return false;
    }
    // staged[0] was renamed into place and staged[1] is already deleted, so `fail` has no
    // temporaries left to remove.
    staged.clear();
    return fail(why);
  }
  // The members change only now that both files hold the new pair; each failure above leaves the
  // running service on its old identity.
  _userId = userId;
  _secret = secret;
  return true;
}

}  // namespace platform
