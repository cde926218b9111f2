// The browser build's entry point: the page calls main once its data folder is read back from
// the browser's storage, then drives the game through the functions below.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/web/WebHost.h"
#include "platform/Log.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kAssetDir = "/assets";

std::unique_ptr<glyphora::WebHost> g_host;

void RunFrame() { g_host->Frame(); }

char* CopyOut(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

// The support mail address the page's configuration gives after its address ("--support-address
// ADDRESS"); empty when there is none or it is not a mail address (logged: the help button then
// says that no support address is set).
std::string SupportAddressOf(int argc, char** argv) {
  std::string address;
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--support-address" && i + 1 < argc) {
      address = argv[++i];
    } else {
      platform::LogWarning("web: the page gave an unknown setting " + name + "; it is left out");
    }
  }
  if (!address.empty() && !glyphora::CommandLine::IsMailAddress(address)) {
    platform::LogWarning("web: the page's support address " + address + " is not a mail address; none is used");
    address.clear();
  }
  return address;
}

}  // namespace

extern "C" {

// The page became hidden (1) or visible (0).
EMSCRIPTEN_KEEPALIVE void glyphora_set_paused(int paused) {
  if (g_host) g_host->SetPaused(paused != 0);
}

// The phone browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void glyphora_back() {
  if (g_host) g_host->Back();
}

// One scenario command on the running game; the caller frees its JSON lines.
EMSCRIPTEN_KEEPALIVE char* glyphora_command(const char* line) {
  return CopyOut(g_host ? g_host->Command(line) : "{\"error\":\"no game\"}\n");
}

// Runs a scenario script on a game of its own; the caller frees the returned JSON lines.
EMSCRIPTEN_KEEPALIVE char* glyphora_run_script(const char* script, const char* arguments) {
  return CopyOut(glyphora::WebHost::RunScript(script, arguments, kAssetDir));
}

}  // extern "C"

int main(int argc, char** argv) {
  // "--driver": the page only runs scripts (tests); no game of the player's is started.
  if (argc > 1 && std::strcmp(argv[1], "--driver") == 0) return 0;
  const std::string origin = argc > 1 ? argv[1] : "";
  g_host = std::make_unique<glyphora::WebHost>(kDataDir, kAssetDir, origin, SupportAddressOf(argc, argv));
  if (!g_host->Start()) return 1;
  emscripten_set_main_loop(&RunFrame, 0, 0);
  return 0;
}
