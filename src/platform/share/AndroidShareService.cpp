/*
 * Builds send intents for a picture and passes them to the bridge. The two share calls differ in
 * extras and target package, and both end in SendWithStream.
 */
#include "platform/share/AndroidShareService.h"

#include "platform/Log.h"
#include "platform/share/AndroidShareBridge.h"

namespace platform {

void AndroidShareService::ShareImage(const std::string& titleText, const std::string& linkUrl,
                                     const std::filesystem::path& filePath) {
  AndroidIntent intent;
  intent.action = kActionSend;
  intent.type = kImageType;
  intent.extras.emplace_back("EXTRA_TITLE", titleText);
  intent.extras.emplace_back("EXTRA_TEXT", linkUrl);
  SendWithStream(intent, filePath);
}

// The message is not used: the intent carries no text extras.
void AndroidShareService::PostToInstagram(const std::string&, const std::filesystem::path& imagePath) {
  AndroidIntent intent;
  intent.action = kActionSend;
  intent.type = kImageType;
  intent.package = kInstagramPackage;
  SendWithStream(intent, imagePath);
}

bool AndroidShareService::IsInstagramInstalled() {
  std::string error;
  const bool found = _bridge.HasLaunchIntentForPackage(kInstagramPackage, error);
  // A reported error is logged and counts as not installed, whatever the answer was.
  if (!error.empty()) {
    LogWarning("exception" + error);
    return false;
  }
  return found;
}

void AndroidShareService::SendWithStream(AndroidIntent& intent, const std::filesystem::path& filePath) {
  const std::string uri = _bridge.GetUriForFile(kFileProviderAuthority, filePath);
  const bool exists = _bridge.FileExists(filePath);
  // A missing file only leaves the stream empty; the activity is started either way.
  if (exists) intent.streamUri = uri;
  LogInfo(std::string("File exist : ") + (exists ? "true" : "false"));
  _bridge.StartActivity(intent);
}

}  // namespace platform
