#pragma once

namespace platform {

// Asks the system to run the calling thread in short time slices. Where the scheduler honours a
// thread's own slice (Linux 6.6 and later), a thread that sleeps between frames is then picked
// soon after its timer fires even when every core is busy, without getting more processor time
// than before. Elsewhere the request is refused and nothing changes.
class ShortTimeSlice {
 public:
  // Whether the system took the request.
  static bool Request(double seconds);
};

}  // namespace platform
