/*
 * Builds a small web root on disk and checks what StaticFiles answers for a path and an
 * Accept-Encoding value, without starting a server. The fixture writes the files, a link and an
 * empty folder before each test, and a table then lists the status, type, encoding and body
 * expected for each request. Refusals share one plain 404, so a hidden or outside file looks the
 * same as a missing one.
 */
#include "server/StaticFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ServerFixture.h"

namespace glyphora_server {
namespace {

// The stream is a temporary that closes at the end of the statement, so the text is on disk when
// Write returns.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A web root with a page, a WebAssembly file and its gzip copy, a subfolder, a hidden file, and
// a secret beside the root that a symbolic link inside points to.
class StaticFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    _base = _folder.Path();
    _root = _base / "site";
    Write(_root / "index.html", "<html>page</html>");
    Write(_root / "glyphora.wasm", "plain-wasm");
    Write(_root / "glyphora.wasm.gz", "gzip-wasm");
    Write(_root / "icons" / "icon-192.png", "png");
    Write(_root / ".secret", "hidden");
    Write(_base / "outside.txt", "secret");
    // The link's own path lies inside the root, so refusing it takes a look at where it leads.
    std::filesystem::create_symlink(_base / "outside.txt", _root / "link.txt");
    std::filesystem::create_directories(_root / "empty");
  }

  testing_support::TempFolder _folder;
  std::filesystem::path _base;
  std::filesystem::path _root;
};

TEST_F(StaticFilesTest, ServesFilesWithTheirTypesAndRefusesEverythingElse) {
  const StaticFiles files(_root);
  struct Case {
    const char* path;
    const char* acceptEncoding;
    int status;
    const char* type;
    const char* encoding;
    const char* body;
  };
  // The page has no .gz copy and is sent plain even to a client that takes gzip. In "gzip;q=0, br"
  // the zero weight refuses gzip, so the plain file is sent although a copy exists.
  const Case cases[] = {
      {"/", "", 200, "text/html; charset=utf-8", "", "<html>page</html>"},
      {"/index.html", "gzip", 200, "text/html; charset=utf-8", "", "<html>page</html>"},
      {"/glyphora.wasm", "", 200, "application/wasm", "", "plain-wasm"},
      {"/glyphora.wasm", "gzip, deflate, br", 200, "application/wasm", "gzip", "gzip-wasm"},
      {"/glyphora.wasm", "gzip;q=0, br", 200, "application/wasm", "", "plain-wasm"},
      {"/icons/icon-192.png", "gzip", 200, "image/png", "", "png"},
      {"/../outside.txt", "", 404, "text/plain", "", "not found"},
      {"/icons/../../outside.txt", "", 404, "text/plain", "", "not found"},
      {"/link.txt", "", 404, "text/plain", "", "not found"},
      {"/.secret", "", 404, "text/plain", "", "not found"},
      {"/empty", "", 404, "text/plain", "", "not found"},
      {"/missing.js", "", 404, "text/plain", "", "not found"},
      {"relative", "", 404, "text/plain", "", "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with Accept-Encoding: " + c.acceptEncoding);
    const StaticReply reply = files.Serve(c.path, c.acceptEncoding);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.contentType, c.type);
    EXPECT_EQ(reply.contentEncoding, c.encoding);
    EXPECT_EQ(reply.body, c.body);
  }
}

TEST_F(StaticFilesTest, AMissingRootServesNothing) {
  // Constructing over a folder that does not exist must succeed too; the failure shows as a 404
  // per request.
  const StaticFiles files(_base / "no-such-folder");
  EXPECT_EQ(files.Serve("/", "").status, 404);
}

}  // namespace
}  // namespace glyphora_server
