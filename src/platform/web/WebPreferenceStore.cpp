/*
 * Keeps int and text preferences in one map and saves them as a single JSON text. The constructor
 * loads the kept text once; after that, reads are served from memory and changes go through
 * Commit, which rewrites the whole text unless a group is open. Text() builds what Load() parses,
 * so the two must agree on the layout.
 */
#include "platform/web/WebPreferenceStore.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {
namespace {

// The text: {"int": {key: number, ...}, "text": {key: text, ...}}.
constexpr const char* kInts = "int";
constexpr const char* kTexts = "text";

}  // namespace

WebPreferenceStore::WebPreferenceStore(StoredText storage) : _storage(std::move(storage)) { Load(); }

void WebPreferenceStore::Load() {
  const std::optional<std::string> kept = _storage.read ? _storage.read() : std::nullopt;
  // Nothing kept yet is an ordinary first start: the store stays empty and nothing is logged.
  if (!kept) return;
  // Without exceptions, broken text yields a discarded value, which is not an object and so ends
  // in the unreadable case below.
  const nlohmann::json stored = nlohmann::json::parse(*kept, nullptr, /*allow_exceptions=*/false);
  // Named copies: a range over a temporary's items() would outlive the temporary.
  const nlohmann::json ints = stored.is_object() ? stored.value(kInts, nlohmann::json::object()) : nlohmann::json();
  const nlohmann::json texts = stored.is_object() ? stored.value(kTexts, nlohmann::json::object()) : nlohmann::json();
  // A missing section was read as an empty object and passes; a root or section of another kind,
  // such as an array, rejects the whole text.
  if (!ints.is_object() || !texts.is_object()) {
    const bool keptAside = _storage.keepAside && _storage.keepAside(*kept);
    LogError(std::string("preference store: the kept values are unreadable; ") +
             (keptAside ? "they are kept aside and " : "they could not be kept aside; ") + "a fresh store starts");
    return;
  }
  for (const auto& [key, value] : ints.items()) {
    // An entry of the wrong kind, such as 1.5, is skipped alone and the others still load; the
    // next write then leaves it out.
    if (value.is_number_integer()) _values[key] = value.get<int>();
  }
  for (const auto& [key, value] : texts.items()) {
    if (value.is_string()) _values[key] = value.get<std::string>();
  }
}

std::string WebPreferenceStore::Text() const {
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json texts = nlohmann::json::object();
  for (const auto& [key, value] : _values) {
    if (const int* number = std::get_if<int>(&value)) {
      ints[key] = *number;
    } else {
      texts[key] = std::get<std::string>(value);
    }
  }
  // Bytes that are not valid UTF-8 become the replacement character; the strict default would
  // throw on them.
  return nlohmann::json{{kInts, ints}, {kTexts, texts}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WebPreferenceStore::Commit() {
  // True here means only that the change waits in memory; the outermost EndGroup reports the
  // actual write.
  if (_groupDepth > 0) return true;
  const bool written = _storage.write && _storage.write(Text());
  // Logged only when saving stops working, so a storage that keeps failing does not fill the log;
  // a later success arms the message again.
  if (!written && _canSave) LogError("preference store: the values could not be kept; they stay in memory until the next commit");
  _canSave = written;
  return written;
}

bool WebPreferenceStore::EndGroup() {
  // The guard keeps an unmatched call from taking the depth below zero; such a call still commits.
  if (_groupDepth > 0) --_groupDepth;
  return Commit();
}

int WebPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return defaultValue;
  const int* number = std::get_if<int>(&found->second);
  // A key that holds a text reads as the default; nothing is converted.
  return number != nullptr ? *number : defaultValue;
}

bool WebPreferenceStore::SetInt(std::string_view key, int value) {
  _values.insert_or_assign(std::string(key), value);
  return Commit();
}

std::string WebPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return std::string(defaultValue);
  const std::string* text = std::get_if<std::string>(&found->second);
  return text != nullptr ? *text : std::string(defaultValue);
}

bool WebPreferenceStore::SetString(std::string_view key, std::string_view value) {
  _values.insert_or_assign(std::string(key), std::string(value));
  return Commit();
}

bool WebPreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

bool WebPreferenceStore::DeleteKey(std::string_view key) {
  const auto found = _values.find(key);
  // An absent key counts as deleted, so this succeeds without a write.
  if (found == _values.end()) return true;
  _values.erase(found);
  return Commit();
}

PreferenceStore::ValueType WebPreferenceStore::TypeOf(std::string_view key) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return ValueType::None;
  return std::holds_alternative<int>(found->second) ? ValueType::Int : ValueType::Text;
}

bool WebPreferenceStore::CopyKey(std::string_view from, std::string_view to) {
  const auto found = _values.find(from);
  // A missing source leaves the target as it was.
  if (found == _values.end()) return false;
  const Value copy = found->second;
  _values.insert_or_assign(std::string(to), copy);
  return Commit();
}

}  // namespace platform
