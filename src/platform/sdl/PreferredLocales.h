#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The user's languages, most wanted first, as codes like "de-DE", "ko" or "zh-TW": SDL's list of
// preferred locales, then the locale of the environment (LC_ALL, LC_MESSAGES, then LANG) when it
// adds one. Empty when nothing is known.
std::vector<std::string> PreferredLocales();

// "de_DE.UTF-8" → "de-DE", "sr_RS@latin" → "sr-RS", "en" → "en"; "" for "C", "POSIX" and empty.
std::string LocaleTagFromPosix(std::string_view posixLocale);

}  // namespace platform
