#pragma once
#include <string>

#include "platform/ShareService.h"

namespace platform {

class AndroidShareBridge;
struct AndroidIntent;

// Sharing on Android: ACTION_SEND intents of type "image/*" whose image stream is a content URI
// of the application's file provider; the Instagram form targets the Instagram package.
class AndroidShareService final : public ShareService {
 public:
  static constexpr const char* kFileProviderAuthority = "com.quennet.glyphora.fileprovider";
  static constexpr const char* kInstagramPackage = "com.instagram.android";
  static constexpr const char* kActionSend = "ACTION_SEND";
  static constexpr const char* kImageType = "image/*";

  // The bridge must outlive the service.
  explicit AndroidShareService(AndroidShareBridge& bridge) : _bridge(bridge) {}

  void ShareImage(const std::string& titleText, const std::string& linkUrl,
                  const std::filesystem::path& filePath) override;
  void PostToInstagram(const std::string& message, const std::filesystem::path& imagePath) override;
  bool IsInstagramInstalled() override;

 private:
  // Adds the file's stream when the file exists, logs whether it does, and starts the intent.
  void SendWithStream(AndroidIntent& intent, const std::filesystem::path& filePath);

  AndroidShareBridge& _bridge;
};

}  // namespace platform
