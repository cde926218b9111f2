#include "server/ServerOptions.h"

#include <charconv>
#include <cstdlib>

namespace glyphora_server {
namespace {

bool ParseNumber(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::vector<std::string> SplitKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string key = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!key.empty()) keys.push_back(key);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return keys;
}

}  // namespace

std::filesystem::path ServerOptions::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "glyphora-server";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "glyphora-server";
  return "glyphora-server-data";
}

const char* ServerOptions::Usage() {
  return "usage: glyphora-server [options]\n"
         "  --host ADDR        address to listen on (default 127.0.0.1)\n"
         "  --port N           port (default 8765, 0 = any free port)\n"
         "  --data-dir DIR     folder of gamedata.sqlite and Glyphora.setting.txt\n"
         "                     (default $XDG_DATA_HOME/glyphora-server)\n"
         "  --base-path PATH   address of the game-data exchange (default /live)\n"
         "  --app-keys K1,K2   application keys accepted (default glyphora)\n"
         "  --max-body N       largest request body in bytes (default 1048576)\n"
         "  --quiet            no request log\n";
}

bool ServerOptions::Parse(const std::vector<std::string>& args, ServerOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return (error = arg + " needs a value", false);
      out = args[++i];
      return true;
    };
    std::string v;
    long long number = 0;
    if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--host") {
      if (!value(v)) return false;
      o.host = v;
    } else if (arg == "--port") {
      if (!value(v)) return false;
      if (!ParseNumber(v, number) || number < 0 || number > 65535) return (error = "--port needs 0 ... 65535", false);
      o.port = static_cast<int>(number);
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      o.dataDir = v;
    } else if (arg == "--base-path") {
      if (!value(v)) return false;
      if (v.empty() || v.front() != '/') return (error = "--base-path must start with /", false);
      o.basePath = v;
    } else if (arg == "--app-keys") {
      if (!value(v)) return false;
      o.appKeys = SplitKeys(v);
      if (o.appKeys.empty()) return (error = "--app-keys needs at least one key", false);
    } else if (arg == "--max-body") {
      if (!value(v)) return false;
      if (!ParseNumber(v, number) || number < 64 || number > 64LL * 1024 * 1024) return (error = "--max-body needs 64 ... 67108864", false);
      o.maxBodyBytes = static_cast<std::size_t>(number);
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return true;
}

}  // namespace glyphora_server
