#pragma once
#include <string>
#include <string_view>

#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/Clock.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace glyphora {

// The daily bonus panel: once per calendar day, at the start of the play scene, it hands out the
// day's items of a five-day cycle and announces them. The day of the last bonus is kept as that
// day's midnight under "DailyBonusTime", the place in the cycle under "DailyBonusCount". Its
// parts: "BackgroundImage/ConfirmButton", "BackgroundImage/ScriptText" and
// "BackgroundImage/IconImage" (picture 0 undo, 1 cleaner, 2 magic wand). One per scene.
class DailyBonusUIController final : public engine::ComponentOf<DailyBonusUIController> {
 public:
  static constexpr std::string_view kTimeKey = "DailyBonusTime";
  static constexpr std::string_view kCountKey = "DailyBonusCount";
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};

  // One day of the cycle.
  struct BonusDay {
    ItemType item;
    int count;
    const char* nameId;
    int icon;
    int nextCount;
  };
  // The day of the cycle for a stored count; counts above the last day give the last day.
  static BonusDay DayOfCycle(int dailyBonusCount);

  static DailyBonusUIController* GetSharedInstance() { return _sharedInstance; }

  // True when today's bonus is due; it then has already stamped today as the bonus day.
  bool CheckIsDailyBonus();
  // true gives the bonus and shows the panel; false hides it.
  void SetOnOff(bool isOn);
  // The back key leaves the panel open: the bonus is closed with the confirm button only.
  void BackButtonEvent();
  bool IsOpen() const;
  // The HUD's start-of-scene check: gives the bonus when one is due.
  bool OpenIfDue();

  // "yyyy-MM-dd HH:mm:ss".
  static std::string FormatDateTime(const platform::DateTime& time);

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void Hide();
  void GiveBonus();
  void OnConfirmButton();

  static DailyBonusUIController* _sharedInstance;
  engine::Button* _okButton = nullptr;
  engine::Text* _scriptText = nullptr;
  engine::Image* _itemIconImage = nullptr;
  bool _shownBeforeStart = false;
};

}  // namespace glyphora
