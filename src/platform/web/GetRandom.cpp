// getrandom() for the browser: emscripten's C library declares it but only implements
// getentropy(), which reads the browser's crypto.getRandomValues. The games service takes its
// player id and secret from here.
#include <cstddef>

#include <sys/types.h>
#include <unistd.h>

#include <sys/random.h>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int /*flags*/) {
  constexpr size_t kMostPerCall = 256;  // getentropy's limit
  auto* out = static_cast<unsigned char*>(buffer);
  size_t filled = 0;
  while (filled < length) {
    const size_t part = length - filled < kMostPerCall ? length - filled : kMostPerCall;
    if (getentropy(out + filled, part) != 0) return filled > 0 ? static_cast<ssize_t>(filled) : -1;
    filled += part;
  }
  return static_cast<ssize_t>(filled);
}
