/*
 * Keeps log lines in one process-wide buffer that writers and readers share under a single mutex.
 * The level only picks the prefix of the echoed line; the stored text carries none.
 */
#include "platform/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace platform {
namespace {

constexpr std::size_t kMaxLines = 20000;

struct LogState {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool echo = true;
};

// Built on first use, so logging works even from the initialisers of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
    case LogLevel::Info: break;
  }
  return "";
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  state.lines.emplace_back(message);
  if (state.lines.size() > kMaxLines) state.lines.pop_front();
  if (state.echo) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
  }
}

// Returns a copy made under the lock, so later logging cannot disturb the caller's list.
std::vector<std::string> LogLines() {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  return {state.lines.begin(), state.lines.end()};
}

bool LogContains(std::string_view fragment) {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  for (const std::string& line : state.lines) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void ClearLog() {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  state.lines.clear();
}

void SetLogEcho(bool echo) {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  state.echo = echo;
}

}  // namespace platform
