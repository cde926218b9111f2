#pragma once
#include <string>

#include "platform/web/WebPreferenceStore.h"

namespace platform {

// Space the page keeps free at the screen's edges (notch, rounded corners, gesture bar), in CSS
// pixels, as the browser reports it through the safe-area insets.
struct SafeAreaInsets {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;
};

// What the page tells the game about the browser it runs in. Each call asks the page anew.
class WebPage {
 public:
  // The canvas's size in CSS pixels.
  static int CssWidth();
  static int CssHeight();
  // Device pixels per CSS pixel (3 on many phones); at least 1.
  static float PixelRatio();
  static SafeAreaInsets Insets();
  // The browser's user agent, for the device's model and system description.
  static std::string UserAgent();
  // The browser's first language as its whole tag ("zh-Hans-HK"); empty when it names none.
  static std::string Language();
  // The entry `key` of the page's local storage (written synchronously by the browser).
  static StoredText LocalStorage(const std::string& key);
  // Persists the data folder to the browser's storage (IndexedDB); a request made while one is
  // running is coalesced into one more run after it.
  static void PersistDataFolder();
};

}  // namespace platform
