// Speed of the player record's stored form: serialize + Base64 and back, and a whole local save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "data/Base64.h"
#include "data/GameDataManager.h"
#include "data/NrbfReader.h"
#include "data/NrbfWriter.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

using glyphora::Base64;
using glyphora::GameDataManager;
using glyphora::NrbfReader;
using glyphora::NrbfWriter;
using glyphora::PlayerStatistics;

// A record after some play: every age visited, a few rewards claimed.
PlayerStatistics PlayedRecord() {
  // Starts from the manager's own new record, so the arrays filled below already have their sizes
  // and the loop follows the number of ages.
  PlayerStatistics record = GameDataManager::NewRecord();
  for (std::size_t age = 0; age < record._unlockBuildingIndex.size(); ++age) {
    // Each age gets its own index: age 0 gets 4, age 1 gets 5, and so on.
    record._unlockBuildingIndex[age] = static_cast<std::int32_t>(age + 4);
    record._unlockBuildingRewardIndex[age][3] = 1;
  }
  record._bestScore = 123456;
  return record;
}

void BM_RecordSerializeAndEncode(benchmark::State& state) {
  const PlayerStatistics record = PlayedRecord();
  for (auto _ : state) {
    // The record is built once before the loop, so only serializing and encoding are timed.
    std::string text = Base64::Encode(NrbfWriter::WritePlayerStatistics(record));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RecordSerializeAndEncode)->Unit(benchmark::kMicrosecond);

void BM_RecordDecodeAndDeserialize(benchmark::State& state) {
  // Encoded once outside the loop, so the figure holds only the way back from text to record.
  const std::string text = Base64::Encode(NrbfWriter::WritePlayerStatistics(PlayedRecord()));
  for (auto _ : state) {
    auto bytes = Base64::Decode(text);
    auto record = NrbfReader::ReadPlayerStatistics(bytes.Value());
    if (!record.IsOk()) state.SkipWithError(record.Error().c_str());
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_RecordDecodeAndDeserialize)->Unit(benchmark::kMicrosecond);

// Owns a fresh directory for one benchmark run and deletes it with its contents at the end of the
// scope. Copying is forbidden because two owners would both remove the same directory.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so `pattern` holds the real path only after the
    // call; on failure the path stays empty.
    _path = mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  ~TempFolder() {
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// A whole local save (serialize, encode, store) on the durable store, where each set is
// committed to disk before it returns, and on the in-memory store for comparison.
void BM_SaveDataSqlite(benchmark::State& state) {
  platform::SetLogEcho(false);
  // Declared before the store, so it is destroyed after it: the database is closed before its
  // folder is removed.
  const TempFolder folder;
  auto store = platform::SqlitePreferenceStore::Open(folder.Path());
  if (!store->IsOpen()) {
    state.SkipWithError("the SQLite store could not be opened");
    return;
  }
  GameDataManager manager(*store);
  manager.LoadData();
  manager._playerStat = PlayedRecord();
  for (auto _ : state) {
    // Changes the record before every save, so no two saves in a run store the same content.
    manager._playerStat._bestScore += 1;
    manager.SaveData(false);
  }
}
BENCHMARK(BM_SaveDataSqlite)->Unit(benchmark::kMicrosecond);

// Takes the same steps as the SQLite run, so the difference between the two figures is the cost of
// the store.
void BM_SaveDataMemory(benchmark::State& state) {
  platform::SetLogEcho(false);
  platform::MemoryPreferenceStore store;
  GameDataManager manager(store);
  manager.LoadData();
  manager._playerStat = PlayedRecord();
  for (auto _ : state) {
    manager._playerStat._bestScore += 1;
    manager.SaveData(false);
  }
}
BENCHMARK(BM_SaveDataMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
