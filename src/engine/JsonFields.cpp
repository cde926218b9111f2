/*
 * Reads typed values from parsed JSON, checking the type before each conversion and returning the
 * caller's fallback when it does not fit. Some readers look up a key in an object, while the To
 * functions convert a value already found. Vec2Field and ColorField join the two steps.
 */
#include "engine/JsonFields.h"

namespace engine::json {
namespace {

// Falls back element by element, so a short or partly mistyped array replaces just what it holds:
// in ToVec2, [5] with fallback (1, 2) gives (5, 2).
float Number(const nlohmann::json& array, std::size_t index, float fallback) {
  if (index < array.size() && array[index].is_number()) return array[index].get<float>();
  return fallback;
}

}  // namespace

std::string String(const nlohmann::json& object, const char* key, const std::string& fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Bool(const nlohmann::json& object, const char* key, bool fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

float Float(const nlohmann::json& object, const char* key, float fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

int Int(const nlohmann::json& object, const char* key, int fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  // Any JSON number passes the check, so a fraction is cut off toward zero: 2.7 gives 2.
  return it != object.end() && it->is_number() ? it->get<int>() : fallback;
}

Vec2 ToVec2(const nlohmann::json& value, Vec2 fallback) {
  if (!value.is_array()) return fallback;
  return {Number(value, 0, fallback.x), Number(value, 1, fallback.y)};
}

Vec3 ToVec3(const nlohmann::json& value, Vec3 fallback) {
  if (!value.is_array()) return fallback;
  return {Number(value, 0, fallback.x), Number(value, 1, fallback.y), Number(value, 2, fallback.z)};
}

Vec3 ToScale(const nlohmann::json& value, Vec3 fallback) {
  // One number scales all three axes alike: 2 gives (2, 2, 2).
  if (value.is_number()) {
    const float s = value.get<float>();
    return {s, s, s};
  }
  return ToVec3(value, fallback);
}

Color ToColor(const nlohmann::json& value, Color fallback) {
  if (!value.is_array()) return fallback;
  return {Number(value, 0, fallback.r), Number(value, 1, fallback.g), Number(value, 2, fallback.b),
          Number(value, 3, fallback.a)};
}

Vec2 Vec2Field(const nlohmann::json& object, const char* key, Vec2 fallback) {
  // The key must be known to exist here, because operator[] on a const JSON object does not handle
  // a missing one.
  if (!object.is_object() || !object.contains(key)) return fallback;
  return ToVec2(object[key], fallback);
}

Color ColorField(const nlohmann::json& object, const char* key, Color fallback) {
  if (!object.is_object() || !object.contains(key)) return fallback;
  return ToColor(object[key], fallback);
}

}  // namespace engine::json
