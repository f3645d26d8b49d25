// The data folder's lock: one holder at a time, free again when released
// and when its process dies without a word.

#include "program/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace plandesk {
namespace {

class DataFolderLockTest : public ::testing::Test {
 protected:
  testing::TempDir folder;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeUntilReleased) {
  DataFolderLock first(folder.path());
  ASSERT_TRUE(first.held()) << first.error();
  EXPECT_TRUE(first.error().empty());

  // A second lock opens the folder anew: another open file description,
  // as a second process would have.
  const DataFolderLock second(folder.path());
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(second.in_use());
  EXPECT_NE(second.error().find("PlanDesk 已在运行，同一数据文件夹只能由一个 PlanDesk 使用。"),
            std::string::npos)
      << second.error();
  EXPECT_NE(second.error().find(folder.path().string()), std::string::npos) << second.error();

  // Moving keeps one holder.
  DataFolderLock moved(std::move(first));
  EXPECT_TRUE(moved.held());
  EXPECT_FALSE(DataFolderLock(folder.path()).held());

  moved.release();
  EXPECT_FALSE(moved.held());
  const DataFolderLock third(folder.path());
  EXPECT_TRUE(third.held()) << third.error();
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the lock writes nothing into the folder";
}

TEST_F(DataFolderLockTest, LockOfAKilledProcessIsFreeAgain) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    const DataFolderLock lock(folder.path());
    const char byte = lock.held() ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
    for (;;) ::pause();  // until killed; the lock is never released by hand
  }
  ::close(ready[1]);
  char byte = 0;
  const bool told = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  const bool held_by_child = told && byte == 'y';
  const bool free_while_child_lives = DataFolderLock(folder.path()).held();
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(held_by_child);
  EXPECT_FALSE(free_while_child_lives);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  const DataFolderLock after(folder.path());
  EXPECT_TRUE(after.held()) << after.error();
}

TEST_F(DataFolderLockTest, MissingFolderIsAnErrorNotInUse) {
  const DataFolderLock lock(folder.path() / "missing");
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.in_use());
  EXPECT_NE(lock.error().find("missing"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace plandesk
