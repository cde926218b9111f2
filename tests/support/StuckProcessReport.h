#pragma once
// What a child process that ran out of time was doing, for the message of the test that waited
// for it: the program it runs (still the test program means it never reached exec), each
// thread's state and the kernel function it waits in, the kernel stacks where they can be read,
// and a backtrace of every thread when gdb is installed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace glyphora::testing_support {

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StuckProcessReport {
 public:
  // How long the debugger may take to attach and print (loading the symbols of a large
  // sanitizer build on a busy machine takes a while).
  static constexpr int kDebuggerSeconds = 60;
  static constexpr std::size_t kDebuggerChars = 16000;

  // The program and threads of `pid`, in a few lines.
  static std::string Threads(pid_t pid) {
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink(proc / "exe", error);
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string report = "process " + std::to_string(pid) + " runs " + exe.string();
    if (!exe.empty() && exe == self) report += " (still the test program: it never reached exec)";
    report += "\n";
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator(proc / "task", error)) {
      report += Thread(task.path());
    }
    if (error) report += "its threads cannot be listed: " + error.message() + "\n";
    return report;
  }

  // This process's threads other than the calling one, by name ("" when it is alone). A thread
  // at a fork may hold a lock (the allocator's, the environment's) that the child then waits for
  // forever.
  static std::string OtherThreads() {
    std::string names;
    std::error_code error;
    const std::string self = std::to_string(::gettid());
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
      if (task.path().filename() == self) continue;
      names += (names.empty() ? "" : ", ") + Trimmed(ReadWholeFile(task.path() / "comm")) + " (" +
               task.path().filename().string() + ")";
    }
    return names;
  }

  // Every thread's backtrace from gdb, when it is installed; the debugger is given a time limit.
  static std::string Backtraces(pid_t pid) {
    const std::string gdb = FindProgram("gdb");
    const std::string timeout = FindProgram("timeout");
    if (gdb.empty() || timeout.empty()) return "(no backtrace: gdb is not installed)\n";
    char pattern[] = "/tmp/glyphora-backtrace-XXXXXX";
    const int out = ::mkstemp(pattern);
    if (out < 0) return "(no backtrace: no file for it)\n";
    const std::vector<std::string> words = {timeout, "-s", "KILL", std::to_string(kDebuggerSeconds), gdb, "--batch", "-nx",
                                            "-iex", "set debuginfod enabled off", "-ex", "set pagination off",
                                            "-ex", "thread apply all bt", "-p", std::to_string(pid)};
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t debugger = -1;
    std::string text;
    if (posix_spawn(&debugger, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      waitpid(debugger, nullptr, 0);
      text = ReadWholeFile(pattern);
    } else {
      text = "(no backtrace: gdb could not be started)\n";
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out);
    ::unlink(pattern);
    if (text.size() > kDebuggerChars) text = text.substr(0, kDebuggerChars) + "\n[backtraces cut]\n";
    return "backtraces:\n" + text;
  }

 private:
  static std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }

  // "thread 12 (name): state S, waits in futex_wait_queue, system call 202 ..." and its kernel stack.
  static std::string Thread(const std::filesystem::path& task) {
    const std::string stat = ReadWholeFile(task / "stat");
    const std::size_t nameEnd = stat.rfind(')');
    const std::string state = nameEnd != std::string::npos && nameEnd + 2 < stat.size() ? stat.substr(nameEnd + 2, 1) : "?";
    std::string line = "thread " + task.filename().string() + " (" + Trimmed(ReadWholeFile(task / "comm")) + "): state " +
                       state + ", waits in " + Trimmed(ReadWholeFile(task / "wchan"));
    const std::string call = Trimmed(ReadWholeFile(task / "syscall"));
    if (!call.empty()) line += ", system call " + call.substr(0, call.find(' '));
    line += "\n";
    const std::string stack = ReadWholeFile(task / "stack");
    if (!stack.empty()) line += stack;
    return line;
  }

  static std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
      const std::size_t end = std::min(folders.find(':', start), folders.size());
      const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
      start = end + 1;
    }
    return {};
  }

};

}  // namespace glyphora::testing_support
