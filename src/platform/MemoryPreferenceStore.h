#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/PreferenceStore.h"

namespace platform {

// A store in memory, for tests and tools. `SetFailing(true)` makes every write fail (as a full
// disk would) without changing what is stored. Groups write at once; a group reports failure
// when one of its writes failed.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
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
  bool CanSave() const override { return !_failing; }

  void SetFailing(bool failing) { _failing = failing; }

 private:
  bool Refuse(std::string_view key);

  std::map<std::string, std::variant<int, std::string>, std::less<>> _values;
  bool _failing = false;
  int _groupDepth = 0;
  bool _groupFailed = false;
};

}  // namespace platform
