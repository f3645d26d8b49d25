// Profiles on Windows, where another program may hold a file open for
// itself alone: a save it blocks fails and says so, leaving the old content
// whole and no temporary file behind, and succeeds once the file is free.

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/private_profile.h"
#include "support/temp_dir.h"
#include "support/unreadable_file.h"

namespace plandesk {
namespace {

using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;

TEST(PrivateProfile, ASaveAnotherProgramBlocksLeavesTheOldContent) {
  TempDir dir;
  const auto file = dir / "p.ini";
  write_bytes(file, "[a]\r\nkeep=me\r\n");
  auto loaded = PrivateProfile::load(file);
  ASSERT_TRUE(loaded.profile) << loaded.error;
  ASSERT_TRUE(loaded.profile->write("a", "k", "v").ok);
  {
    const testing::UnreadableFile held(file);
    const auto blocked = loaded.profile->save();
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.error.find("p.ini"), std::string::npos) << blocked.error;
  }
  EXPECT_EQ(read_bytes(file), "[a]\r\nkeep=me\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "a temporary file was left";

  const auto saved = loaded.profile->save();
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(read_bytes(file), "[a]\r\nkeep=me\r\nk=v\r\n");
}

}  // namespace
}  // namespace plandesk
