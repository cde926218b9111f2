#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/PreferenceStore.h"

namespace platform {

// Where the browser's store keeps its text: in the browser, one entry of the page's local
// storage, which the browser writes before the call returns (so a reload or a closed tab right
// after a commit keeps it); in tests, memory.
struct StoredText {
  std::function<std::optional<std::string>()> read;    // the kept text, or nothing yet
  std::function<bool(const std::string&)> write;       // replaces it whole; false on failure
  std::function<bool(const std::string&)> keepAside;   // keeps an unreadable text under another name
};

// The browser's preference store: the values in memory, written whole as one JSON text at every
// commit (a write outside a group, or the end of the outermost group), so the kept text is always
// the values of the last commit. A kept text that cannot be read is kept aside (never deleted)
// and a fresh store started. A failed write is logged and reported: the values stay in memory and
// the next commit writes them all.
class WebPreferenceStore final : public PreferenceStore {
 public:
  explicit WebPreferenceStore(StoredText storage);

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
  using Value = std::variant<int, std::string>;

  void Load();
  // Writes every value when no group is open; true when they are kept (or wait for the group).
  bool Commit();
  std::string Text() const;

  StoredText _storage;
  std::map<std::string, Value, std::less<>> _values;
  int _groupDepth = 0;
  bool _canSave = true;
};

}  // namespace platform
