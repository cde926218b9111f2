#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "platform/UrlOpenerXdg.h"

namespace {

// A stand-in for xdg-open that writes its argument count and each argument on a line.
std::filesystem::path WriteArgumentRecorder(const TempFolder& folder) {
  const std::filesystem::path script = folder / "record-args";
  const std::filesystem::path out = folder / "args.txt";
  std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                        << out.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UrlOpenerXdgTest, PassesTheUrlAsOneUninterpretedArgument) {
  TempFolder folder;
  platform::UrlOpenerXdg opener(WriteArgumentRecorder(folder).string());
  // Shell syntax in the URL must reach the program literally.
  const std::string url = "mailto:help@example.org?subject=a%20b&body=$(touch " + (folder / "pwned").string() + ");x' \"y";
  ASSERT_TRUE(opener.Open(url));
  EXPECT_EQ(opener.WaitForChildren(), 1);
  EXPECT_EQ(ReadFile(folder / "args.txt"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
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
