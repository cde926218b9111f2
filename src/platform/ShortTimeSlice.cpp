#include "platform/ShortTimeSlice.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace platform {

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(SYS_sched_setattr)

namespace {

// The kernel's sched_attr (its first version, 48 bytes); the C library declares none.
struct SchedulingAttributes {
  std::uint32_t size;
  std::uint32_t policy;
  std::uint64_t flags;
  std::int32_t nice;
  std::uint32_t priority;
  std::uint64_t runtime;  // for the normal policy: the slice asked for, in nanoseconds
  std::uint64_t deadline;
  std::uint64_t period;
};

}  // namespace

bool ShortTimeSlice::Request(double seconds) {
  SchedulingAttributes attributes{};
  attributes.size = sizeof attributes;
  attributes.policy = SCHED_OTHER;
  attributes.nice = getpriority(PRIO_PROCESS, 0);
  attributes.runtime = static_cast<std::uint64_t>(seconds * 1e9);
  return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

#else

bool ShortTimeSlice::Request(double /*seconds*/) { return false; }

#endif

}  // namespace platform
