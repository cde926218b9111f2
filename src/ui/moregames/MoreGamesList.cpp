/*
 * Turns the text of the remote settings file into entries the panel can show. Parse walks the
 * "games" array: Text reads the string fields, the address and path tests decide what is kept, and
 * IdFromAddress supplies an id where IsPlainId refuses the given one. Text that is not valid JSON
 * ends in an empty list, not in an exception. No state is kept between calls, so the same address
 * leads to the same reward key and icon file name on a later run.
 */
#include "ui/moregames/MoreGamesList.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace glyphora {
namespace {

// A missing field and a field of another type, such as a number, both come back as an empty
// string, so callers have one case to test.
std::string Text(const nlohmann::json& entry, const char* field) {
  const auto it = entry.find(field);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The ranges are compared by hand, so the locale plays no part and a letter outside ASCII is
// refused.
bool IsPlainId(std::string_view id) {
  if (id.empty() || id.size() > MoreGamesList::kMaxIdLength) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// FNV-1a of the address: a short, stable id made only of hexadecimal digits.
std::string IdFromAddress(std::string_view address) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const char c : address) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // Sixteen digits, padded with zeros, and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// An absent reward and "undo" give an undo silently; another unknown word gives it too, but is
// logged.
ItemType RewardOf(const std::string& name) {
  if (name == "wand") return ItemType::LevelUp;
  if (name == "cleaner") return ItemType::Clear;
  if (!name.empty() && name != "undo") platform::LogWarning("MoreGamesList: unknown reward \"" + name + "\"; an undo is given");
  return ItemType::Undo;
}

}  // namespace

bool MoreGamesList::IsWebAddress(std::string_view text) {
  return text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
}

std::vector<MoreGamesEntry> MoreGamesList::Parse(std::string_view settingsText) {
  std::vector<MoreGamesEntry> entries;
  // With exceptions off, broken text yields a discarded value, which is not an object and so fails
  // the next test.
  const nlohmann::json settings = nlohmann::json::parse(settingsText, nullptr, /*allow_exceptions=*/false);
  if (!settings.is_object()) {
    platform::LogWarning("MoreGamesList: the settings file is not a JSON object");
    return entries;
  }
  const auto games = settings.find("games");
  if (games == settings.end()) return entries;
  if (!games->is_array()) {
    platform::LogWarning("MoreGamesList: \"games\" is not a list");
    return entries;
  }
  for (const nlohmann::json& game : *games) {
    // Counts accepted entries, so a skipped game uses up no place.
    if (entries.size() == kMaxEntries) {
      platform::LogWarning("MoreGamesList: only the first " + std::to_string(kMaxEntries) + " games are shown");
      break;
    }
    if (!game.is_object()) {
      platform::LogWarning("MoreGamesList: a game that is not an object is skipped");
      continue;
    }
    MoreGamesEntry entry;
    entry.title = Text(game, "title").substr(0, kMaxTitleLength);
    entry.storeUrl = Text(game, "url");
    if (entry.title.empty() || !IsWebAddress(entry.storeUrl)) {
      platform::LogWarning("MoreGamesList: a game without a title or an http(s) \"url\" is skipped");
      continue;
    }
    const std::string icon = Text(game, "icon");
    if (IsWebAddress(icon)) {
      entry.iconUrl = icon;
    } else if (icon.rfind("Sprites/", 0) == 0 && icon.find("..") == std::string::npos) {
      // "Sprites/a.png" gets here, "Sprites/../a.png" does not.
      entry.iconPath = icon;
    } else if (!icon.empty()) {
      platform::LogWarning("MoreGamesList: icon \"" + icon + "\" is neither a bundled picture nor an http(s) address");
    }
    const std::string id = Text(game, "id");
    entry.id = IsPlainId(id) ? id : IdFromAddress(entry.storeUrl);
    entry.reward = RewardOf(Text(game, "reward"));
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string MoreGamesList::IconFileName(std::string_view iconUrl) { return IdFromAddress(iconUrl) + ".png"; }

std::string MoreGamesList::RewardKey(const MoreGamesEntry& entry) { return "MoreGamesReward_" + entry.id; }

}  // namespace glyphora
