#pragma once
#include <memory>

namespace engine {

// Observes an object that may die before its observer (a tween's target, a routine's owner,
// a back-key handler's object). Get() returns null once the object is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object, std::weak_ptr<const void> token) : _object(object), _token(std::move(token)) {}
  template <class U>
  Handle(const Handle<U>& other) : _object(other._object), _token(other._token) {}

  T* Get() const { return _token.expired() ? nullptr : _object; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when both observe the same object (alive or not).
  bool SameAs(const Handle& other) const { return _object == other._object; }
  bool Refers(const T* object) const { return object != nullptr && _object == object && !_token.expired(); }

 private:
  template <class U>
  friend class Handle;
  T* _object = nullptr;
  std::weak_ptr<const void> _token;
};

// Base of everything a Handle can observe: holds the life token that handles watch.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) : _token(std::make_shared<int>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;

  std::weak_ptr<const void> Token() const { return _token; }
  bool IsAlive() const { return _token != nullptr; }

 protected:
  // Ends every handle to this object at once, before the destructor runs.
  void EndLifetime() { _token.reset(); }

 private:
  std::shared_ptr<int> _token = std::make_shared<int>(0);
};

template <class T>
Handle<T> MakeHandle(T* object) {
  if (object == nullptr) return {};
  return Handle<T>(object, object->Token());
}

}  // namespace engine
