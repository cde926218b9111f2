/*
 * Declares the JSON readers used to fill objects from layout entries. Passing a property's present
 * value as the fallback leaves it unchanged when the entry says nothing usable about it.
 */
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

// Tolerant readers of layout fields: a missing or mistyped field gives the fallback.
namespace engine::json {

std::string String(const nlohmann::json& object, const char* key, const std::string& fallback);
bool Bool(const nlohmann::json& object, const char* key, bool fallback);
float Float(const nlohmann::json& object, const char* key, float fallback);
int Int(const nlohmann::json& object, const char* key, int fallback);
Vec2 ToVec2(const nlohmann::json& value, Vec2 fallback);
Vec3 ToVec3(const nlohmann::json& value, Vec3 fallback);
// Takes a lone number as well as an array, unlike ToVec3.
Vec3 ToScale(const nlohmann::json& value, Vec3 fallback);
Color ToColor(const nlohmann::json& value, Color fallback);
Vec2 Vec2Field(const nlohmann::json& object, const char* key, Vec2 fallback);
Color ColorField(const nlohmann::json& object, const char* key, Color fallback);

}  // namespace engine::json
