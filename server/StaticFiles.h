#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace glyphora_server {

// One answer of the static file host.
struct StaticReply {
  int status = 404;
  std::string contentType = "text/plain";
  std::string contentEncoding;  // "gzip" when a precompressed copy is sent
  std::string body = "not found";
};

// Serves the files of one folder (the browser build) by request path: "/" is index.html, each
// file with its type (application/wasm for WebAssembly), and its precompressed NAME.gz copy when
// the client accepts gzip. Paths that leave the folder (.., symbolic links out of it), hidden
// names and anything but regular files are not found.
class StaticFiles {
 public:
  explicit StaticFiles(std::filesystem::path root);

  StaticReply Serve(std::string_view requestPath, std::string_view acceptEncoding) const;
  static std::string ContentType(const std::filesystem::path& file);

 private:
  // The file under the root for `requestPath`, or an empty path.
  std::filesystem::path Resolve(std::string_view requestPath) const;

  std::filesystem::path _root;
};

}  // namespace glyphora_server
