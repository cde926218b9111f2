#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/Constants_Glyphora.h"

namespace glyphora {

// One of the maker's other games as the remote settings file lists it.
struct MoreGamesEntry {
  std::string id;        // names the one-time reward in the store
  std::string title;
  std::string iconPath;  // a bundled picture ("Sprites/..."), or empty
  std::string iconUrl;   // an http(s) address of a PNG icon, or empty
  std::string storeUrl;  // opened with the URL opener
  ItemType reward = ItemType::Undo;

  bool operator==(const MoreGamesEntry&) const = default;
};

// Reads the "games" list of the remote settings file:
//   "games": [ { "title": "…", "url": "https://…", "icon": "Sprites/…" or "https://….png",
//                "id": "…" (optional), "reward": "undo" | "wand" | "cleaner" (optional) } ]
// An entry without a title or an http(s) store address is skipped with a log line; so is every
// entry past the first kMaxEntries. A missing id is made from the store address, and an id with
// other characters than letters, digits, "-", "_" and "." is replaced the same way, so the text
// from outside never becomes part of a stored key as it is.
class MoreGamesList {
 public:
  static constexpr std::size_t kMaxEntries = 20;
  static constexpr std::size_t kMaxIdLength = 64;
  static constexpr std::size_t kMaxTitleLength = 80;

  static std::vector<MoreGamesEntry> Parse(std::string_view settingsText);
  // The stored key of an entry's one-time reward.
  static std::string RewardKey(const MoreGamesEntry& entry);
  static bool IsWebAddress(std::string_view text);
  // The file name a fetched icon is kept under: made from its address, never taken from it.
  static std::string IconFileName(std::string_view iconUrl);
};

}  // namespace glyphora
