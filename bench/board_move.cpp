// One move and the spawn after it on the real board of the play scene (4 x 4 and 5 x 5), with
// its scene objects: the buildings' slide and pop routines and tweens are started as in play.
#include <memory>

#include <benchmark/benchmark.h>

#include "board/PlayBoardController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "platform/Log.h"
#include "session/PlaySceneManager.h"
#include "session/PlaySceneServices.h"
#include "session/SessionComponents.h"

namespace {

using glyphora::Direction;
using glyphora::PlayBoardController;

constexpr Direction kCycle[] = {Direction::Lower, Direction::Left, Direction::Upper, Direction::Right};
constexpr float kSettledFrame = 0.2f;  // one frame long enough for every move animation to end

// Plays sound and music nowhere, so the figure is the board's own cost.
class SilentServices final : public glyphora::PlaySceneServices {
 public:
  void PlaySimpleSound(std::string_view) override {}
  void PlayBGM(int, float) override {}
  void SetBgmVolume(float) override {}
};

struct PlayScene {
  explicit PlayScene(int ageIndex) {
    platform::SetLogEcho(false);
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    engine = std::make_unique<engine::Engine>(std::move(config));
    data = std::make_unique<glyphora::GameDataManager>(engine->Preferences());
    glyphora::GameDataManager::SetSharedInstance(data.get());
    data->LoadData();
    data->SetIsFirstPlay(false);
    data->_playerStat._selectedAgeIndex = ageIndex;
    glyphora::PlaySceneManager::SetServices(&services);
    glyphora::BuildPlayScene(*engine);
    engine->RunFrames(2, 1.0f / 60.0f);
    board = PlayBoardController::GetSharedInstance();
  }
  ~PlayScene() {
    glyphora::PlaySceneManager::SetServices(nullptr);
    engine.reset();
  }

  // One move in the next direction that changes the board and its spawn; a new game when none does.
  void MoveAndRespawn() {
    for (int tries = 0; tries < 4; ++tries) {
      board->MoveTileDirection(kCycle[next]);
      next = (next + 1) % 4;
      if (board->GetMoveCount() > 0) {
        board->SetMoveCount(0);
        board->Respawn(1);
        return;
      }
    }
    board->RegenerateBoard(data->_playerStat._selectedAgeIndex);
  }

  SilentServices services;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<glyphora::GameDataManager> data;
  PlayBoardController* board = nullptr;
  int next = 0;
};

int AgeOfSize(int size) { return size == 5 ? 5 : 2; }

// The move and its spawn, timed alone; the frame that ends their animations is not timed.
void BM_MoveRespawn(benchmark::State& state) {
  PlayScene scene(AgeOfSize(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    scene.MoveAndRespawn();
    state.PauseTiming();
    scene.engine->Tick(kSettledFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoveRespawn)->Arg(4)->Arg(5);

// A whole turn as the scene runs it: the move, its spawn and the frame that plays the animations.
void BM_MoveRespawnAndFrame(benchmark::State& state) {
  PlayScene scene(AgeOfSize(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    scene.MoveAndRespawn();
    scene.engine->Tick(kSettledFrame);
  }
}
BENCHMARK(BM_MoveRespawnAndFrame)->Arg(4)->Arg(5);

// The frame alone over a settled board, to tell the frame's share from the move's.
void BM_SettledFrame(benchmark::State& state) {
  PlayScene scene(AgeOfSize(static_cast<int>(state.range(0))));
  for (auto _ : state) scene.engine->Tick(kSettledFrame);
}
BENCHMARK(BM_SettledFrame)->Arg(4)->Arg(5);

}  // namespace
