#pragma once
#include <string>
#include <string_view>

namespace platform {

// A durable key-value store of ints and texts. A set is durable when it returns true. On false
// (disk full, store locked or read-only) the failure has been logged; what a read returns then
// is the implementation's choice (see each one). Reading a key stored with the other type
// returns the default.
//
// Values that belong together are written in one group: every write between BeginGroup() and
// the matching EndGroup() becomes durable at once when the outermost group ends, so a process
// that dies at any moment leaves either all of them or none. Groups nest; only the outermost
// commits. Prefer the scoped PreferenceStore::Transaction.
class PreferenceStore {
 public:
  // How a key is stored. Unknown: a row the store holds but can read as neither an int nor a text.
  enum class ValueType { None, Int, Text, Unknown };

  virtual ~PreferenceStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  // The defaults below serve stores without types of their own or without groups (each write
  // then stands alone).
  virtual ValueType TypeOf(std::string_view key) const {
    if (!HasKey(key)) return ValueType::None;
    // An int key answers GetString with the default, so two defaults tell the types apart.
    return GetString(key, "\x01") == GetString(key, "\x02") ? ValueType::Text : ValueType::Int;
  }
  // Stores the value of `from` exactly as it is kept, whatever its type, under `to` (replacing
  // what `to` held). False when `from` is absent, unreadable or the write failed.
  virtual bool CopyKey(std::string_view from, std::string_view to) {
    switch (TypeOf(from)) {
      case ValueType::Int: return SetInt(to, GetInt(from, 0));
      case ValueType::Text: return SetString(to, GetString(from, ""));
      default: return false;
    }
  }

  virtual void BeginGroup() {}
  // Ends a group; the outermost one commits. True when its writes are durable.
  virtual bool EndGroup() { return true; }

  // False while writes cannot reach durable storage (the store is locked, read-only or could not
  // be opened); the game tells the player that progress is not being saved.
  virtual bool CanSave() const { return true; }

  // A group for the lifetime of the object; Commit() ends it early and reports the outcome.
  class Transaction {
   public:
    explicit Transaction(PreferenceStore& store) : _store(store) { _store.BeginGroup(); }
    ~Transaction() {
      if (!_ended) _store.EndGroup();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Commit() {
      if (_ended) return false;
      _ended = true;
      return _store.EndGroup();
    }

   private:
    PreferenceStore& _store;
    bool _ended = false;
  };
};

}  // namespace platform
