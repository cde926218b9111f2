/*
 * Drives coroutines kept as entries, each with its root frame, the innermost frame to resume (the
 * leaf) and its latest wait. Resume points g_stepping at an entry and runs its leaf; awaiters
 * reach back through RecordWait and SetCurrentLeaf to store the next wait or leaf there. Stop and
 * StopAllOf only mark entries finished, and Collect destroys their frames at the end of Step or
 * StepEndOfFrame.
 */
#include "engine/RoutineScheduler.h"

#include <limits>

#include <algorithm>

#include "engine/Component.h"

namespace engine {
namespace {

// The routine being stepped and the clock it sees. Routines run on the main loop only.
struct Stepping {
  // Untyped because Entry is private to RoutineScheduler; its static methods cast it back. Null
  // while no routine is being stepped.
  void* entry = nullptr;
  double scaledNow = 0;
  double realNow = 0;
};
Stepping g_stepping;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : _entries) {
    if (entry->root) entry->root.destroy();
  }
}

RoutineId RoutineScheduler::Start(Handle<Component> owner, Routine routine, double scaledNow, double realNow) {
  // 0 is free to mean "no routine" because ids are counted from 1.
  if (!routine.IsValid()) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = _nextId++;
  entry->owner = owner;
  entry->root = routine.Release();
  entry->leaf = entry->root;
  // Entries are allocated one by one, so this reference survives when the routine starts others
  // and the vector grows.
  Entry& started = *entry;
  _entries.push_back(std::move(entry));
  Resume(started, scaledNow, realNow);
  return started.id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& entry : _entries) {
    // Only marks the entry: the routine may be stopping itself, and its frame must not be
    // destroyed while it runs.
    if (entry->id == id) entry->finished = true;
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& entry : _entries) {
    if (entry->owner.Refers(owner) || !entry->owner) entry->finished = true;
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(_entries.begin(), _entries.end(),
                     [id](const auto& e) { return e->id == id && !e->finished && e->owner; });
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->finished && e->owner; }));
}

double RoutineScheduler::NextWait(double scaledNow, double realNow, float timeScale) const {
  double wait = std::numeric_limits<double>::infinity();
  for (const auto& entry : _entries) {
    if (entry->finished || !entry->owner) continue;
    switch (entry->wait.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame:
      case RoutineWait::Kind::EndOfFrame: return 0;
      case RoutineWait::Kind::Seconds:
        // Converts scaled time to real time: with 2 scaled seconds left at timeScale 0.5 the wait
        // is 4. At timeScale 0 the scaled clock stands still, so the entry sets no limit; an
        // overdue wait counts as 0.
        if (timeScale > 0) wait = std::min(wait, std::max(0.0, (entry->wait.until - scaledNow) / timeScale));
        break;
      case RoutineWait::Kind::RealSeconds: wait = std::min(wait, std::max(0.0, entry->wait.until - realNow)); break;
      case RoutineWait::Kind::Until: break;
    }
  }
  return wait;
}

bool RoutineScheduler::Ready(const Entry& entry, double scaledNow, double realNow) const {
  switch (entry.wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return scaledNow >= entry.wait.until;
    case RoutineWait::Kind::RealSeconds: return realNow >= entry.wait.until;
    // The condition is called here, on each Step, until it returns true.
    case RoutineWait::Kind::Until: return entry.wait.condition && entry.wait.condition();
    case RoutineWait::Kind::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::Resume(Entry& entry, double scaledNow, double realNow) {
  // A running routine may call Start, which nests a second Resume. Without restoring the outer
  // value, the outer routine's next wait would be recorded for no entry or the wrong one.
  const Stepping saved = g_stepping;
  g_stepping = {&entry, scaledNow, realNow};
  // Cleared before resuming because awaiters write the next wait during resume(); clearing
  // afterwards would erase it.
  entry.wait = {};
  entry.leaf.resume();
  g_stepping = saved;
  if (entry.root.done()) entry.finished = true;
}

void RoutineScheduler::Step(double scaledNow, double realNow) {
  // Routines started during this step wait for the next one: iterate over the current count.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *_entries[i];
    if (entry.finished) continue;
    if (!entry.owner) {
      entry.finished = true;
      continue;
    }
    if (entry.wait.kind == RoutineWait::Kind::EndOfFrame) continue;
    if (Ready(entry, scaledNow, realNow)) Resume(entry, scaledNow, realNow);
  }
  Collect();
}

void RoutineScheduler::StepEndOfFrame(double scaledNow, double realNow) {
  // Each entry is visited once, so a routine that awaits EndOfFrame again is not resumed a second
  // time in this call.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *_entries[i];
    if (entry.finished || entry.wait.kind != RoutineWait::Kind::EndOfFrame) continue;
    if (!entry.owner) {
      entry.finished = true;
      continue;
    }
    Resume(entry, scaledNow, realNow);
  }
  Collect();
}

void RoutineScheduler::Collect() {
  std::erase_if(_entries, [](const std::unique_ptr<Entry>& entry) {
    if (!entry->finished && entry->owner) return false;
    // Never destroy the frame that is running right now; it is collected on the next step.
    if (g_stepping.entry == entry.get()) return false;
    // Destroying the root also destroys the Routine objects held in its frame, and through them
    // the nested frames, so the leaf is not destroyed separately.
    entry->root.destroy();
    return true;
  });
}

void RoutineScheduler::RecordWait(RoutineWait wait) {
  if (g_stepping.entry != nullptr) static_cast<Entry*>(g_stepping.entry)->wait = std::move(wait);
}

// Time as given to the Resume in progress: WaitForSeconds(0.5f) awaited at 10 is due at 10.5.
double RoutineScheduler::ScaledNow() { return g_stepping.scaledNow; }
double RoutineScheduler::RealNow() { return g_stepping.realNow; }

void RoutineScheduler::SetCurrentLeaf(std::coroutine_handle<> leaf) {
  if (g_stepping.entry != nullptr) static_cast<Entry*>(g_stepping.entry)->leaf = leaf;
}

}  // namespace engine
