/*
 * Joins the game's component types and panels to an engine that a host has just built. The desktop
 * and web hosts register the types before they load a scene, because layouts refer to them by
 * name. SetPanelServices then lends the panels raw pointers that the host owns, and the host's
 * destructor calls it again with nulls so that no panel keeps a pointer to a destroyed service.
 */
#include "app/GameComponents.h"

#include <ostream>

#include "analytics/GameAnalytics.h"
#include "app/LabelCounter.h"
#include "board/BoardComponents.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "platform/AnalyticsSink.h"
#include "platform/analytics/AnalyticsEventJson.h"
#include "services/FallbackFonts.h"
#include "services/ServiceComponents.h"
#include "session/Autoplay.h"
#include "session/LogoSceneManager.h"
#include "session/ControllerManager.h"
#include "session/GameManager.h"
#include "session/SessionComponents.h"
#include "ui/ages/AgeSelectComponents.h"
#include "ui/gifts/DailyBonusComponents.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/screenshot/ScreenshotComponents.h"
#include "ui/settings/SettingComponents.h"
#include "ui/settings/SettingUIController.h"
#include "ui/transfer/TransferCodeUIController.h"
#include "ui/hud/HudComponents.h"
#include "ui/update/NewUpdatePopupUIController.h"

namespace glyphora {

void RegisterGameComponents(engine::Engine& engine) {
  engine::ComponentRegistry& registry = engine.Registry();
  registry.Register<LabelCounter>("LabelCounter");
  RegisterServiceComponents(registry);
  RegisterBoardComponents(registry);
  RegisterDialogComponents(registry);
  RegisterScreenshotComponents(registry);
  RegisterAgeSelectComponents(registry);
  RegisterDailyBonusComponents(registry);
  RegisterHudComponents(registry);
  RegisterSessionComponents(registry);
  registry.Register<LogoSceneManager>("LogoSceneManager");
  registry.Register<NewUpdatePopupUIController>("NewUpdatePopupUIController");
  RegisterControllerComponents(registry);
  RegisterSettingComponents(registry);
  ConfigureFallbackFonts(engine);
  // The HUD opens every other panel through the router the panels fill.
  PlaySceneUIController::SetPanels(&HudPanelRouter::Get());
}

int RunGameAutoplay(engine::Engine& engine, int games, std::ostream& out) { return RunAutoplay(engine, games, out); }

std::string GameEventsJson(engine::Engine& engine) {
  (void)engine;
  // The sink is shared by the whole process rather than held by the engine. A desktop autoplay run
  // sets none, and the result is then the JSON of an empty event list.
  const platform::AnalyticsSink* sink = GameAnalytics::Sink();
  return platform::AnalyticsEventsJson(sink != nullptr ? sink->RecordedEvents() : std::vector<platform::AnalyticsEvent>{});
}

void SetPanelServices(platform::GamesService* games, platform::Clipboard* clipboard) {
  SettingUIController::SetGamesService(games);
  // Only two nulls clear the transfer panel; if just one is null, the other service is still
  // handed over.
  if (games == nullptr && clipboard == nullptr) {
    TransferCodeUIController::SetServices({});
    return;
  }
  TransferCodeUIController::SetServices({games, clipboard, [](const platform::PlayerIdentity& candidate) {
                                           // The manager is looked up at each call instead of
                                           // being captured, so the callback can be installed
                                           // before one exists; without a manager the candidate is
                                           // dropped.
                                           if (GameManager::HasSharedInstance()) GameManager::GetSharedInstance().OfferRestoreFromServer(candidate);
                                         }});
}

}  // namespace glyphora
