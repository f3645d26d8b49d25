// The data folder's lock: one holder at a time, free again when released.
// That it is free again when its process dies without a word is told per
// platform (posix/ and windows/data_folder_lock_system_test.cpp).

#include "program/data_folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "program/data_folder_lock_fixture.h"

namespace plandesk {
namespace {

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
}

TEST_F(DataFolderLockTest, MissingFolderIsAnErrorNotInUse) {
  const DataFolderLock lock(folder.path() / "missing");
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.in_use());
  EXPECT_NE(lock.error().find("missing"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace plandesk
