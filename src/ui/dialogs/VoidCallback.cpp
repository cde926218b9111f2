#include "ui/dialogs/VoidCallback.h"

namespace glyphora {

VoidCallback VoidCallback::Named(const engine::Lifetime& owner, std::string operationName, std::function<void()> call) {
  VoidCallback callback;
  callback._token = owner.Token();
  callback._operation = std::make_shared<const NamedOperation>(std::move(operationName));
  callback._call = std::move(call);
  return callback;
}

void VoidCallback::operator()() const {
  if (IsAlive()) _call();
}

bool VoidCallback::operator==(const VoidCallback& other) const {
  if (IsEmpty() || other.IsEmpty()) return IsEmpty() && other.IsEmpty();
  // Owners are the same object when their life tokens share one control block; this holds
  // after the owner is gone, and never for a new object at a reused address.
  const bool sameOwner = !_token.owner_before(other._token) && !other._token.owner_before(_token);
  return sameOwner && _operation->Equals(*other._operation);
}

}  // namespace glyphora
