#pragma once
#include <string>
#include <string_view>

#include "platform/AnalyticsSink.h"

namespace glyphora {

// The usage events the game reports, by the names and parameters the analytics side expects.
// The senders of the game pass an event as (name, parameter, value) texts; Build turns that into
// the event as sent: no parameter when `parameter` is empty, and the integer parameters
// ("StoneAgeBuilding"'s "Level") as numbers.
class AnalyticsEventCatalogue {
 public:
  static constexpr std::string_view kStart = "Glyphora_Start";
  static constexpr std::string_view kStartAgePrefix = "StartAge : ";
  static constexpr std::string_view kStoneAgeBuilding = "StoneAgeBuilding";
  static constexpr std::string_view kLevelParameter = "Level";
  static constexpr std::string_view kMaxBuildingLevel = "MaxBuildingLevel";
  static constexpr std::string_view kAgeIndexPrefix = "AgeIndex : ";
  static constexpr std::string_view kItemUseUndo = "ItemUse Undo";
  static constexpr std::string_view kItemUseMagicWand = "ItemUse MagicWand";
  static constexpr std::string_view kItemUseCleaner = "ItemUse Cleaner";
  static constexpr std::string_view kTutorial = "Tutorial";
  static constexpr std::string_view kGiftPopupAd = "GiftPopupAd";
  static constexpr std::string_view kBalloonShowAd = "AdBalloon ShowAd";
  static constexpr std::string_view kBalloon = "AdBalloon";

  // "StartAge : " followed by the age index.
  static std::string StartAge(int ageIndex);
  // The parameter name and value of "MaxBuildingLevel": "AgeIndex : <age>" = "Level<level>".
  static std::string MaxBuildingLevelParameter(int ageIndex);
  static std::string MaxBuildingLevelValue(int level);

  // True for the names of the engine-analytics events above ("StartAge : " with an index).
  static bool IsKnownEngineEvent(std::string_view name);
  // The engine-analytics event for a sender's texts. A name outside the catalogue or a
  // parameter that does not fit it is logged and sent as given.
  static platform::AnalyticsEvent Build(std::string_view name, std::string_view parameter, std::string_view value);
};

}  // namespace glyphora
