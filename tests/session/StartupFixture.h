/*
 * Plays several launches of the game inside one test: the preferences stay in a store owned by the
 * fixture, while the engine, the fake services and the exchange are rebuilt by each launch. A test
 * calls Launch, then usually OpenPlayScene, answers the requests the fake client recorded, and
 * asks which popup is showing. Each answer is followed by a few engine frames, so the checks see
 * its effect. The engine works with raw pointers to the other objects, which is why it is built
 * after the fakes and destroyed before them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../data/CloudSaveTestDoubles.h"
#include "data/CloudSaveDriver.h"
#include "data/CloudSaveExchange.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "services/ServiceComponents.h"
#include "session/GameManager.h"
#include "session/LogoSceneManager.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/update/NewUpdatePopupUIController.h"
#include "ui/dialogs/PopupUIController.h"

namespace glyphora::test {

constexpr float kStartupFrame = 1.0f / 60.0f;

// A store that writes through to one kept across launches, as the device's store is.
class KeptPreferenceStore final : public platform::PreferenceStore {
 public:
  // Only the reference is held, so the kept store must outlive this wrapper. The wrapper goes to
  // the engine configuration and ends with its launch; the values stay behind for the next one.
  explicit KeptPreferenceStore(platform::PreferenceStore& kept) : _kept(kept) {}
  int GetInt(std::string_view key, int defaultValue) const override { return _kept.GetInt(key, defaultValue); }
  bool SetInt(std::string_view key, int value) override { return _kept.SetInt(key, value); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return _kept.GetString(key, defaultValue);
  }
  bool SetString(std::string_view key, std::string_view value) override { return _kept.SetString(key, value); }
  bool HasKey(std::string_view key) const override { return _kept.HasKey(key); }
  bool DeleteKey(std::string_view key) override { return _kept.DeleteKey(key); }

 private:
  platform::PreferenceStore& _kept;
};

// A plain Launch() means English, Android and a signed-in games service; a test changes just the
// field it is about.
struct LaunchOptions {
  std::string language = "en";
  platform::PlatformKind platform = platform::PlatformKind::Android;
  bool signedIn = true;
};

// Launches of the application over one kept store, each with a fresh engine, HTTP client and
// games service. The play scene of these launches holds the dialog, the loading overlay and the
// update prompt; it obtains GameManager when it is built, as the real play scene does.
class StartupTest : public ::testing::Test {
 protected:
  // Quitting here also clears the shared exchange pointer, which destroying the members would
  // leave dangling for the next test.
  ~StartupTest() override { Quit(); }

  void Launch(const LaunchOptions& options = {}) {
    // A second Launch must first drop the old engine, whose pump object still points at the client
    // and exchange replaced below.
    Quit();
    platform::SetLogEcho(false);
    platform::ClearLog();
    http = std::make_unique<testing_support::FakeHttpClient>();
    games = std::make_unique<testing_support::FakeGamesService>();
    games->signedIn = options.signedIn;
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    config.preferences = std::make_unique<KeptPreferenceStore>(kept);
    // The same instant as the fixture's own clock, which the exchange gets, so both sides agree on
    // the time.
    config.clock = std::make_unique<platform::FixedClock>(platform::DateTime{2026, 6, 15, 12, 0, 7});
    config.device.language = options.language;
    config.device.platform = options.platform;
    engine = std::make_unique<engine::Engine>(std::move(config));
    RegisterServiceComponents(engine->Registry());
    RegisterDialogComponents(engine->Registry());
    engine->Registry().Register<NewUpdatePopupUIController>("NewUpdatePopupUIController");
    engine->Registry().Register<LogoSceneManager>("LogoSceneManager");
    engine->RegisterScene(GameManager::kPlayScene, [this](engine::Engine& e) {
      ++playSceneLoads;
      for (const char* part : {"Prefabs/UI/Popup", "Prefabs/UI/Loading", "Prefabs/UI/UpdatePopup"}) {
        // A failed ASSERT leaves only this lambda: GameManager is then not obtained, but the test
        // body goes on with the failure recorded.
        ASSERT_NE(e.Instantiate(part), nullptr) << part;
      }
      GameManager::GetSharedInstance();
    });
    exchange = std::make_unique<CloudSaveExchange>(*http, *games, clock);
    // The shared instance is a plain pointer; the fixture keeps ownership and takes the pointer
    // back in Quit.
    CloudSaveExchange::SetSharedInstance(exchange.get());
    engine::SceneObject& pump = engine->CreateObject("CloudSave");
    // Without this the pump would go away when the play scene is loaded, and answers would no
    // longer reach the exchange.
    engine->DontDestroyOnLoad(pump);
    pump.AddComponent<CloudSaveDriver>().Bind(http.get(), exchange.get());
  }

  void OpenPlayScene() {
    engine->LoadScene(GameManager::kPlayScene);
    engine->RunFrames(2, kStartupFrame);
  }

  // Works before any launch too, since resetting empty pointers does nothing. The engine goes
  // first because its objects point at the rest, then the exchange, which was built on the client
  // and games service. The kept preferences are left alone.
  void Quit() {
    engine.reset();
    // Clears the shared pointer only if it is this fixture's exchange, and before that exchange is
    // destroyed.
    if (CloudSaveExchange::GetSharedInstance() == exchange.get()) CloudSaveExchange::SetSharedInstance(nullptr);
    exchange.reset();
    games.reset();
    http.reset();
    playSceneLoads = 0;
  }

  // The requests sent so far with this method.
  std::vector<platform::HttpRequest> Sent(const std::string& method) const {
    // Holds copies, so a result stays usable when later requests are recorded.
    std::vector<platform::HttpRequest> sent;
    for (const auto& entry : http->sent) {
      if (entry.request.method == method) sent.push_back(entry.request);
    }
    return sent;
  }
  // Answers the settings request and lets the answer arrive.
  void AnswerSettings(platform::HttpResponse response) {
    // Every GET recorded in this launch gets the same response, not just the latest.
    for (const auto& entry : http->sent) {
      if (entry.request.method == "GET") http->Answer(entry.id, response);
    }
    engine->RunFrames(3, kStartupFrame);
  }
  // Answers the record fetch and lets the answer arrive.
  void AnswerFetch(const std::string& body) {
    for (const auto& entry : http->sent) {
      // The body text tells a record fetch from other POST requests, which get no answer here.
      if (entry.request.method == "POST" && entry.request.body.find("\"order\":1") != std::string::npos) {
        http->Answer(entry.id, {200, "", body});
      }
    }
    engine->RunFrames(3, kStartupFrame);
  }
  std::size_t FetchCount() const {
    std::size_t count = 0;
    // Each comparison adds 0 or 1: three POSTs, two of them with the marker, give 2.
    for (const auto& request : Sent("POST")) count += request.body.find("\"order\":1") != std::string::npos;
    return count;
  }

  // A controller that does not exist yet counts as not shown, so this can be asked before the play
  // scene opens.
  bool PromptShown() const {
    const NewUpdatePopupUIController* prompt = NewUpdatePopupUIController::SharedInstance();
    return prompt != nullptr && prompt->IsShowing();
  }
  bool DialogShown() const {
    const PopupUIController* dialog = PopupUIController::SharedInstance();
    return dialog != nullptr && dialog->IsShowing();
  }
  // The path must lead to an object with a Button whose Press reports true; one frame then runs
  // before the caller checks the outcome.
  void Press(const std::string& path) {
    engine::SceneObject* object = engine->Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Press()) << path;
    engine->RunFrames(1, kStartupFrame);
  }

  // Declared before the engine and so destroyed after it, as the engine's preference wrapper
  // refers to this store.
  platform::MemoryPreferenceStore kept;
  platform::FixedClock clock{platform::DateTime{2026, 6, 15, 12, 0, 7}};
  std::unique_ptr<testing_support::FakeHttpClient> http;
  std::unique_ptr<testing_support::FakeGamesService> games;
  std::unique_ptr<CloudSaveExchange> exchange;
  std::unique_ptr<engine::Engine> engine;
  int playSceneLoads = 0;
};

}  // namespace glyphora::test
