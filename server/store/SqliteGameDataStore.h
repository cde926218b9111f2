#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/store/SqlGameDataStore.h"

namespace glyphora_server {

class SqliteConnection;

// The store in one SQLite file in WAL mode: readers never wait for the writer. All writes go
// through one writer thread, which commits every write that is waiting in one transaction (each
// in a savepoint of its own), so many concurrent stores cost one commit; a caller hears its
// answer only after that commit. Reads use a pool of read-only connections. The write-ahead
// log is copied back into the file by a thread of its own, twice a second.
class SqliteGameDataStore final : public SqlGameDataStore {
 public:
  static std::unique_ptr<SqliteGameDataStore> Open(const std::filesystem::path& file, std::string& error);
  ~SqliteGameDataStore() override;

 protected:
  StoreStatus Write(const Work& work) override;
  StoreStatus Read(const Work& work) override;

 private:
  struct Job {
    const Work* work;
    std::promise<StoreStatus> done;
  };
  static constexpr std::size_t kMaxBatch = 256;
  static constexpr std::chrono::milliseconds kCheckpointInterval{500};

  SqliteGameDataStore(std::filesystem::path file, std::unique_ptr<SqliteConnection> writer);
  void WriterLoop();
  void CheckpointLoop();
  void CommitBatch(std::vector<Job>& batch);
  std::unique_ptr<SqliteConnection> TakeReader();
  void GiveBackReader(std::unique_ptr<SqliteConnection> reader);

  std::filesystem::path _file;
  std::unique_ptr<SqliteConnection> _writer;
  std::mutex _queueMutex;
  std::condition_variable _queued;
  std::deque<Job> _queue;
  bool _stopping = false;
  std::thread _writerThread;
  // Checkpoints run beside the writer, so a store never waits for one.
  std::thread _checkpointThread;
  std::condition_variable _stopped;
  std::mutex _readersMutex;
  std::vector<std::unique_ptr<SqliteConnection>> _readers;
};

}  // namespace glyphora_server
