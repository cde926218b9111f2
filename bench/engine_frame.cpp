// One frame of the scene layer: 500 objects, 100 running tweens, 100 waiting routines.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "platform/Log.h"

namespace {

// Gives the frame both kinds of component work: an update called by the engine and a routine that
// stays asleep.
class Waiter final : public engine::ComponentOf<Waiter> {
 public:
  engine::Routine Loop() {
    // At 1/60 s a tick, one wait lasts about 60,000 ticks; the endless loop then waits again, so
    // the routine never finishes.
    for (;;) co_await engine::WaitForSeconds(1000.0f);
  }
  void OnUpdate(float) override { ++frames; }
  int frames = 0;
};

void BM_SceneFrame(benchmark::State& state) {
  platform::SetLogEcho(false);
  engine::EngineConfig config;
  engine::Engine engine(std::move(config));
  engine::SceneObject& root = engine.CreateObject("Board");
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < 500; ++i) {
    // Builds a tree: the first 50 objects hang under the root, the other 450 under those, nine
    // each. Object 123, for example, goes under object 23.
    engine::SceneObject& parent = i < 50 ? root : *objects[static_cast<std::size_t>(i % 50)];
    objects.push_back(&engine.CreateObject("Object_" + std::to_string(i), &parent));
  }
  for (int i = 0; i < 100; ++i) {
    Waiter& waiter = objects[static_cast<std::size_t>(i)]->AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Loop());
  }
  // Tweens long enough never to finish during the run.
  for (int i = 0; i < 100; ++i) {
    // Moves objects 100 to 199, which carry no Waiter.
    engine.Tweens().MoveLocal(*objects[static_cast<std::size_t>(100 + i)], {5, 5, 0}, 1e9f, engine::Ease::InOutQuad);
  }
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.counters["tweens"] = static_cast<double>(engine.Tweens().Count());
  state.counters["routines"] = static_cast<double>(engine.Routines().Count());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
