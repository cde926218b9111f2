/*
 * Checks how the data folder and the preferred languages follow environment variables. Each case
 * sets its variables through a scoped helper whose destructor puts the old values back, so cases
 * do not leak into one another or into other tests in the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/DataFolder.h"
#include "platform/sdl/PreferredLocales.h"

// What the platform reads from the environment: the data folder and the user's languages.
namespace platform {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
 public:
  // A variable that did not exist before is removed again, not left as an empty string, because
  // the two states differ to a reader of getenv.
  ~ScopedEnvironment() {
    for (const auto& [name, value] : _saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    // Only the first Set of a name saves the old value. The locale test sets LC_ALL three times;
    // saving on each call would restore the test's own value.
    if (_saved.find(name) == _saved.end()) {
      const char* old = std::getenv(name.c_str());
      // The value is copied because a later setenv may invalidate the pointer getenv returned.
      _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> _saved;
};

TEST(DataFolderTest, FollowsXdgDataHomeOrTheHomeFolder) {
  // An empty or relative XDG_DATA_HOME counts as unset, so both fall back to the home folder.
  const struct {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/glyphora"},
      {nullptr, "/home/u", "/home/u/.local/share/glyphora"},
      {"", "/home/u", "/home/u/.local/share/glyphora"},
      {"relative/path", "/home/u", "/home/u/.local/share/glyphora"},
  };
  for (const auto& c : cases) {
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", c.xdgDataHome);
    environment.Set("HOME", c.home);
    EXPECT_EQ(DataFolder(), std::filesystem::path(c.expected)) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
  // With neither variable set the parent folder depends on the machine, so only the last component
  // and absoluteness are checked.
  ScopedEnvironment environment;
  environment.Set("XDG_DATA_HOME", nullptr);
  environment.Set("HOME", nullptr);
  EXPECT_EQ(DataFolder().filename(), "glyphora");
  EXPECT_TRUE(DataFolder().is_absolute());
}

TEST(PreferredLocalesTest, PosixLocalesBecomeLanguageCodes) {
  // The encoding after the dot and the modifier after the at sign are dropped. C and POSIX name no
  // language and give an empty tag.
  const struct {
    const char* posix;
    const char* tag;
  } cases[] = {{"de_DE.UTF-8", "de-DE"}, {"pt_BR", "pt-BR"}, {"zh_TW.Big5", "zh-TW"}, {"sr_RS@latin", "sr-RS"},
               {"ko", "ko"},            {"C", ""},          {"POSIX", ""},          {"C.UTF-8", ""},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(LocaleTagFromPosix(c.posix), c.tag) << c.posix;
}

TEST(PreferredLocalesTest, TheEnvironmentLocaleIsListed) {
  ScopedEnvironment environment;
  // These take precedence over LANG by convention, so values from the machine must not hide the
  // one under test.
  environment.Set("LANGUAGE", nullptr);
  environment.Set("LC_ALL", nullptr);
  environment.Set("LC_MESSAGES", nullptr);
  environment.Set("LANG", "de_DE.UTF-8");
  auto locales = PreferredLocales();
  ASSERT_FALSE(locales.empty());
  EXPECT_EQ(locales.front(), "de-DE");
  EXPECT_EQ(std::count(locales.begin(), locales.end(), "de-DE"), 1);

  environment.Set("LC_ALL", "ko_KR.UTF-8");
  locales = PreferredLocales();
  EXPECT_NE(std::find(locales.begin(), locales.end(), "ko-KR"), locales.end());

  environment.Set("LC_ALL", nullptr);
  environment.Set("LANG", "C");
  for (const std::string& locale : PreferredLocales()) EXPECT_NE(locale, "C");
}

}  // namespace
}  // namespace platform
