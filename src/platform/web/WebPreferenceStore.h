#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/PreferenceStore.h"

namespace platform {

// The browser's preference store: the values in memory, written whole to "prefs.json" in the
// data folder at every commit (a write outside a group, or the end of the outermost group), then
// the folder is persisted to the browser's storage by `persist` (IndexedDB). The file is replaced
// by a rename, and the browser copies the folder in one transaction, so a reload, a closed tab or
// a crash leaves the values of the last commit. A store file that cannot be read is moved aside
// (never deleted) and a fresh store started. A failed write is logged and reported: the values
// stay in memory and the next commit writes them all.
class WebPreferenceStore final : public PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.json";

  static std::unique_ptr<WebPreferenceStore> Open(const std::filesystem::path& folder, std::function<void()> persist);

  int GetInt(std::string_view key, int defaultValue) const override;
  bool SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  ValueType TypeOf(std::string_view key) const override;
  bool CopyKey(std::string_view from, std::string_view to) override;
  void BeginGroup() override { ++_groupDepth; }
  bool EndGroup() override;
  bool CanSave() const override { return _canSave; }

 private:
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  WebPreferenceStore(OpenKey, std::filesystem::path file, std::function<void()> persist);

 private:
  using Value = std::variant<int, std::string>;

  void Load();
  void MoveAside(const std::string& reason) const;
  // Writes every value when no group is open; true when they are durable (or wait for the group).
  bool Commit();
  bool WriteFile();

  std::filesystem::path _file;
  std::function<void()> _persist;
  std::map<std::string, Value, std::less<>> _values;
  int _groupDepth = 0;
  bool _canSave = true;
};

}  // namespace platform
