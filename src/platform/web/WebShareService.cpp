/*
 * Reads the whole picture into memory and passes its bytes, a file name and a text to the page's
 * share function. Posting to Instagram takes the same path, with the message as title and no link.
 * The callers get no result: a picture that cannot be read is only logged.
 */
#include "platform/web/WebShareService.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Log.h"

extern "C" {
// Defined in glyphora_web.js: shares or downloads `size` bytes of PNG as `fileName`.
void glyphora_page_share_png(const char* title, const char* text, const char* fileName, const unsigned char* bytes,
                             int size);
}

namespace platform {
namespace {

bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable, so the page is not handed a picture of zero bytes.
  return !bytes.empty();
}

}  // namespace

void WebShareService::ShareImage(const std::string& titleText, const std::string& linkUrl,
                                 const std::filesystem::path& filePath) {
  std::vector<unsigned char> bytes;
  if (!ReadFile(filePath, bytes)) {
    LogWarning("share: cannot read the picture " + filePath.string());
    return;
  }
  // Without a link the text is just the title, with no space left at its end.
  const std::string text = linkUrl.empty() ? titleText : titleText + " " + linkUrl;
  // Only the last part of the path is passed: data/shot.png goes out as shot.png. The pointers are
  // valid only during this call.
  glyphora_page_share_png(titleText.c_str(), text.c_str(), filePath.filename().string().c_str(), bytes.data(),
                          static_cast<int>(bytes.size()));
}

void WebShareService::PostToInstagram(const std::string& message, const std::filesystem::path& imagePath) {
  ShareImage(message, "", imagePath);
}

}  // namespace platform
