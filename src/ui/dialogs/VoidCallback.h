#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Handle.h"

namespace glyphora {

// A callable without arguments or result, bound to an owner object and one of its operations.
// Two callbacks are equal when they name the same owner and the same operation, so a callback
// built anew for (owner, operation) matches one stored earlier. The owner is watched through its
// life token: once it is gone the callback no longer runs and reports itself dead, and a later
// object that happens to reuse the owner's address never matches it.
class VoidCallback {
 public:
  VoidCallback() = default;

  // Binds a member operation of an owner that carries a life token (every scene component).
  template <class Owner, class Declaring>
  static VoidCallback Bind(Owner& owner, void (Declaring::*operation)()) {
    static_assert(std::is_base_of_v<Declaring, Owner>, "the operation must belong to the owner");
    VoidCallback callback;
    callback._token = owner.Token();
    callback._operation = std::make_shared<const MemberOperation<Declaring>>(operation);
    Declaring* object = &owner;
    callback._call = [object, operation] { (object->*operation)(); };
    return callback;
  }

  // Binds any call under an operation name; equal to another when owner and name are equal.
  static VoidCallback Named(const engine::Lifetime& owner, std::string operationName, std::function<void()> call);

  // True when no operation is bound.
  bool IsEmpty() const { return !_call; }
  // True when an operation is bound and its owner is still alive.
  bool IsAlive() const { return _call && !_token.expired(); }
  // Runs the operation when its owner is alive; does nothing otherwise.
  void operator()() const;

  bool operator==(const VoidCallback& other) const;

 private:
  // The identity of the bound operation, comparable across callbacks of any owner type.
  class Operation {
   public:
    virtual ~Operation() = default;
    virtual bool Equals(const Operation& other) const = 0;
  };

  template <class Owner>
  class MemberOperation final : public Operation {
   public:
    explicit MemberOperation(void (Owner::*operation)()) : _operation(operation) {}
    bool Equals(const Operation& other) const override {
      const auto* same = dynamic_cast<const MemberOperation*>(&other);
      return same != nullptr && same->_operation == _operation;
    }

   private:
    void (Owner::*_operation)();
  };

  class NamedOperation final : public Operation {
   public:
    explicit NamedOperation(std::string name) : _name(std::move(name)) {}
    bool Equals(const Operation& other) const override {
      const auto* same = dynamic_cast<const NamedOperation*>(&other);
      return same != nullptr && same->_name == _name;
    }

   private:
    std::string _name;
  };

  std::weak_ptr<const void> _token;
  std::shared_ptr<const Operation> _operation;
  std::function<void()> _call;
};

}  // namespace glyphora
