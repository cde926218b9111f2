#include "platform/games/LocalGamesService.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr std::string_view kIdPrefix = "local-";
constexpr std::size_t kIdDigits = 32;

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    out.flush();
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

LocalGamesService::LocalGamesService(std::filesystem::path dataFolder, bool signInEnabled)
    : _dataFolder(std::move(dataFolder)), _signInEnabled(signInEnabled) {}

bool LocalGamesService::IsValidId(const std::string& text) {
  if (text.size() != kIdPrefix.size() + kIdDigits || text.compare(0, kIdPrefix.size(), kIdPrefix) != 0) return false;
  for (std::size_t i = kIdPrefix.size(); i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string LocalGamesService::NewId() {
  std::random_device device;
  std::string id(kIdPrefix);
  constexpr const char* kHex = "0123456789abcdef";
  for (std::size_t i = 0; i < kIdDigits; i += 8) {
    const std::uint32_t bits = device();
    for (int nibble = 0; nibble < 8; ++nibble) id.push_back(kHex[(bits >> (4 * nibble)) & 0xFu]);
  }
  return id;
}

std::string LocalGamesService::LoadOrCreateId() const {
  const std::filesystem::path file = _dataFolder / kIdFileName;
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string kept = Trimmed(text.str());
    if (in && IsValidId(kept)) return kept;
    if (!in) {
      LogError("games service: the player id file " + file.string() + " cannot be read; sign-in fails");
      return {};
    }
    const std::filesystem::path aside = file.string() + ".bad";
    std::filesystem::rename(file, aside, error);
    if (error) {
      LogError("games service: the player id file " + file.string() + " holds no id and cannot be moved aside; sign-in fails");
      return {};
    }
    LogWarning("games service: the player id file held no id; it was moved to " + aside.string() + " and a new id is made");
  }
  std::filesystem::create_directories(_dataFolder, error);
  const std::string id = NewId();
  if (!WriteFileAtomically(file, id)) {
    LogError("games service: the player id cannot be written to " + file.string() + "; sign-in fails");
    return {};
  }
  return id;
}

void LocalGamesService::Authenticate(std::function<void(bool success)> onDone) {
  if (_userId.empty() && _signInEnabled) _userId = LoadOrCreateId();
  if (onDone) onDone(IsSignedIn());
}

}  // namespace platform
