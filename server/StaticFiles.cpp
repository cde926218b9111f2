/*
 * Answers a request path with a file from one folder or with the default 404 reply. Serve asks
 * Resolve for a checked path, picks the .gz neighbour when the client takes gzip and one exists,
 * and reads the chosen file whole into memory. File contents are not kept between calls, so a
 * changed file shows in the next reply.
 */
#include "server/StaticFiles.h"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

namespace glyphora_server {
namespace {

bool AcceptsGzip(std::string_view acceptEncoding) {
  // "gzip" listed without "q=0"; the browser build's clients all send it plainly.
  const std::size_t at = acceptEncoding.find("gzip");
  if (at == std::string_view::npos) return false;
  const std::string_view rest = acceptEncoding.substr(at + 4);
  const std::size_t comma = rest.find(',');
  // The parameters run up to the next comma or to the end: "gzip;q=0, br" gives ";q=0" and is
  // turned down, while "gzip;q=0.5" contains "q=0." and passes.
  const std::string_view params = rest.substr(0, comma);
  return params.find("q=0") == std::string_view::npos || params.find("q=0.") != std::string_view::npos;
}

// Compares whole path parts, so /srv/web2 is not under /srv/web, as a comparison of text prefixes
// would say. Both paths are expected in canonical form.
bool IsUnder(const std::filesystem::path& file, const std::filesystem::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

bool ReadWhole(const std::filesystem::path& file, std::string& body) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  body = std::move(text).str();
  return true;
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) {
  std::error_code error;
  _root = std::filesystem::canonical(root, error);
  if (error) _root.clear();
}

std::string StaticFiles::ContentType(const std::filesystem::path& file) {
  static const std::array<std::pair<const char*, const char*>, 10> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".webmanifest", "application/manifest+json"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
  }};
  const std::string extension = file.extension().string();
  for (const auto& [suffix, type] : kTypes) {
    if (extension == suffix) return type;
  }
  return "application/octet-stream";
}

std::filesystem::path StaticFiles::Resolve(std::string_view requestPath) const {
  if (_root.empty() || requestPath.empty() || requestPath.front() != '/') return {};
  std::string relative(requestPath.substr(1));
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos) return {};
  const std::filesystem::path wanted(relative);
  for (const std::filesystem::path& part : wanted) {
    const std::string name = part.string();
    if (name.empty() || name.front() == '.') return {};  // "..", ".", hidden names
  }
  std::error_code error;
  // Symbolic links are resolved before IsUnder looks at the path, or a link inside the folder
  // could lead out of it unnoticed. A missing file ends here as an error.
  const std::filesystem::path file = std::filesystem::canonical(_root / wanted, error);
  if (error || !IsUnder(file, _root) || !std::filesystem::is_regular_file(file, error)) return {};
  return file;
}

StaticReply StaticFiles::Serve(std::string_view requestPath, std::string_view acceptEncoding) const {
  StaticReply reply;
  const std::filesystem::path file = Resolve(requestPath);
  if (file.empty()) return reply;
  std::filesystem::path sent = file;
  if (AcceptsGzip(acceptEncoding)) {
    std::error_code error;
    const std::filesystem::path packed = file.string() + ".gz";
    if (std::filesystem::is_regular_file(packed, error)) {
      sent = packed;
      reply.contentEncoding = "gzip";
    }
  }
  if (!ReadWhole(sent, reply.body)) {
    // contentEncoding may already say gzip, so the whole reply is reset to the plain 404.
    reply = StaticReply{};
    return reply;
  }
  reply.status = 200;
  // The type comes from the requested name: when app.js.gz is sent it must still be that of
  // app.js.
  reply.contentType = ContentType(file);
  return reply;
}

}  // namespace glyphora_server
