#pragma once
#include <string>
#include <string_view>

namespace platform {

// A durable key-value store of ints and texts. A set is committed when it returns true; on false
// (disk full, store unreadable) the previous value stays and the failure has been logged.
// Reading a key stored with the other type returns the default.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
};

}  // namespace platform
