/*
 * Stores the data in one SQLite file, with a single writing connection and a pool of read-only
 * ones. Write queues a job and blocks while the writer thread gathers waiting jobs into one
 * transaction and answers them after the commit. Read works on the caller's own thread and does
 * not pass through the queue. A third party, the checkpoint thread, moves the write-ahead log into
 * the database file at intervals, since automatic checkpoints are turned off. `_queueMutex` guards
 * both the queue and the stop flag.
 */
#include "server/store/SqliteGameDataStore.h"

#include "server/store/SqliteConnection.h"

namespace glyphora_server {
namespace {

// AUTOINCREMENT keeps ids from being reused after pruning, so a higher id is a later copy.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " appkey TEXT NOT NULL, username TEXT NOT NULL, secret_hash TEXT NOT NULL, created INTEGER NOT NULL,"
    " PRIMARY KEY (appkey, username));"
    "CREATE TABLE IF NOT EXISTS copies ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, appkey TEXT NOT NULL, username TEXT NOT NULL, data TEXT NOT NULL,"
    " size INTEGER NOT NULL, created INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS copies_by_player ON copies (appkey, username, id);"
    "CREATE TABLE IF NOT EXISTS scores ("
    " appkey TEXT NOT NULL, username TEXT NOT NULL, age INTEGER NOT NULL, score INTEGER NOT NULL, updated INTEGER NOT NULL,"
    " PRIMARY KEY (appkey, username, age));"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (appkey, age, score DESC, updated);";

// A file of the earlier layout kept one text per player in "game_data": it becomes each
// player's first copy, and the old table stays under another name.
constexpr const char* kMigrateSingleCopies =
    "INSERT INTO copies (appkey, username, data, size, created)"
    " SELECT appkey, username, data, length(data), updated FROM game_data ORDER BY updated;"
    "ALTER TABLE game_data RENAME TO game_data_before_copies;";
// The migration renames the table this looks for, so it runs once per file.
constexpr const char* kHasSingleCopies = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'game_data'";

}  // namespace

std::unique_ptr<SqliteGameDataStore> SqliteGameDataStore::Open(const std::filesystem::path& file, std::string& error) {
  // A failure to create the directory is not reported here; opening the file then fails and
  // supplies the error.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::unique_ptr<SqliteConnection> writer = SqliteConnection::Open(file, false, error);
  if (!writer) return nullptr;
  // The journal mode is set before BEGIN because it cannot change to WAL inside a transaction.
  // BEGIN IMMEDIATE takes the write lock at once, so two processes opening the same file do not
  // both migrate it.
  std::string why;
  // In WAL mode, NORMAL syncs at checkpoints only: a commit the server answered survives a kill
  // of the server; only a crash of the whole machine may lose the last commits.
  if (!writer->Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", &why) ||
      !writer->Execute("BEGIN IMMEDIATE", &why) || !writer->Execute(kSchema, &why)) {
    error = "cannot prepare " + file.string() + ": " + why;
    return nullptr;
  }
  // The schema is in place by now, as the migration inserts into `copies`. Migration and schema
  // commit together; an early return closes the connection and undoes both.
  SqlRows legacy;
  if (!writer->Run(kHasSingleCopies, {}, &legacy) || (!legacy.empty() && !writer->Execute(kMigrateSingleCopies, &why)) ||
      !writer->Execute("COMMIT", &why)) {
    // Run gives no error text, so when it was the one to fail the message is taken from the
    // connection.
    error = "cannot prepare " + file.string() + ": " + (why.empty() ? writer->LastError() : why);
    return nullptr;
  }
  return std::unique_ptr<SqliteGameDataStore>(new SqliteGameDataStore(file, std::move(writer)));
}

SqliteGameDataStore::SqliteGameDataStore(std::filesystem::path file, std::unique_ptr<SqliteConnection> writer)
    : _file(std::move(file)), _writer(std::move(writer)) {
  // The threads start in the body, once `_file` and `_writer` are set, because both loops depend
  // on them.
  _writerThread = std::thread([this] { WriterLoop(); });
  _checkpointThread = std::thread([this] { CheckpointLoop(); });
}

void SqliteGameDataStore::CheckpointLoop() {
  std::string error;
  std::unique_ptr<SqliteConnection> connection = SqliteConnection::Open(_file, false, error);
  std::unique_lock<std::mutex> lock(_queueMutex);
  while (!_stopping) {
    // Wakes at the interval or as soon as the store stops. The lock is released for the checkpoint
    // itself, so writes can still be queued meanwhile.
    _stopped.wait_for(lock, kCheckpointInterval, [this] { return _stopping; });
    lock.unlock();
    // PASSIVE copies what it can without waiting for readers or the writer; the rest is left for a
    // later round.
    if (connection) connection->Execute("PRAGMA wal_checkpoint(PASSIVE)");
    lock.lock();
  }
  lock.unlock();
  // The last checkpoint empties the log when nothing else is open any more.
  if (connection) connection->Execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

SqliteGameDataStore::~SqliteGameDataStore() {
  {
    const std::lock_guard<std::mutex> lock(_queueMutex);
    // Set under the mutex so that a thread about to wait cannot miss it. Both threads are joined
    // before the members they use are destroyed.
    _stopping = true;
  }
  _queued.notify_all();
  _stopped.notify_all();
  _writerThread.join();
  _checkpointThread.join();
}

StoreStatus SqliteGameDataStore::Write(const Work& work) {
  std::future<StoreStatus> answer;
  {
    const std::lock_guard<std::mutex> lock(_queueMutex);
    if (_stopping) return StoreStatus::Failed;
    // The job holds just a pointer to `work`. It stays valid because this call does not return
    // before the answer arrives.
    Job& job = _queue.emplace_back(Job{&work, {}});
    // Taken under the lock, before the writer thread can move the job out of the queue.
    answer = job.done.get_future();
  }
  _queued.notify_one();
  return answer.get();
}

void SqliteGameDataStore::WriterLoop() {
  std::vector<Job> batch;
  while (true) {
    {
      std::unique_lock<std::mutex> lock(_queueMutex);
      _queued.wait(lock, [this] { return _stopping || !_queue.empty(); });
      // An empty queue here means that the store is stopping. Jobs queued before the stop are
      // still carried out and answered.
      if (_queue.empty()) return;
      // Jobs that arrive during a commit gather in the queue and share the next one, up to
      // kMaxBatch, so many small writes cost few commits.
      while (!_queue.empty() && batch.size() < kMaxBatch) {
        batch.push_back(std::move(_queue.front()));
        _queue.pop_front();
      }
    }
    CommitBatch(batch);
    batch.clear();
  }
}

void SqliteGameDataStore::CommitBatch(std::vector<Job>& batch) {
  // Starting from Failed covers the jobs that never run because BEGIN or their savepoint failed.
  std::vector<StoreStatus> answers(batch.size(), StoreStatus::Failed);
  if (_writer->Execute("BEGIN IMMEDIATE")) {
    for (std::size_t i = 0; i < batch.size(); ++i) {
      // One write that fails is rolled back alone; the others of the batch still commit.
      if (!_writer->Execute("SAVEPOINT job")) continue;
      answers[i] = (*batch[i].work)(*_writer);
      // ROLLBACK TO undoes the job but leaves the savepoint open, so RELEASE follows in either
      // case. If the second of three jobs fails, the first and third still commit.
      if (answers[i] == StoreStatus::Failed) _writer->Execute("ROLLBACK TO job");
      _writer->Execute("RELEASE job");
    }
    // When the commit fails nothing was stored, so even jobs whose work answered Ok are told
    // Failed.
    if (!_writer->Execute("COMMIT")) {
      _writer->Execute("ROLLBACK");
      answers.assign(batch.size(), StoreStatus::Failed);
    }
  }
  // Answers go out after the transaction has ended, so a caller that gets Ok knows its write is
  // committed.
  for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done.set_value(answers[i]);
}

// Like the queue, the pool is locked only briefly: a new reader is opened after the lock is
// released, and null means that opening failed.
std::unique_ptr<SqliteConnection> SqliteGameDataStore::TakeReader() {
  {
    const std::lock_guard<std::mutex> lock(_readersMutex);
    if (!_readers.empty()) {
      std::unique_ptr<SqliteConnection> reader = std::move(_readers.back());
      _readers.pop_back();
      return reader;
    }
  }
  std::string error;
  return SqliteConnection::Open(_file, true, error);
}

void SqliteGameDataStore::GiveBackReader(std::unique_ptr<SqliteConnection> reader) {
  const std::lock_guard<std::mutex> lock(_readersMutex);
  _readers.push_back(std::move(reader));
}

StoreStatus SqliteGameDataStore::Read(const Work& work) {
  std::unique_ptr<SqliteConnection> reader = TakeReader();
  if (!reader) return StoreStatus::Failed;
  // One snapshot for all statements of the read.
  if (!reader->Execute("BEGIN")) return StoreStatus::Failed;
  const StoreStatus status = work(*reader);
  // Ends the snapshot before the reader is pooled; an idle reader still holding one would keep
  // checkpoints from finishing.
  reader->Execute("COMMIT");
  GiveBackReader(std::move(reader));
  return status;
}

}  // namespace glyphora_server
