#include "platform/web/WebPreferenceStore.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {
namespace {

// The file: {"int": {key: number, ...}, "text": {key: text, ...}}.
constexpr const char* kInts = "int";
constexpr const char* kTexts = "text";

}  // namespace

std::unique_ptr<WebPreferenceStore> WebPreferenceStore::Open(const std::filesystem::path& folder,
                                                             std::function<void()> persist) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) LogError("preference store: cannot create " + folder.string() + ": " + error.message());
  auto store = std::make_unique<WebPreferenceStore>(OpenKey{}, folder / kFileName, std::move(persist));
  store->Load();
  return store;
}

WebPreferenceStore::WebPreferenceStore(OpenKey, std::filesystem::path file, std::function<void()> persist)
    : _file(std::move(file)), _persist(std::move(persist)) {}

void WebPreferenceStore::Load() {
  std::error_code error;
  if (!std::filesystem::exists(_file, error)) return;
  std::ifstream in(_file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!stored.is_object() || !stored.value(kInts, nlohmann::json::object()).is_object() ||
      !stored.value(kTexts, nlohmann::json::object()).is_object()) {
    MoveAside("not a store file");
    return;
  }
  for (const auto& [key, value] : stored.value(kInts, nlohmann::json::object()).items()) {
    if (value.is_number_integer()) _values[key] = value.get<int>();
  }
  for (const auto& [key, value] : stored.value(kTexts, nlohmann::json::object()).items()) {
    if (value.is_string()) _values[key] = value.get<std::string>();
  }
}

void WebPreferenceStore::MoveAside(const std::string& reason) const {
  std::error_code error;
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path aside = _file.string() + ".unreadable-" + std::to_string(n);
    if (std::filesystem::exists(aside, error)) continue;
    std::filesystem::rename(_file, aside, error);
    if (!error) {
      LogError("preference store: " + _file.string() + " is " + reason + "; kept as " + aside.string() +
               ", a fresh store starts");
      return;
    }
    break;
  }
  LogError("preference store: " + _file.string() + " is " + reason + " and could not be moved aside; a fresh store starts");
}

bool WebPreferenceStore::WriteFile() {
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json texts = nlohmann::json::object();
  for (const auto& [key, value] : _values) {
    if (const int* number = std::get_if<int>(&value)) {
      ints[key] = *number;
    } else {
      texts[key] = std::get<std::string>(value);
    }
  }
  const std::string text =
      nlohmann::json{{kInts, ints}, {kTexts, texts}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::filesystem::path next = _file.string() + ".next";
  {
    std::ofstream out(next, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      LogError("preference store: cannot write " + next.string());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(next, _file, error);
  if (error) {
    LogError("preference store: cannot replace " + _file.string() + ": " + error.message());
    return false;
  }
  return true;
}

bool WebPreferenceStore::Commit() {
  if (_groupDepth > 0) return true;
  _canSave = WriteFile();
  if (_canSave && _persist) _persist();
  return _canSave;
}

bool WebPreferenceStore::EndGroup() {
  if (_groupDepth == 0) return Commit();
  --_groupDepth;
  return Commit();
}

int WebPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return defaultValue;
  const int* number = std::get_if<int>(&found->second);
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
  if (found == _values.end()) return false;
  const Value copy = found->second;
  _values.insert_or_assign(std::string(to), copy);
  return Commit();
}

}  // namespace platform
