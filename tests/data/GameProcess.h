#pragma once
// Runs the real game program (headless, a scenario script) and the real game-data server as
// child processes, for tests of what a player meets: killed processes, a second instance, a
// locked store, the restore offer against the server on loopback.
#include <fcntl.h>
#include <signal.h>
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

#include "ScratchFolder.h"

namespace glyphora::testing_support {

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProcessOutcome {
  bool exited = false;
  int exitCode = -1;
  int signal = 0;
  std::string out;
  std::string err;
  bool KilledBy(int which) const { return !exited && signal == which; }
};

// A child process whose standard output and error go to files in `folder`.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::filesystem::path& folder, const std::string& tag)
      : _outFile(folder / (tag + ".out")), _errFile(folder / (tag + ".err")) {
    _pid = fork();
    if (_pid != 0) return;
    const int out = ::open(_outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    const int nothing = ::open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  ~ChildProcess() {
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the end (killing the child after `limit`) and collects what it wrote.
  ProcessOutcome Wait(std::chrono::seconds limit) {
    ProcessOutcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(_pid, SIGKILL);
        waitpid(_pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _reaped = true;
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.out = ReadWholeFile(_outFile);
    outcome.err = ReadWholeFile(_errFile);
    return outcome;
  }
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
