/*
 * Builds the engine-analytics events from the senders' texts and checks their names against a
 * fixed list. The small functions at the top compose the names and values that carry an index or a
 * level, and Build turns a (name, parameter, value) triple into an event. A mismatch is only
 * logged, so Build returns an event for every input.
 */
#include "analytics/AnalyticsEventCatalogue.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/Log.h"

namespace glyphora {
namespace {

using Catalogue = AnalyticsEventCatalogue;

// Names that must match exactly; the age events vary in their index and are matched by prefix
// instead.
constexpr std::array<std::string_view, 9> kPlainEvents{
    Catalogue::kStoneAgeBuilding, Catalogue::kMaxBuildingLevel, Catalogue::kItemUseUndo,
    Catalogue::kItemUseMagicWand, Catalogue::kItemUseCleaner,   Catalogue::kTutorial,
    Catalogue::kGiftPopupAd,      Catalogue::kBalloonShowAd,    Catalogue::kBalloon};

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  // The whole text must be one number in range: "12" passes, while "", "12a", "+12" and an
  // overflowing value give nullopt.
  if (text.empty() || error != std::errc() || last != end) return std::nullopt;
  return value;
}

// ParseInteger rejects empty text first, which keeps front() valid.
bool IsDecimal(std::string_view text) { return ParseInteger(text).has_value() && text.front() != '-'; }

}  // namespace

std::string AnalyticsEventCatalogue::StartAge(int ageIndex) {
  return std::string(kStartAgePrefix) + std::to_string(ageIndex);
}

std::string AnalyticsEventCatalogue::MaxBuildingLevelParameter(int ageIndex) {
  return std::string(kAgeIndexPrefix) + std::to_string(ageIndex);
}

std::string AnalyticsEventCatalogue::MaxBuildingLevelValue(int level) { return "Level" + std::to_string(level); }

bool AnalyticsEventCatalogue::IsKnownEngineEvent(std::string_view name) {
  // The prefix decides alone: "StartAge : 3" is known, "StartAge : " and "StartAge : x" are not.
  if (name.starts_with(kStartAgePrefix)) return IsDecimal(name.substr(kStartAgePrefix.size()));
  for (std::string_view known : kPlainEvents) {
    if (name == known) return true;
  }
  return false;
}

platform::AnalyticsEvent AnalyticsEventCatalogue::Build(std::string_view name, std::string_view parameter,
                                                        std::string_view value) {
  platform::AnalyticsEvent event;
  event.service = platform::AnalyticsService::Engine;
  event.name = std::string(name);
  if (!IsKnownEngineEvent(name)) {
    platform::LogWarning("analytics: event \"" + event.name + "\" is not in the catalogue; sent as given");
  }
  if (parameter.empty()) return event;
  if (name == kStoneAgeBuilding && parameter == kLevelParameter) {
    if (const std::optional<std::int64_t> level = ParseInteger(value)) {
      event.parameters.push_back({std::string(parameter), *level});
      return event;
    }
    // Falls through to the text form below, so a bad level still reaches the service.
    platform::LogWarning("analytics: \"StoneAgeBuilding\" level \"" + std::string(value) + "\" is not a number");
  }
  event.parameters.push_back({std::string(parameter), std::string(value)});
  return event;
}

}  // namespace glyphora
