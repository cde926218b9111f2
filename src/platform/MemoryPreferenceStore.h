#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/PreferenceStore.h"

namespace platform {

// A store in memory, for tests and tools. `SetFailing(true)` makes every write fail (as a full
// disk would) without changing what is stored.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int GetInt(std::string_view key, int defaultValue) const override;
  bool SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;

  void SetFailing(bool failing) { _failing = failing; }

 private:
  std::map<std::string, std::variant<int, std::string>, std::less<>> _values;
  bool _failing = false;
};

}  // namespace platform
