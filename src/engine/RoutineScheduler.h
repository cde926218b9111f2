#pragma once
#include <coroutine>
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class Component;

// Steps every running routine once per frame. A routine is owned by a component; when the
// component is gone, the routine is destroyed without resuming again.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine at once up to its first wait.
  RoutineId Start(Handle<Component> owner, Routine routine, double scaledNow, double realNow);
  void Stop(RoutineId id);
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;

  // Seconds of real time until the earliest timed wait is over (scaled waits at `timeScale`): 0
  // when a routine waits for the next frame or its end, infinity when none waits on a clock.
  // Routines waiting for a condition do not count: the caller polls them.
  double NextWait(double scaledNow, double realNow, float timeScale) const;

  // Resumes routines whose waits are over (every kind but end-of-frame).
  void Step(double scaledNow, double realNow);
  // Resumes routines waiting for the end of the frame.
  void StepEndOfFrame(double scaledNow, double realNow);

  // Used by awaiters: the wait of the routine being stepped.
  static void RecordWait(RoutineWait wait);
  static double ScaledNow();
  static double RealNow();
  // Used by nested routines: the innermost frame of the routine being stepped.
  static void SetCurrentLeaf(std::coroutine_handle<> leaf);

 private:
  struct Entry {
    RoutineId id = 0;
    Handle<Component> owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool finished = false;
  };

  void Resume(Entry& entry, double scaledNow, double realNow);
  bool Ready(const Entry& entry, double scaledNow, double realNow) const;
  void Collect();

  std::vector<std::unique_ptr<Entry>> _entries;
  RoutineId _nextId = 1;
};

}  // namespace engine
