// The options of glyphora-server as an operator types them: the parsed options, and the real
// program's answers to help and to a bad command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "server/ServerOptions.h"

namespace glyphora_server {
namespace {

TEST(ServerCommandLineTest, OptionsAreParsedAndBadOnesSayWhatIsWrong) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  // A word that is itself an option is not taken as a value, so a forgotten value is reported
  // instead of swallowing the next option. Port 0 is accepted, and 70000 lies above the last port,
  // 65535.
  const Case cases[] = {
      {"no options", {}, ""},
      {"help", {"--help"}, ""},
      {"short help", {"-h"}, ""},
      {"a port and quiet", {"--port", "0", "--quiet"}, ""},
      {"an option as the value of another", {"--port", "--quiet"}, "--port needs a value (found the option --quiet)"},
      {"an option as the data folder", {"--data-dir", "--db", "sqlite:x"}, "--data-dir needs a value (found the option --db)"},
      {"a value missing at the end", {"--threads"}, "--threads needs a value"},
      {"a port out of range", {"--port", "70000"}, "--port needs 0 ... 65535"},
      {"an unknown option", {"--colour"}, "unknown option --colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerOptions options;
    std::string error;
    // Parse must succeed exactly when the row expects no error, and the text is compared as well,
    // so a success must leave it empty.
    EXPECT_EQ(ServerOptions::Parse(c.args, options, error), c.error.empty()) << error;
    EXPECT_EQ(error, c.error);
  }
  ServerOptions options;
  std::string error;
  // Help is recognised after another option too, not only in first place.
  ASSERT_TRUE(ServerOptions::Parse({"--quiet", "--help"}, options, error));
  EXPECT_TRUE(options.help);
  // The exchange's path matches the game's address, which has no trailing slash.
  ASSERT_TRUE(ServerOptions::Parse({"--base-path", "/v2/live//"}, options, error));
  // Both trailing slashes are removed, not just one.
  EXPECT_EQ(options.basePath, "/v2/live");
}

struct ProgramAnswer {
  // Stays at -1 when the command could not be started or did not exit normally; a real exit code
  // is never negative.
  int exitCode = -1;
  std::string output;  // standard output only
};

// The shell splits the arguments at spaces, so "copies list --help" arrives as three. Error output
// is discarded, so usage text printed there does not count as output.
ProgramAnswer RunServerProgram(const std::string& arguments) {
  ProgramAnswer answer;
  const std::string command = std::string(GLYPHORA_SERVER_PROGRAM) + " " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return answer;
  char buffer[512];
  // Reads to the end before closing the pipe, so long output cannot leave the program stuck or cut
  // off. The buffer has no terminating zero, hence the explicit length.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) answer.output.append(buffer, n);
  const int status = ::pclose(pipe);
  // The value from pclose is a wait status, which holds an exit code only after a normal exit.
  answer.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return answer;
}

TEST(ServerCommandLineTest, TheProgramPrintsItsUsageForHelpAndRefusesBadOptions) {
  struct Case {
    const char* arguments;
    int exitCode;
    bool usageOnStandardOutput;
  };
  // Help succeeds with 0, also after a subcommand, while a bad option gives 2 and keeps the usage
  // off standard output.
  const Case cases[] = {
      {"--help", 0, true},
      {"-h", 0, true},
      {"copies --help", 0, true},
      {"copies list --help", 0, true},
      {"--colour", 2, false},
      {"--port --quiet", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramAnswer answer = RunServerProgram(c.arguments);
    EXPECT_EQ(answer.exitCode, c.exitCode);
    // Comparing the search result with the flag checks both directions: the usage must appear for
    // help and must be absent otherwise.
    EXPECT_EQ(answer.output.find("usage: glyphora-server [options]") != std::string::npos, c.usageOnStandardOutput) << answer.output;
  }
}

}  // namespace
}  // namespace glyphora_server
