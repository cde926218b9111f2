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
void glyphora_page_persist();
}

namespace platform {

int WebPage::CssWidth() { return glyphora_page_css_width(); }

int WebPage::CssHeight() { return glyphora_page_css_height(); }

float WebPage::PixelRatio() {
  const double ratio = glyphora_page_pixel_ratio();
  return ratio >= 1.0 ? static_cast<float>(ratio) : 1.0f;
}

SafeAreaInsets WebPage::Insets() {
  return SafeAreaInsets{static_cast<float>(glyphora_page_inset(0)), static_cast<float>(glyphora_page_inset(1)),
                        static_cast<float>(glyphora_page_inset(2)), static_cast<float>(glyphora_page_inset(3))};
}

std::string WebPage::UserAgent() {
  const std::unique_ptr<char, decltype(&std::free)> text(glyphora_page_user_agent(), &std::free);
  return text ? std::string(text.get()) : std::string();
}

void WebPage::PersistDataFolder() { glyphora_page_persist(); }

}  // namespace platform
