/*
 * Holds the two server addresses that can change at start-up, and builds host addresses and age
 * text ids.
 */
#include "data/Constants_Glyphora.h"

namespace glyphora {

std::string Constants_Glyphora::_gameDataServerUrl = "http://127.0.0.1:8765/live";
std::string Constants_Glyphora::_settingsHostUrl = "http://127.0.0.1:8765";

std::string Constants_Glyphora::HostOfUrl(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  // Searching after the scheme skips its own slashes; "h:1?x", which has no scheme, gives "h:1".
  const std::size_t path = url.find_first_of("/?#", start);
  return path == std::string::npos ? url : url.substr(0, path);
}

std::string Constants_Glyphora::AgeNameTextId(int ageIndex) { return "Age_" + std::to_string(ageIndex); }

}  // namespace glyphora
