// The CPU of one move as `--autoplay` plays it: the bot's games through the real board and the
// session's turn routine, with the audio manager playing every effect and the music on OpenAL's
// silent null device, nothing drawn. The figure to compare with the rule core (bench_board).
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "analytics/AnalyticsServices.h"
#include "engine/Engine.h"
#include "platform/Log.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "platform/headless/NullRenderBackend.h"
#include "services/ServiceComponents.h"
#include "session/Autoplay.h"

namespace {

// The moves of the summary line "autoplay: N games, M moves, ...".
long MovesOf(const std::string& summary) {
  const std::size_t comma = summary.find(", ");
  return comma == std::string::npos ? 0 : std::strtol(summary.c_str() + comma + 2, nullptr, 10);
}

void BM_AutoplayMove(benchmark::State& state) {
  platform::SetLogEcho(false);
  ::setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0);
  engine::EngineConfig config;
  config.assetRoot = GLYPHORA_ASSET_DIR;
  config.renderer = std::make_unique<platform::NullRenderBackend>(450, 800);
  config.audio = platform::OpenAlAudioOutput::Create();
  const bool openAl = config.audio != nullptr;
  if (!openAl) config.audio = std::make_unique<platform::NullAudioOutput>();
  config.seed = 7;
  engine::Engine engine(std::move(config));
  engine.SetRenderingEnabled(false);
  glyphora::RegisterServiceComponents(engine.Registry());
  // The program's services: sounds and music through the audio manager (events go nowhere).
  glyphora::InstallAnalyticsServices();
  std::ostringstream out;
  glyphora::RunAutoplay(engine, 1, out);  // builds the scene and warms every cache
  long moves = 0;
  for (auto _ : state) {
    out.str("");
    if (glyphora::RunAutoplay(engine, 1, out) != 0) {
      state.SkipWithError("the bot's game broke a rule");
      break;
    }
    moves += MovesOf(out.str());
  }
  state.counters["moves"] = static_cast<double>(moves);
  // CPU time per move, in seconds.
  state.counters["per_move"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(openAl ? "OpenAL null device" : "no OpenAL device: silent output");
}
BENCHMARK(BM_AutoplayMove)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
