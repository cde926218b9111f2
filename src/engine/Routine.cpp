/*
 * Connects coroutines to the scheduler. Awaiting a timed awaiter records a wait for the entry
 * being stepped, while awaiting another Routine makes it the entry's leaf and switches to it
 * directly. When that one ends, FinalAwaiter makes the awaiting frame the leaf again and switches
 * back.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/RoutineScheduler.h"
#include "platform/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception in flight to learn its type. It goes no further than the log, so an
    // awaiting routine continues as if this one had ended normally.
    throw;
  } catch (const std::exception& e) {
    platform::LogError(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    platform::LogError("routine ended by an unknown exception");
  }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  const std::coroutine_handle<> next = finished.promise().continuation;
  if (next) {
    RoutineScheduler::SetCurrentLeaf(next);
    return next;
  }
  // A root routine has no continuation; the no-op handle returns control to the scheduler's
  // resume() call.
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  // Must be set before the nested routine runs, since it may finish without suspending and
  // FinalAwaiter reads it then.
  _handle.promise().continuation = awaiting;
  RoutineScheduler::SetCurrentLeaf(_handle);
  return _handle;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
  RoutineScheduler::RecordWait({RoutineWait::Kind::Seconds, RoutineScheduler::ScaledNow() + seconds, {}});
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
  RoutineScheduler::RecordWait({RoutineWait::Kind::RealSeconds, RoutineScheduler::RealNow() + seconds, {}});
}

void NextFrame::await_suspend(std::coroutine_handle<>) const {
  RoutineScheduler::RecordWait({RoutineWait::Kind::NextFrame, 0, {}});
}

void EndOfFrame::await_suspend(std::coroutine_handle<>) const {
  RoutineScheduler::RecordWait({RoutineWait::Kind::EndOfFrame, 0, {}});
}

void WaitUntil::await_suspend(std::coroutine_handle<>) const {
  RoutineScheduler::RecordWait({RoutineWait::Kind::Until, 0, condition});
}

}  // namespace engine
