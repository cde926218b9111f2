#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "platform/UrlOpenerXdg.h"

namespace {

// A wait no stand-in comes near, even on a loaded machine: the outcome is always its exit status.
constexpr std::chrono::seconds kPatient{20};

// A stand-in program `name` in `folder` that runs the shell commands `body`.
std::filesystem::path WriteScript(const TempFolder& folder, const std::string& name, const std::string& body) {
  const std::filesystem::path script = folder / name;
  std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

// A stand-in for xdg-open that writes its argument count and each argument on a line.
std::filesystem::path WriteArgumentRecorder(const TempFolder& folder) {
  const std::filesystem::path out = folder / "args.txt";
  return WriteScript(folder, "record-args",
                     "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + out.string() + "'");
}

// PATH with `folder` in front, for the life of the object.
class PathInFront {
 public:
  explicit PathInFront(const std::filesystem::path& folder) : _old(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", (folder.string() + ":" + _old).c_str(), 1);
  }
  ~PathInFront() { ::setenv("PATH", _old.c_str(), 1); }
  PathInFront(const PathInFront&) = delete;
  PathInFront& operator=(const PathInFront&) = delete;

 private:
  std::string _old;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UrlOpenerXdgTest, PassesTheUrlAsOneUninterpretedArgument) {
  TempFolder folder;
  platform::UrlOpenerXdg opener(WriteArgumentRecorder(folder).string(), kPatient);
  // Shell syntax in the URL must reach the program literally.
  const std::string url = "mailto:help@example.org?subject=a%20b&body=$(touch " + (folder / "pwned").string() + ");x' \"y";
  ASSERT_TRUE(opener.Open(url));
  EXPECT_EQ(ReadFile(folder / "args.txt"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

// Open answers with xdg-open's own outcome: 0 is opened; any other exit status (3: no program
// for the URL, 4: the program failed) or a crash is not.
TEST(UrlOpenerXdgTest, ReportsTheExitStatusOfTheOpener) {
  platform::SetLogEcho(false);
  struct Case {
    const char* body;
    bool opened;
    const char* logged;
  };
  const Case cases[] = {
      {"exit 0", true, nullptr},
      {"exit 3", false, "could not open the URL (exit status 3)"},
      {"exit 4", false, "could not open the URL (exit status 4)"},
      {"kill -KILL $$", false, "could not open the URL (ended by signal 9)"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // Found on PATH by its usual name, as the game starts it.
    WriteScript(folder, "xdg-open", c.body);
    const PathInFront path(folder.Path());
    platform::ClearLog();
    platform::UrlOpenerXdg opener("xdg-open", kPatient);
    EXPECT_EQ(opener.Open("https://example.org/game"), c.opened) << c.body;
    if (c.logged != nullptr) {
      EXPECT_TRUE(platform::LogContains(c.logged)) << c.body;
    }
  }
  platform::SetLogEcho(true);
}

// An opener that outlives the wait counts as opened, and the opener going does not wait for it.
TEST(UrlOpenerXdgTest, AnOpenerStillRunningAtTheLimitCountsAsOpenedAndIsNotWaitedFor) {
  platform::SetLogEcho(false);
  TempFolder folder;
  const std::filesystem::path release = folder / "release";
  const std::filesystem::path ended = folder / "ended";
  // Runs until the test lets it go (10 s at most), then leaves a mark.
  const std::string body = "i=0; while [ ! -e '" + release.string() + "' ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done; : > '" +
                           ended.string() + "'";
  {
    platform::UrlOpenerXdg opener(WriteScript(folder, "slow-open", body).string(), std::chrono::milliseconds(50));
    EXPECT_TRUE(opener.Open("https://example.org/game"));
  }
  EXPECT_FALSE(std::filesystem::exists(ended)) << "the opener waited for its child when it went";
  std::ofstream{release};
  // The child ends before its folder goes.
  for (int i = 0; i < 1000 && !std::filesystem::exists(ended); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  platform::SetLogEcho(true);
}

TEST(UrlOpenerXdgTest, ReportsAMissingProgramAndAnEmptyUrl) {
  platform::SetLogEcho(false);
  platform::UrlOpenerXdg missing("/nonexistent/glyphora-no-such-opener");
  EXPECT_FALSE(missing.Open("https://example.org"));
  TempFolder folder;
  platform::UrlOpenerXdg opener(WriteArgumentRecorder(folder).string());
  EXPECT_FALSE(opener.Open(""));
  EXPECT_FALSE(std::filesystem::exists(folder / "args.txt"));
  platform::SetLogEcho(true);
}

class RecordingOpener final : public platform::UrlOpener {
 public:
  bool Open(const std::string& url) override {
    last = url;
    return true;
  }
  std::string last;
};

TEST(OpenUrlTest, GoesThroughTheInstalledOpenerAndLogsWithoutOne) {
  platform::SetLogEcho(false);
  platform::ClearLog();
  platform::SetUrlOpener(nullptr);
  EXPECT_FALSE(platform::OpenUrl("mailto:a@b.c"));
  const std::vector<std::string> lines = platform::LogLines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.find("OpenUrl: no URL opener: mailto:a@b.c") != std::string::npos; }),
            lines.end());
  RecordingOpener recording;
  platform::SetUrlOpener(&recording);
  EXPECT_TRUE(platform::OpenUrl("mailto:a@b.c"));
  EXPECT_EQ(recording.last, "mailto:a@b.c");
  platform::SetUrlOpener(nullptr);
  platform::SetLogEcho(true);
}

}  // namespace
