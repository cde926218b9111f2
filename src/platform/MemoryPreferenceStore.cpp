/*
 * Holds ints and texts in one ordered map, with the variant's active alternative serving as the
 * key's type. Writes pass the failing switch before they touch the map, and refused ones go
 * through Refuse, which marks the open group so that the outermost EndGroup can report it. Groups
 * only track failure: writes already made in a failed group stay.
 */
#include "platform/MemoryPreferenceStore.h"

#include "platform/Log.h"

namespace platform {

// Returns false so that a setter can log, mark the group and report failure in one statement.
bool MemoryPreferenceStore::Refuse(std::string_view key) {
  LogError("preference store: write of \"" + std::string(key) + "\" failed");
  if (_groupDepth > 0) _groupFailed = true;
  return false;
}

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

bool MemoryPreferenceStore::SetInt(std::string_view key, int value) {
  if (_failing) return Refuse(key);
  // Replaces the old value whatever its type, so a key can change from text to int.
  _values.insert_or_assign(std::string(key), value);
  return true;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
  return std::get<std::string>(it->second);
}

bool MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (_failing) return Refuse(key);
  _values.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

bool MemoryPreferenceStore::DeleteKey(std::string_view key) {
  // Checked before the lookup, so while failing even deleting an absent key reports failure.
  if (_failing) return Refuse(key);
  const auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
  return true;
}

PreferenceStore::ValueType MemoryPreferenceStore::TypeOf(std::string_view key) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return ValueType::None;
  return std::holds_alternative<int>(it->second) ? ValueType::Int : ValueType::Text;
}

bool MemoryPreferenceStore::CopyKey(std::string_view from, std::string_view to) {
  const auto it = _values.find(from);
  // An absent source is not a failed write: nothing is logged and the group is not marked.
  if (it == _values.end()) return false;
  if (_failing) return Refuse(to);
  const auto value = it->second;
  _values.insert_or_assign(std::string(to), value);
  return true;
}

bool MemoryPreferenceStore::EndGroup() {
  if (_groupDepth == 0) return true;
  // Inner ends report true even after a refused write; with two levels open, only the second
  // EndGroup returns false.
  if (--_groupDepth > 0) return true;
  const bool failed = _groupFailed;
  // Cleared so that the next group starts without this one's failure.
  _groupFailed = false;
  return !failed;
}

}  // namespace platform
