// The data folder's lock on POSIX: it is the folder's own flock, so it
// writes nothing into the folder, and the kernel drops it with a process
// killed while holding it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "program/data_folder_lock.h"
#include "program/data_folder_lock_fixture.h"

namespace plandesk {
namespace {

TEST_F(DataFolderLockTest, LockWritesNothingIntoTheFolder) {
  {
    const DataFolderLock lock(folder.path());
    ASSERT_TRUE(lock.held()) << lock.error();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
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

}  // namespace
}  // namespace plandesk
