/*
 * Turns the command line into ServerOptions and supplies the usage text and the default data
 * folder. Parse walks the arguments once, from left to right; its helper value takes the argument
 * after an option, and a repeated option ends with its last value. The first bad argument stops it
 * with an error, while options read before that stay changed.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <cstdlib>

namespace glyphora_server {
namespace {

// True only when the whole text is one number: "80x" stops at the x, and an empty text or one too
// large for long long gives an error code.
bool ParseNumber(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::vector<std::string> SplitKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  // For "a,,b" the rounds start at 0, 2 and 3 and yield a, nothing and b. After a trailing comma
  // start equals size(), where substr still gives an empty text.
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
  // An unset, empty or relative XDG_DATA_HOME is passed over and HOME is tried.
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "glyphora-server";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "glyphora-server";
  return "glyphora-server-data";
}

// The defaults are plain text here and must be changed together with the initialisers of
// ServerOptions.
const char* ServerOptions::Usage() {
  return "usage: glyphora-server [options]\n"
         "  --host ADDR        address to listen on (default 127.0.0.1)\n"
         "  --port N           port (default 8765, 0 = any free port)\n"
         "  --data-dir DIR     folder of gamedata.sqlite and Glyphora.setting.txt\n"
         "                     (default $XDG_DATA_HOME/glyphora-server)\n"
         "  --base-path PATH   address of the game-data exchange (default /live)\n"
         "  --app-keys K1,K2   application keys accepted (default glyphora)\n"
         "  --max-body N       largest request body in bytes (default 1048576)\n"
         "  --db ADDRESS       sqlite:FILE or postgresql://... (default SQLite gamedata.sqlite\n"
         "                     in the data folder)\n"
         "  --threads N        event loops (default 4)\n"
         "  --max-connections N  open connections; more get 503 at once (default 512)\n"
         "  --request-timeout S  seconds for a request to arrive whole, else 408 (default 10)\n"
         "  --idle-timeout S   seconds an idle kept-alive connection stays open (default 5)\n"
         "  --rate-per-address N  requests a second per client address, 429 above (default 100, 0 = off)\n"
         "  --rate-per-user N  exchanges a second per app key and user, 429 above (default 10, 0 = off)\n"
         "  --quiet            no request log\n"
         "  --web-root DIR     also serve the browser build in DIR (its .gz copies to gzip clients)\n"
         "  --help             this text\n"
         "\n"
         "usage: glyphora-server copies list --user NAME [--app-key K] [--data-dir DIR | --db ADDRESS]\n"
         "       glyphora-server copies restore --user NAME --id N [--app-key K] [--data-dir DIR | --db ADDRESS]\n"
         "  lists a player's kept copies, or stores copy N again as the newest; NAME may be the\n"
         "  digest the log shows (player-1a2b3c4d or glyphora/player-1a2b3c4d)\n";
}

std::string ServerOptions::MissingValue(const std::vector<std::string>& args, std::size_t i) {
  // A single dash is let through, so "--port -1" takes -1 as its value and is refused by the range
  // check instead.
  if (i + 1 < args.size() && !args[i + 1].starts_with("--")) return {};
  return args[i] + " needs a value" + (i + 1 < args.size() ? " (found the option " + args[i + 1] + ")" : std::string());
}

bool ServerOptions::Parse(const std::vector<std::string>& args, ServerOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i on to the value, so the loop's own ++i then reaches the next option. On failure i
    // stays and error says why; success leaves error empty.
    auto value = [&](std::string& out) {
      error = MissingValue(args, i);
      if (!error.empty()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    long long number = 0;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad argument later still makes Parse fail.
      o.help = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--web-root") {
      if (!value(v)) return false;
      if (!std::filesystem::is_directory(v)) return (error = "--web-root: " + v + " is not a folder", false);
      o.webRoot = v;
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
      // The empty test comes first because front() needs a character. A lone "/" is kept, as the
      // trimming below stops at one character.
      if (v.empty() || v.front() != '/') return (error = "--base-path must start with /", false);
      // The game's address of the exchange has no trailing slash: "/live/" is "/live".
      while (v.size() > 1 && v.back() == '/') v.pop_back();
      o.basePath = v;
    } else if (arg == "--app-keys") {
      if (!value(v)) return false;
      // The list replaces the default key instead of adding to it; "," alone yields no key and is
      // refused.
      o.appKeys = SplitKeys(v);
      if (o.appKeys.empty()) return (error = "--app-keys needs at least one key", false);
    } else if (arg == "--max-body") {
      if (!value(v)) return false;
      if (!ParseNumber(v, number) || number < 64 || number > 64LL * 1024 * 1024) return (error = "--max-body needs 64 ... 67108864", false);
      o.maxBodyBytes = static_cast<std::size_t>(number);
    } else if (arg == "--db") {
      if (!value(v)) return false;
      o.database = v;
    } else if (arg == "--threads" || arg == "--max-connections" || arg == "--request-timeout" || arg == "--idle-timeout") {
      if (!value(v)) return false;
      // Both timeouts share the bound of 3600. Zero is refused for all four options, unlike the
      // rates below, where it means no limit.
      const long long top = arg == "--threads" ? 64 : arg == "--max-connections" ? 100000 : 3600;
      if (!ParseNumber(v, number) || number < 1 || number > top) return (error = arg + " needs 1 ... " + std::to_string(top), false);
      if (arg == "--threads") o.threads = static_cast<int>(number);
      if (arg == "--max-connections") o.maxConnections = static_cast<std::size_t>(number);
      if (arg == "--request-timeout") o.requestSeconds = static_cast<int>(number);
      if (arg == "--idle-timeout") o.idleSeconds = static_cast<int>(number);
    } else if (arg == "--rate-per-address" || arg == "--rate-per-user") {
      if (!value(v)) return false;
      if (!ParseNumber(v, number) || number < 0 || number > 1000000) return (error = arg + " needs 0 ... 1000000", false);
      (arg == "--rate-per-address" ? o.addressRate : o.userRate) = static_cast<double>(number);
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // Filled in after the loop, so that --data-dir wins wherever it stands.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return true;
}

}  // namespace glyphora_server
