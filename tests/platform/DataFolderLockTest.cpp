#include "platform/lock/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/ChildEnd.h"
#include "TempFolder.h"

namespace platform {
namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndFreedWhenTheHolderEnds) {
  TempFolder folder;
  DataFolderLock::Attempt first = DataFolderLock::Acquire(folder / "data");
  ASSERT_EQ(first.outcome, DataFolderLock::Outcome::Acquired);

  // Another process (the lock belongs to open files, so a child counts as another holder).
  using glyphora::testing_support::ChildEnd;
  using glyphora::testing_support::StuckProcessReport;
  ASSERT_EQ(StuckProcessReport::OtherThreads(), "") << "a thread at the fork could hold a lock the child then waits for";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    first.lock.release();  // the child must not unlock the parent's file when it ends
    const DataFolderLock::Attempt second = DataFolderLock::Acquire(folder / "data");
    const bool held = second.outcome == DataFolderLock::Outcome::HeldByOther &&
                      second.detail == std::to_string(getppid());
    _exit(held ? 0 : 1);
  }
  const ChildEnd end = ChildEnd::WaitFor(child, std::chrono::seconds(60));
  EXPECT_TRUE(end.ExitedWith(0)) << "the second holder was not refused with the first's id " << end.report;

  first.lock.reset();
  EXPECT_EQ(DataFolderLock::Acquire(folder / "data").outcome, DataFolderLock::Outcome::Acquired);
}

TEST(DataFolderLockTest, AFolderWhereNoLockFileCanBeMadeIsReported) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "data" / DataFolderLock::kFileName);  // a folder in the way
  const DataFolderLock::Attempt attempt = DataFolderLock::Acquire(folder / "data");
  EXPECT_EQ(attempt.outcome, DataFolderLock::Outcome::Unavailable);
  EXPECT_FALSE(attempt.detail.empty());
}

}  // namespace
}  // namespace platform
