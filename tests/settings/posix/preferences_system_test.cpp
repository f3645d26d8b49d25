// The preferences file on POSIX: readable by its owner only once written,
// also where an older version left it readable by all.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/preferences.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

using testing::TempDir;

namespace fs = std::filesystem;

struct stat stat_of(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info;
}

TEST(Preferences, FileIsOwnerOnlyAfterItsFirstWrite) {
  struct Case {
    const char* name;
    bool existing;  // a file an older version made readable by all
  };
  for (const Case& c : {Case{"new file", false}, Case{"existing file", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "plandesk-preferences.ini";
    if (c.existing) {
      testing::write_bytes(file, "[alerts]\nsound=false\n");
      ::chmod(file.c_str(), 0644);
    }
    Preferences preferences(dir.path());
    preferences.set_hit_alerts(PlanType::hsssc_single, true);
    EXPECT_EQ(stat_of(file).st_mode & 07777, 0600u);
    EXPECT_EQ(Preferences(dir.path()).sound_enabled(), !c.existing);
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"plandesk-preferences.ini"});
  }
}

}  // namespace
}  // namespace plandesk
