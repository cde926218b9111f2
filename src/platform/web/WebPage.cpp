/*
 * Wraps the page's JavaScript functions in C++ types and holds no state between calls. Texts
 * arrive as heap memory that this side must free, so each is owned by a unique_ptr with std::free
 * while it is copied into a string. LocalStorage packs reading, writing and setting aside one
 * entry into three closures, the form the preference store takes.
 */
#include "platform/web/WebPage.h"

#include <cstdlib>
#include <memory>

extern "C" {
// Defined in glyphora_web.js.
int glyphora_page_css_width();
int glyphora_page_css_height();
double glyphora_page_pixel_ratio();
double glyphora_page_inset(int side);
char* glyphora_page_user_agent();
char* glyphora_page_language();
void glyphora_page_persist();
char* glyphora_page_storage_read(const char* key);
int glyphora_page_storage_write(const char* key, const char* text);
}

namespace platform {

int WebPage::CssWidth() { return glyphora_page_css_width(); }

int WebPage::CssHeight() { return glyphora_page_css_height(); }

float WebPage::PixelRatio() {
  const double ratio = glyphora_page_pixel_ratio();
  // A ratio below 1, or NaN, fails the comparison and counts as 1: 0.5 gives 1, 2.75 stays 2.75.
  return ratio >= 1.0 ? static_cast<float>(ratio) : 1.0f;
}

SafeAreaInsets WebPage::Insets() {
  // The page numbers the sides in the struct's order: 0 top, 1 right, 2 bottom, 3 left.
  return SafeAreaInsets{static_cast<float>(glyphora_page_inset(0)), static_cast<float>(glyphora_page_inset(1)),
                        static_cast<float>(glyphora_page_inset(2)), static_cast<float>(glyphora_page_inset(3))};
}

std::string WebPage::UserAgent() {
  const std::unique_ptr<char, decltype(&std::free)> text(glyphora_page_user_agent(), &std::free);
  return text ? std::string(text.get()) : std::string();
}

std::string WebPage::Language() {
  const std::unique_ptr<char, decltype(&std::free)> text(glyphora_page_language(), &std::free);
  return text ? std::string(text.get()) : std::string();
}

void WebPage::PersistDataFolder() { glyphora_page_persist(); }

StoredText WebPage::LocalStorage(const std::string& key) {
  StoredText storage;
  // The closures copy the key because they outlive this call and the caller's string may be gone.
  storage.read = [key]() -> std::optional<std::string> {
    const std::unique_ptr<char, decltype(&std::free)> text(glyphora_page_storage_read(key.c_str()), &std::free);
    // Null means there is no entry, which stays distinct from an entry holding an empty text.
    if (!text) return std::nullopt;
    return std::string(text.get());
  };
  storage.write = [key](const std::string& text) { return glyphora_page_storage_write(key.c_str(), text.c_str()) != 0; };
  storage.keepAside = [key](const std::string& text) {
    // Takes the first free name, so texts set aside earlier are not overwritten: with 1 and 2
    // taken, the text goes to 3. When all 99 are taken, nothing is written and the result is
    // false.
    for (int n = 1; n < 100; ++n) {
      const std::string aside = key + ".unreadable-" + std::to_string(n);
      const std::unique_ptr<char, decltype(&std::free)> taken(glyphora_page_storage_read(aside.c_str()), &std::free);
      if (!taken) return glyphora_page_storage_write(aside.c_str(), text.c_str()) != 0;
    }
    return false;
  };
  return storage;
}

}  // namespace platform
