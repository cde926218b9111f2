#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Base64.h"
#include "data/PlayerStatistics.h"

// Stored records written by the runtime the game shipped on, with what that runtime reads back
// from each: tests/data/nrbf/<name>.b64 and <name>.expected.json.
namespace fixtures {

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string FixturePath(const std::string& file) { return std::string(GLYPHORA_SOURCE_DIR) + "/tests/data/nrbf/" + file; }

// The stored text of a fixture, as the preference store would hold it.
inline std::string RecordText(const std::string& name) {
  std::string text = ReadFile(FixturePath(name + ".b64"));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

inline std::vector<std::uint8_t> RecordBytes(const std::string& name) {
  auto decoded = glyphora::Base64::Decode(RecordText(name));
  EXPECT_TRUE(decoded.IsOk()) << name << ": " << decoded.Error();
  return decoded.IsOk() ? decoded.Value() : std::vector<std::uint8_t>{};
}

// The record the runtime read back; a null list is an empty list in this code base.
inline glyphora::PlayerStatistics ExpectedRecord(const std::string& name) {
  const nlohmann::json json = nlohmann::json::parse(ReadFile(FixturePath(name + ".expected.json")));
  glyphora::PlayerStatistics record;
  if (!json["_isAgeUnlock"].is_null()) record._isAgeUnlock = json["_isAgeUnlock"].get<std::vector<bool>>();
  if (!json["_unlockBuildingIndex"].is_null()) {
    record._unlockBuildingIndex = json["_unlockBuildingIndex"].get<std::vector<std::int32_t>>();
  }
  if (!json["_unlockBuildingRewardIndex"].is_null()) {
    for (const auto& inner : json["_unlockBuildingRewardIndex"]) {
      record._unlockBuildingRewardIndex.push_back(inner.is_null() ? std::vector<std::int32_t>{} : inner.get<std::vector<std::int32_t>>());
    }
  }
  record._selectedAgeIndex = json["_selectedAgeIndex"].get<std::int32_t>();
  record._rewindItemCount = json["_rewindItemCount"].get<std::int32_t>();
  record._clearItemCount = json["_clearItemCount"].get<std::int32_t>();
  record._levelUpItemCount = json["_levelUpItemCount"].get<std::int32_t>();
  record._bestScore = json["_bestScore"].get<std::int32_t>();
  record._isAdViewSort = json["_isAdViewSort"].get<bool>();
  return record;
}

}  // namespace fixtures

namespace glyphora {

// Lets gtest print a record when a comparison fails.
inline void PrintTo(const PlayerStatistics& r, std::ostream* out) {
  *out << "{ages " << r._isAgeUnlock.size() << ", index [";
  for (const auto v : r._unlockBuildingIndex) *out << v << ' ';
  *out << "], rewards [";
  for (const auto& inner : r._unlockBuildingRewardIndex) {
    *out << '(';
    for (const auto v : inner) *out << v;
    *out << ')';
  }
  *out << "], age " << r._selectedAgeIndex << ", items " << r._rewindItemCount << '/' << r._clearItemCount << '/'
       << r._levelUpItemCount << ", best " << r._bestScore << ", sort " << r._isAdViewSort << '}';
}

}  // namespace glyphora
