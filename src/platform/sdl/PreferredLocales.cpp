/*
 * Collects the user's languages from SDL and then from the environment, joining language and
 * country with a hyphen and leaving out empty and repeated codes.
 */
#include "platform/sdl/PreferredLocales.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

void AddUnique(std::vector<std::string>& locales, std::string locale) {
  if (!locale.empty() && std::find(locales.begin(), locales.end(), locale) == locales.end()) {
    locales.push_back(std::move(locale));
  }
}

// The locale the environment sets for messages, in the order POSIX gives the variables.
std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    // The first variable that is not empty decides, even when it yields nothing: LC_ALL=C hides
    // LANG=de_DE.
    return LocaleTagFromPosix(value);
  }
  return {};
}

}  // namespace

std::string LocaleTagFromPosix(std::string_view locale) {
  // Without a dot or at sign the search gives npos, and substr keeps the whole name.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::string tag(locale);
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> locales;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null; the whole list is one allocation,
    // freed once below.
    for (const SDL_Locale* entry = list; entry->language; ++entry) {
      std::string locale = entry->language;
      if (entry->country && *entry->country) locale += std::string("-") + entry->country;
      AddUnique(locales, std::move(locale));
    }
    SDL_free(list);
  }
  AddUnique(locales, EnvironmentLocale());
  return locales;
}

}  // namespace platform
