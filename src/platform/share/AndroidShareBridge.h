#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An Android intent as the share operations build it: action, type, target package, text extras
// in the order they were put, and the image stream when there is one.
struct AndroidIntent {
  std::string action;
  std::string type;
  std::string package;  // empty: any receiver
  std::vector<std::pair<std::string, std::string>> extras;
  std::string streamUri;  // EXTRA_STREAM; empty: no stream
};

// The calls into the Android runtime that the share operations need: the current activity's
// file provider, file check, activity start and package manager. The phone build implements it
// over JNI; tests use a fake.
class AndroidShareBridge {
 public:
  virtual ~AndroidShareBridge() = default;

  // FileProvider.getUriForFile(currentActivity, authority, new File(path)).toString().
  virtual std::string GetUriForFile(const std::string& authority, const std::filesystem::path& path) = 0;
  virtual bool FileExists(const std::filesystem::path& path) = 0;
  // currentActivity.startActivity(intent), without a chooser.
  virtual void StartActivity(const AndroidIntent& intent) = 0;
  // Whether getPackageManager().getLaunchIntentForPackage(package) gives an intent; a failure
  // of the bridge is reported in `error` (then the answer is false).
  virtual bool HasLaunchIntentForPackage(const std::string& package, std::string& error) = 0;
};

}  // namespace platform
