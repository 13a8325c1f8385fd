// One process per data folder.
#include "engine/data_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace engine {
namespace {

TEST(DataDirLock, ASecondHolderIsRefusedWithTheFirstOnesProcessAndTheLockEndsWithIt) {
  test_support::TempDir dir;
  std::string problem;
  // The second argument is a label for the holder. It names the lock file and is quoted, with the
  // process number, to whoever is refused later.
  auto first = DataDirLock::acquire(dir.path(), "station", problem);
  ASSERT_TRUE(first) << problem;
  EXPECT_EQ(first->file(), dir.path() / "station.lock");

  // Another open of the file is another holder, even in this process.
  auto second = DataDirLock::acquire(dir.path(), "station", problem);
  EXPECT_FALSE(second);
  EXPECT_NE(problem.find(dir.path().string()), std::string::npos) << problem;
  EXPECT_NE(problem.find("in use by process " + std::to_string(getpid()) + " (station)"), std::string::npos) << problem;

  // Letting go of the handle is all it takes to free the folder.
  first.reset();
  auto third = DataDirLock::acquire(dir.path(), "station", problem);
  ASSERT_TRUE(third) << problem;
  third.reset();

  // A holder that dies without letting go releases the folder all the same.
  int ready[2];
  // The pipe makes the parent wait until the child really holds the lock; without it the check
  // below could run first and take the lock itself.
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    std::string p;
    auto held = DataDirLock::acquire(dir.path(), "child", p);
    char c = held ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    // Keeps the child alive, and so holding the lock, until it is killed.
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_FALSE(DataDirLock::acquire(dir.path(), "station", problem));
  EXPECT_NE(problem.find("in use by process " + std::to_string(child) + " (child)"), std::string::npos) << problem;
  // SIGKILL cannot be caught, so no destructor runs in the child. Waiting for it makes sure that
  // it is gone before the next attempt.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataDirLock::acquire(dir.path(), "station", problem)) << problem;
  close(ready[0]);
  close(ready[1]);
}

TEST(DataDirLock, AFolderWithoutRightsIsReportedNotCrashed) {
  test_support::TempDir dir;
  std::string problem;
  // Two levels of the path do not exist, so the lock file cannot be created. The call must return
  // empty and name the file.
  EXPECT_FALSE(DataDirLock::acquire(dir.path() / "missing" / "deeper", "station", problem));
  EXPECT_NE(problem.find("station.lock"), std::string::npos) << problem;
}

}  // namespace
}  // namespace engine
