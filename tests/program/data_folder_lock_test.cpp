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

// The window speaks Chinese, the program without a window English: each
// failure is told in one line of the wording asked for.
TEST_F(DataFolderLockTest, FailuresAreToldInTheWordingAskedFor) {
  const DataFolderLock holder(folder.path());
  ASSERT_TRUE(holder.held()) << holder.error();
  struct Case {
    const char* name;
    std::filesystem::path folder;
    LockWording wording;
    bool in_use;
    const char* told;
  } cases[] = {
      {"in use, Chinese", folder.path(), LockWording::chinese, true, "PlanDesk 已在运行"},
      {"in use, English", folder.path(), LockWording::english, true,
       "PlanDesk is already running on the data folder "},
      {"missing, English", folder.path() / "missing", LockWording::english, false,
       "cannot open the data folder "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DataFolderLock lock(c.folder, c.wording);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.in_use(), c.in_use);
    EXPECT_EQ(lock.error().rfind(c.told, 0), 0u) << lock.error();
    EXPECT_NE(lock.error().find(c.folder.string()), std::string::npos) << lock.error();
    EXPECT_EQ(lock.error().find('\n'), std::string::npos) << "one line";
    if (c.wording == LockWording::english) {
      const std::string wording = lock.error().substr(0, lock.error().find(c.folder.string()));
      for (const char byte : wording) EXPECT_LT(static_cast<unsigned char>(byte), 0x80u) << lock.error();
    }
  }
}

}  // namespace
}  // namespace plandesk
