// The options of the real game program as a user types them: what is refused and how it says
// so, and what a sound command line runs with.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../data/GameProcess.h"

namespace glyphora {
namespace {

using namespace testing_support;

// One run of the program. The options follow the fixed arguments built in the loop, and name only
// labels a failure.
struct Case {
  const char* name;
  std::vector<std::string> options;
  int exitCode;
  std::string expected;  // a piece of the program's output (standard output and error)
};

// Starts the program once per row. A row that opens a scene also passes the quit script, so that
// the run ends by itself.
TEST(CommandLineTest, BadOptionsAreRefusedClearlyAndSoundOnesRun) {
  ScratchFolder folder;
  {
    std::ofstream script(folder / "quit.txt");
    // The stream closes at the end of this block, so the script is completely written before a
    // program reads it.
    script << "quit\n";
  }
  const std::string quit = (folder / "quit.txt").string();
  const Case cases[] = {
      {"an unknown scene", {"--scene", "Nope"}, 2, "unknown scene \"Nope\"; the scenes are Demo, LogoScene, PlayScene\n"},
      {"an asset folder without scenes", {"--assets", folder.Path().string()}, 2, "no scenes in " + (folder / "Scenes").string()},
      {"an option as the value of another", {"--size", "--headless"}, 2, "--size needs a value (found the option --headless)"},
      {"an option as the scene", {"--scene", "--script", quit}, 2, "--scene needs a value (found the option --script)"},
      {"a value missing at the end", {"--seed"}, 2, "--seed needs a value\n"},
      {"a size too small", {"--size", "10x10"}, 2, "--size 10x10: width and height must each be 16 ... 8192 pixels"},
      {"a size too large", {"--size", "450x9000"}, 2, "must each be 16 ... 8192 pixels"},
      {"a size that is no size", {"--size", "big"}, 2, "--size needs WxH in pixels, for example 450x800"},
      {"a server that is no address", {"--server", "127.0.0.1:8765"}, 2, "--server needs an http:// or https:// address"},
      {"a server without a host", {"--server", "http:///live"}, 2, "--server needs an http:// or https:// address"},
      {"help", {"--help"}, 0, "usage: glyphora [options]"},
      {"the server with a trailing slash", {"--scene", "PlayScene", "--server", "http://127.0.0.1:9/live/", "--script", quit}, 0,
       "game-data server: http://127.0.0.1:9/live\n"},
      {"the server's bare address", {"--scene", "PlayScene", "--server", "http://127.0.0.1:9//", "--script", quit}, 0,
       "game-data server: http://127.0.0.1:9/live\n"},
      {"a negative number as a value", {"--seed", "-3"}, 2, "--seed needs a non-negative number"},
      {"a date that is no date", {"--date", "2026-13-01"}, 2, "--date needs YYYY-MM-DD"},
      {"a day its month does not have", {"--date", "2026-04-31"}, 2, "--date 2026-04-31: April has 30 days"},
      {"29 February of a common year", {"--date", "2025-02-29"}, 2, "--date 2025-02-29: February has 28 days"},
      {"29 February of a leap year", {"--scene", "PlayScene", "--date", "2028-02-29", "--script", quit}, 0, "game-data server:"},
      // The address goes into a mailto: URL as it is, so nothing but a plain address is taken.
      {"a support address with a query", {"--support-address", "help@example.org?cc=x@y.z"}, 2,
       "--support-address needs a mail address such as help@example.org"},
      {"a support address without a domain", {"--support-address", "help@"}, 2, "--support-address needs a mail address"},
      {"a plain support address", {"--scene", "PlayScene", "--support-address", "help@example.org", "--script", quit}, 0,
       "game-data server:"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All runs share one data folder inside the scratch folder, so they leave the user's own data
    // alone.
    std::vector<std::string> argv = {GLYPHORA_GAME_BINARY, "--headless", "--data-dir", (folder / "data").string()};
    // The asset folder first, so a case's own --assets comes later and counts.
    argv.insert(argv.begin() + 1, {"--assets", GLYPHORA_ASSET_DIR});
    // Added at the very end, so that in the row with only --seed the option really is the last
    // argument and has no value after it.
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    // The counter gives each run its own name: run0, run1 and so on.
    ChildProcess game(argv, QuietEnvironment(), folder.Path(), "run" + std::to_string(run++));
    const ProcessOutcome outcome = game.Wait(std::chrono::seconds(60));
    // Stops the whole test when a run has not ended within 60 seconds, since there is no exit code
    // to compare.
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    // The two streams are joined, so a row need not say which of them carries its text.
    const std::string output = outcome.out + outcome.err;
    EXPECT_NE(output.find(c.expected), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace glyphora
