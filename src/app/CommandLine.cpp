/*
 * Turns the argument list into a CommandLine, one option at a time, stopping at the first bad one.
 * Small helpers convert numbers, dates, sizes and the server address, and a field is written only
 * once its value has passed. Options that are not given keep the struct's defaults. When Parse
 * returns false, fields of earlier options are already set, so the caller should not use the
 * result.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

namespace glyphora {
namespace {

// Accepts only text that is a number from start to end: "450" passes, while "", "450px" and a
// value too large for long long fail.
bool ParseInt(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};

// Needs month in 1 ... 12, since it indexes the table. February has 29 days in 2000 and 2024, but
// 28 in 1900, which divides by 100 and not by 400.
int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool isLeap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && isLeap ? 29 : kDays[month - 1];
}

// Empty when `text` is a day of the calendar as YYYY-MM-DD; else what is wrong with it.
std::string ParseDate(const std::string& text, platform::DateTime& date) {
  int y = 0, m = 0, d = 0;
  char dash1 = 0, dash2 = 0;
  const std::string format = "--date needs YYYY-MM-DD";
  // The length test refuses short forms such as "2024-1-05", which sscanf alone would take. The
  // separators are read as characters and compared on the next line.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d%c%2d%c%2d", &y, &dash1, &m, &dash2, &d) != 5) return format;
  if (dash1 != '-' || dash2 != '-' || m < 1 || m > 12 || d < 1 || d > 31) return format;
  // A day its month does not have would reach the daily bonus and the winter months as a date
  // that no clock shows.
  const int days = DaysInMonth(y, m);
  // For "2023-02-29" the day 29 exceeds 28, and the message reads "February has 28 days in 2023".
  // The month is already known to be in range, so the name lookup is valid.
  if (d > days) return "--date " + text + ": " + kMonthNames[m - 1] + " has " + std::to_string(days) + " days in " + std::to_string(y);
  // The option carries no time of day, so each run with a given date starts from the same fixed
  // time.
  date = platform::DateTime{y, m, d, 12, 0, 0};
  return {};
}

// The error message is built from these limits, but Usage() spells them out as text, so change
// both together.
constexpr long long kMinSide = 16;
constexpr long long kMaxSide = 8192;

// Empty when `text` is a size WxH within the accepted sides; else what is wrong with it.
std::string ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  long long w = 0, h = 0;
  // Splits at the first "x": "450x800" gives 450 and 800, while in "450x800x2" the second part
  // "800x2" is no number and is refused.
  if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) {
    return "--size needs WxH in pixels, for example 450x800";
  }
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) {
    return "--size " + text + ": width and height must each be " + std::to_string(kMinSide) + " ... " +
           std::to_string(kMaxSide) + " pixels";
  }
  // The limits were checked as long long, so the casts cannot cut off a huge number; on a failure
  // both outputs keep their old values.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return {};
}

// The exchange address with no trailing slash; a bare scheme://host[:port] gets the server's
// default exchange path.
std::string NormalisedServerUrl(std::string url) {
  const std::size_t host = url.find("://") + 3;
  while (url.size() > host && url.back() == '/') url.pop_back();
  if (url.find('/', host) == std::string::npos) url += "/live";
  return url;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: glyphora [options]\n"
         "  --data-dir DIR        where the game keeps its store and files\n"
         "  --assets DIR          the built asset folder\n"
         "  --seed N              seed of the random source\n"
         "  --date YYYY-MM-DD     the date the game sees\n"
         "  --lang CODE           device language (en, ko, ja, zh-TW, de, ...)\n"
         "  --platform KIND       android, iphone or desktop\n"
         "  --size WxH            screen size in pixels, each side 16 ... 8192 (default 450x800)\n"
         "  --headless            no window\n"
         "  --renderer KIND       software, opengl or auto (default auto: OpenGL with a graphics\n"
         "                        device, else software)\n"
         "  --script FILE         run a scenario script\n"
         "  --clipboard-file FILE a headless run's own clipboard starts with the text of FILE\n"
         "  --screenshot FILE     render the scene once it settles, write a PNG and exit\n"
         "  --autoplay N          play N games with a bot and print a summary\n"
         "  --scene NAME          the first scene (default LogoScene; PlayScene skips the logo)\n"
         "  --server URL          game-data server (default http://127.0.0.1:8765/live; a bare\n"
         "                        http://HOST:PORT means its /live)\n"
         "  --support-address A   mail address of the settings' support button (none by default)\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the value, so the loop's own step lands on the next option: with "--size" at 0,
    // i becomes 1 here and 2 in the loop. A value with a single dash is let through, so "--seed
    // -5" gets the seed's own message.
    auto value = [&](std::string& out) {
      // The next option is never taken as this one's value ("--size --headless").
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        error = arg + " needs a value" + (i + 1 < args.size() ? " (found the option " + args[i + 1] + ")" : std::string());
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Only sets the flag; parsing goes on, so a bad option after it still makes Parse fail.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      o.dataDir = v;
    } else if (arg == "--assets") {
      if (!value(v)) return false;
      o.assetDir = v;
    } else if (arg == "--seed") {
      long long seed = 0;
      if (!value(v)) return false;
      if (!ParseInt(v, seed) || seed < 0) return (error = "--seed needs a non-negative number", false);
      o.seed = static_cast<std::uint64_t>(seed);
    } else if (arg == "--date") {
      platform::DateTime date;
      if (!value(v)) return false;
      if (std::string problem = ParseDate(v, date); !problem.empty()) return (error = std::move(problem), false);
      o.date = date;
    } else if (arg == "--lang") {
      if (!value(v)) return false;
      o.language = v;
    } else if (arg == "--platform") {
      if (!value(v)) return false;
      if (v == "android") {
        o.platform = platform::PlatformKind::Android;
      } else if (v == "iphone") {
        o.platform = platform::PlatformKind::IPhone;
      } else if (v == "desktop") {
        o.platform = platform::PlatformKind::Desktop;
      } else {
        return (error = "--platform is android, iphone or desktop", false);
      }
    } else if (arg == "--renderer") {
      if (!value(v)) return false;
      if (v == "software") {
        o.renderer = platform::RendererChoice::Software;
      } else if (v == "opengl") {
        o.renderer = platform::RendererChoice::OpenGL;
      } else if (v == "auto") {
        o.renderer = platform::RendererChoice::Auto;
      } else {
        return (error = "--renderer is software, opengl or auto", false);
      }
    } else if (arg == "--size") {
      if (!value(v)) return false;
      // ParseSize returns an empty text on success, so its result serves as both the message and
      // the test.
      error = ParseSize(v, o.width, o.height);
      if (!error.empty()) return false;
      // Tells an explicit "--size 450x800" apart from the same default.
      o.sizeGiven = true;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      o.screenshot = v;
    } else if (arg == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (arg == "--clipboard-file") {
      if (!value(v)) return false;
      o.clipboardFile = v;
    } else if (arg == "--autoplay") {
      long long games = 0;
      if (!value(v)) return false;
      // The upper limit also keeps the cast to int exact; 0 is refused because it is the field's
      // value when the option is absent.
      if (!ParseInt(v, games) || games < 1 || games > 1000000) return (error = "--autoplay needs a number of games", false);
      o.autoplayGames = static_cast<int>(games);
    } else if (arg == "--scene") {
      if (!value(v)) return false;
      o.scene = v;
    } else if (arg == "--server") {
      if (!value(v)) return false;
      const std::size_t host = v.find("://") + 3;
      if ((!v.starts_with("http://") && !v.starts_with("https://")) || v.size() <= host || v[host] == '/') {
        return (error = "--server needs an http:// or https:// address", false);
      }
      o.serverUrl = NormalisedServerUrl(v);
    } else if (arg == "--support-address") {
      if (!value(v)) return false;
      if (!IsMailAddress(v)) return (error = "--support-address needs a mail address such as help@example.org", false);
      o.supportAddress = v;
    } else {
      // Words without a leading dash also end here, as there are no positional arguments.
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

bool CommandLine::IsMailAddress(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= text.size() || text.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const auto isAlnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  const std::string_view local = text.substr(0, at);
  const std::string_view domain = text.substr(at + 1);
  for (const char c : local) {
    if (!isAlnum(c) && std::string_view("._+-").find(c) == std::string_view::npos) return false;
  }
  for (const char c : domain) {
    if (!isAlnum(c) && c != '.' && c != '-') return false;
  }
  // The domain needs a dot inside it: "example.org" passes, while "localhost", ".org" and
  // "example." do not.
  return domain.find('.') != std::string_view::npos && domain.front() != '.' && domain.back() != '.';
}

}  // namespace glyphora
