#include "platform/MemoryPreferenceStore.h"

#include "platform/Log.h"

namespace platform {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

bool MemoryPreferenceStore::SetInt(std::string_view key, int value) {
  if (_failing) {
    LogError("preference store: write of \"" + std::string(key) + "\" failed");
    return false;
  }
  _values.insert_or_assign(std::string(key), value);
  return true;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
  return std::get<std::string>(it->second);
}

bool MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (_failing) {
    LogError("preference store: write of \"" + std::string(key) + "\" failed");
    return false;
  }
  _values.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

bool MemoryPreferenceStore::DeleteKey(std::string_view key) {
  if (_failing) return false;
  const auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
  return true;
}

}  // namespace platform
