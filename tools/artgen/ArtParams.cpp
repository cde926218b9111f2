/*
 * Fills an ArtParams from palettes.json and sizes.json, giving up at the first failed check with
 * its reason in `error`. The "common" palette is read first because it is merged into the
 * interface palette and into each age's palette. Sizes come last and fall back to the values
 * already in the struct, so sizes.json may name only those that differ. A failed load can leave
 * `out` partly filled.
 */
#include "ArtParams.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace artgen {
namespace {

bool ReadJson(const std::string& path, nlohmann::json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, so it is reported
  // through `error` like an unopened file.
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded()) {
    error = "malformed JSON in " + path;
    return false;
  }
  return true;
}

bool ReadPalette(const nlohmann::json& obj, const std::string& where, Palette& out, std::string& error) {
  if (!obj.is_object()) {
    error = where + " is not an object";
    return false;
  }
  for (const auto& [name, value] : obj.items()) {
    Color c;
    if (!value.is_string() || !Color::Parse(value.get<std::string>(), c)) {
      error = where + "." + name + " is not a #rrggbb colour";
      return false;
    }
    out.Set(name, c);
  }
  return true;
}

}  // namespace

bool ArtParams::Load(const std::string& folder, ArtParams& out, std::string& error) {
  nlohmann::json palettes;
  nlohmann::json sizes;
  if (!ReadJson(folder + "/palettes.json", palettes, error) || !ReadJson(folder + "/sizes.json", sizes, error)) {
    return false;
  }
  Palette common;
  if (!ReadPalette(palettes.value("common", nlohmann::json::object()), "common", common, error) ||
      !ReadPalette(palettes.value("ui", nlohmann::json::object()), "ui", out.ui, error)) {
    return false;
  }
  out.ui.MergeMissing(common);
  // On an object without "ages", this operator inserts a null entry, which the array test below
  // then refuses.
  const auto& ages = palettes["ages"];
  if (!ages.is_array() || ages.size() != kAgeCount) {
    error = "palettes.json: \"ages\" must list 8 ages";
    return false;
  }
  for (const auto& age : ages) {
    const std::string name = age.value("name", "");
    const int levels = age.value("levels", 0);
    // A missing name or level count reads as "" or 0 and is refused here too; 2 is the lowest
    // count accepted.
    if (name.empty() || levels < 2) {
      error = "palettes.json: every age needs a name and a level count";
      return false;
    }
    Palette p;
    if (!ReadPalette(age.value("colors", nlohmann::json::object()), name, p, error)) return false;
    p.MergeMissing(common);
    // These three vectors grow together, so one index means the same age in each. They are
    // appended to, so `out` has to arrive with them empty.
    out.ageNames.push_back(name);
    out.ageLevelCounts.push_back(levels);
    out.agePalettes.push_back(p);
  }
  for (const auto& value : palettes.value("levelBadges", nlohmann::json::array())) {
    Color c;
    if (!value.is_string() || !Color::Parse(value.get<std::string>(), c)) {
      error = "palettes.json: \"levelBadges\" holds something other than #rrggbb colours";
      return false;
    }
    out.levelBadgeColors.push_back(c);
  }
  out.tileWidth = sizes.value("tileWidth", out.tileWidth);
  out.tileHeight = sizes.value("tileHeight", out.tileHeight);
  out.tileThickness = sizes.value("tileThickness", out.tileThickness);
  out.buildingWidth = sizes.value("buildingWidth", out.buildingWidth);
  out.buildingHeight = sizes.value("buildingHeight", out.buildingHeight);
  out.heightScale = sizes.value("heightScale", out.heightScale);
  out.maxBuildingRise = sizes.value("maxBuildingRise", out.maxBuildingRise);
  out.backgroundWidth = sizes.value("backgroundWidth", out.backgroundWidth);
  out.backgroundHeight = sizes.value("backgroundHeight", out.backgroundHeight);
  return true;
}

}  // namespace artgen
