/*
 * Holds one global session pointer beside a weak token of its owner, so the pointer is handed out
 * only while that owner lives.
 */
#include "ui/ages/AgeSelectSession.h"

#include <memory>

#include "engine/Handle.h"

namespace glyphora {
namespace {

AgeSelectSession* g_session = nullptr;
std::weak_ptr<const void> g_owner;

}  // namespace

void AgeSelectSession::Register(const engine::Lifetime& owner, AgeSelectSession& session) {
  g_session = &session;
  g_owner = owner.Token();
}

AgeSelectSession* AgeSelectSession::Current() { return g_owner.expired() ? nullptr : g_session; }

}  // namespace glyphora
