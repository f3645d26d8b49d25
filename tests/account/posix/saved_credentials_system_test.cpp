// The saved login holds a password in plain text: on POSIX its file is
// readable by its owner only. (On Windows it lives in the user's profile,
// which is the user's alone.)

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "account/saved_credentials.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

TEST(SavedCredentials, SavedFileIsOwnerOnly) {
  const testing::TempDir dir;
  const auto file = dir / credentials_file_name;
  ASSERT_TRUE(save_credentials(file, {"张三丰", "p=w d"}).ok);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace plandesk
