// The share operations: the Android intents over a fake bridge, and the desktop form.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/ShareService.h"
#include "platform/UrlOpener.h"
#include "platform/share/AndroidShareBridge.h"
#include "platform/share/AndroidShareService.h"
#include "platform/share/DesktopShareService.h"
#include "platform/share/InstagramShare.h"
#include "platform/share/ShareActionController.h"

namespace platform {
namespace {

// Stands in for Android: intents and package queries are recorded in the public vectors, and the
// other public fields set what the bridge answers.
class FakeBridge final : public AndroidShareBridge {
 public:
  std::string GetUriForFile(const std::string& authority, const std::filesystem::path& path) override {
    return "content://" + authority + path.string();
  }
  bool FileExists(const std::filesystem::path&) override { return fileExists; }
  void StartActivity(const AndroidIntent& intent) override { started.push_back(intent); }
  // The error text and the result are set independently, so a test can report a failure together
  // with a result of true.
  bool HasLaunchIntentForPackage(const std::string& package, std::string& error) override {
    asked.push_back(package);
    error = bridgeError;
    return hasInstagram;
  }

  bool fileExists = true;
  bool hasInstagram = false;
  std::string bridgeError;
  std::vector<AndroidIntent> started;
  std::vector<std::string> asked;
};

// Searches the whole log kept so far, so a test has to call ClearLog first or a line from an
// earlier test could match.
bool Logged(const std::string& part) {
  for (const std::string& line : LogLines()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

class AndroidShare : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    ClearLog();
  }
  // Declared before the service because members are constructed in declaration order and the
  // service is built from this bridge.
  FakeBridge bridge;
  AndroidShareService service{bridge};
};

using Extras = std::vector<std::pair<std::string, std::string>>;

TEST_F(AndroidShare, SystemShareSendsTitleTextAndTheProviderStream) {
  service.ShareImage("Title", "https://example.test", "/data/TempScreenShot.png");
  ASSERT_EQ(bridge.started.size(), 1u);
  const AndroidIntent& intent = bridge.started[0];
  EXPECT_EQ(intent.action, "ACTION_SEND");
  EXPECT_EQ(intent.type, "image/*");
  EXPECT_EQ(intent.package, "") << "no receiver is chosen for the system share";
  // Vector equality also checks the order: the title extra comes before the text extra.
  EXPECT_EQ(intent.extras, (Extras{{"EXTRA_TITLE", "Title"}, {"EXTRA_TEXT", "https://example.test"}}));
  EXPECT_EQ(intent.streamUri, "content://com.quennet.glyphora.fileprovider/data/TempScreenShot.png");
  EXPECT_TRUE(Logged("File exist : true"));
}

TEST_F(AndroidShare, InstagramTargetsItsPackageWithoutTexts) {
  // The first argument must not reach the intent, which the empty extras below confirm.
  service.PostToInstagram("ignored", "/data/TempScreenShot.png");
  ASSERT_EQ(bridge.started.size(), 1u);
  const AndroidIntent& intent = bridge.started[0];
  EXPECT_EQ(intent.package, "com.instagram.android");
  EXPECT_TRUE(intent.extras.empty());
  EXPECT_FALSE(intent.streamUri.empty());
}

TEST_F(AndroidShare, AMissingFileGoesWithoutAStream) {
  bridge.fileExists = false;
  service.ShareImage("", "", "/data/TempScreenShot.png");
  service.PostToInstagram("", "/data/TempScreenShot.png");
  ASSERT_EQ(bridge.started.size(), 2u) << "the intents are still started";
  EXPECT_TRUE(bridge.started[0].streamUri.empty());
  EXPECT_TRUE(bridge.started[1].streamUri.empty());
  EXPECT_TRUE(Logged("File exist : false"));
}

TEST_F(AndroidShare, InstagramCheckAsksForItsLaunchIntent) {
  EXPECT_FALSE(service.IsInstagramInstalled());
  bridge.hasInstagram = true;
  EXPECT_TRUE(service.IsInstagramInstalled());
  // One entry for each of the two calls so far, so the second call asked the bridge again instead
  // of reusing the first answer.
  EXPECT_EQ(bridge.asked, (std::vector<std::string>{"com.instagram.android", "com.instagram.android"}));
  // The bridge still answers true from above, so the false result below can come only from the
  // error text.
  bridge.bridgeError = "NameNotFound";
  EXPECT_FALSE(service.IsInstagramInstalled()) << "a bridge failure counts as not installed";
  EXPECT_TRUE(Logged("exceptionNameNotFound"));
}

class RecordingOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  std::vector<std::string> urls;
};

TEST(DesktopShare, OpensTheWrittenPictureWithTheViewerAndHasNoInstagram) {
  SetLogEcho(false);
  ClearLog();
  TempFolder folder;
  // The space and the '#' are there to test escaping: they become %20 and %23 in the URL, where a
  // bare '#' would start a fragment.
  const std::filesystem::path file = folder / "Temp Screen#Shot.png";
  // The temporary stream is closed at the end of this statement, so the picture is complete before
  // it is shared.
  std::ofstream(file) << "png";
  RecordingOpener opener;
  SetUrlOpener(&opener);
  // With no service installed the calls take the desktop form.
  SetShareService(nullptr);
  ShareActionController::ShareActionWithScreenShot("", "", file);
  ShareActionController::ShareActionWithScreenShot("", "", folder / "missing.png");
  InstagramShare::PostToInstagram("", file);
  // The opener is a local object, so it is unregistered before the ASSERT below, which could
  // otherwise leave the test with a dangling pointer registered.
  SetUrlOpener(nullptr);
  ASSERT_EQ(opener.urls.size(), 1u) << "a missing file opens nothing";
  EXPECT_EQ(opener.urls[0], "file://" + folder.Path().string() + "/Temp%20Screen%23Shot.png");
  EXPECT_FALSE(InstagramShare::GetIsInstagramInstalled());
  EXPECT_TRUE(Logged("Instagram is not available on the desktop"));
}

TEST(DesktopShare, AnInstalledServiceTakesTheCalls) {
  FakeBridge bridge;
  bridge.hasInstagram = true;
  AndroidShareService android(bridge);
  SetShareService(&android);
  EXPECT_TRUE(InstagramShare::GetIsInstagramInstalled());
  // The picture need not exist on disk, because the fake bridge reports every file as present.
  ShareActionController::ShareActionWithScreenShot("", "", "/x.png");
  SetShareService(nullptr);
  EXPECT_EQ(bridge.started.size(), 1u);
  EXPECT_FALSE(InstagramShare::GetIsInstagramInstalled()) << "back to the desktop form";
}

}  // namespace
}  // namespace platform
