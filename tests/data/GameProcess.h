#pragma once
// Runs the real game program (headless, a scenario script) and the real game-data server as
// child processes, for tests of what a player meets: killed processes, a second instance, a
// locked store, the restore offer against the server on loopback.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../support/ChildEnd.h"
#include "ScratchFolder.h"

namespace glyphora::testing_support {

struct ProcessOutcome {
  bool exited = false;
  int exitCode = -1;
  int signal = 0;
  // Killed by the test for running out of time; `err` then starts with what it was doing.
  bool timedOut = false;
  std::string out;
  std::string err;
  bool KilledBy(int which) const { return !exited && !timedOut && signal == which; }
};

// A child process whose standard output and error go to files in `folder`. It is started with
// posix_spawn and everything it needs is prepared here first: the test program runs threads (a
// fake server), and a forked copy of it that allocated before exec could wait forever on a lock
// one of those threads held at the fork.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::filesystem::path& folder, const std::string& tag)
      : _outFile(folder / (tag + ".out")), _errFile(folder / (tag + ".err")) {
    const std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, _outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProcess() {
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the end (killing the child after `limit`) and collects what it wrote. A child
  // killed for its time says so at the start of `err`, with what it was doing then.
  ProcessOutcome Wait(std::chrono::seconds limit) {
    ProcessOutcome outcome;
    if (_pid <= 0) {
      outcome.err = "the program could not be started";
      return outcome;
    }
    const ChildEnd end = ChildEnd::WaitFor(_pid, limit);
    _reaped = true;
    outcome.timedOut = end.timedOut;
    outcome.exited = WIFEXITED(end.status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(end.status) : -1;
    outcome.signal = WIFSIGNALED(end.status) ? WTERMSIG(end.status) : 0;
    outcome.out = ReadWholeFile(_outFile);
    outcome.err = ReadWholeFile(_errFile);
    if (end.timedOut) outcome.err = "[test] " + end.report + "[test] what it wrote to standard error:\n" + outcome.err;
    return outcome;
  }
  // What the running child is doing now, for the message of a test that waited for it in vain.
  std::string Snapshot() const { return _pid > 0 && !_reaped ? "\n[test] " + StuckProcessReport::Threads(_pid) : std::string(); }
  // The first line of standard output once it has been written.
  std::string FirstLine(std::chrono::seconds limit) const { return Line(0, limit); }
  // Line `index` (from 0) of standard output once it has been written; empty after `limit`.
  std::string Line(std::size_t index, std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string text = ReadWholeFile(_outFile);
      std::size_t start = 0;
      for (std::size_t line = 0;; ++line) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        if (line == index) return text.substr(start, end - start);
        start = end + 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }

 private:
  // This process's environment with `overrides` set in it.
  static std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string line(*entry);
      const std::string name = line.substr(0, line.find('='));
      if (!overrides.contains(name)) merged.push_back(line);
    }
    for (const auto& [name, value] : overrides) merged.push_back(name + "=" + value);
    return merged;
  }
  // Null-terminated pointers to `texts`, which must outlive them.
  static std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
  }

  std::filesystem::path _outFile;
  std::filesystem::path _errFile;
  pid_t _pid = -1;
  bool _reaped = false;
};

// The game with the options every scenario uses; `extra` adds or overrides options.
inline std::vector<std::string> GameCommand(const std::filesystem::path& dataDir, const std::filesystem::path& script,
                                            const std::string& serverUrl, std::vector<std::string> extra = {}) {
  std::vector<std::string> argv = {GLYPHORA_GAME_BINARY, "--headless",   "--data-dir", dataDir.string(),
                                   "--seed",             "7",            "--date",     "2026-06-15",
                                   "--scene",            "PlayScene",    "--size",     "450x800",
                                   "--assets",           GLYPHORA_ASSET_DIR, "--server", serverUrl,
                                   "--script",           script.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return argv;
}

inline std::map<std::string, std::string> QuietEnvironment() {
  return {{"ALSOFT_DRIVERS", "null"}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
}

// No server answers here: exchanges fail at once.
inline const char* kNoServer = "http://127.0.0.1:9/live";

}  // namespace glyphora::testing_support
