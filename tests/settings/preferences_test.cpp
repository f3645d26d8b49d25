// The preferences file: defaults, what survives a restart, and hand-spoiled
// or unreadable files falling back to the defaults.

#include "settings/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace plandesk {
namespace {

using testing::TempDir;

TEST(Preferences, DefaultsWithoutAFile) {
  TempDir dir;
  const Preferences preferences(dir.path());
  EXPECT_EQ(preferences.kind_alerts(1001).miss_threshold, 3);
  EXPECT_FALSE(preferences.kind_alerts(1001).hit_alerts);
  EXPECT_TRUE(preferences.sound_enabled());
  EXPECT_EQ(preferences.last_alerted_plan(1001), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / "plandesk-preferences.ini"));
}

TEST(Preferences, ChangesSurviveARestartPerTypeCode) {
  TempDir dir;
  {
    Preferences preferences(dir.path());
    preferences.set_miss_threshold(1001, 5);
    preferences.set_miss_threshold(4002, 0);
    preferences.set_hit_alerts(1001, true);
    preferences.set_sound_enabled(false);
    preferences.set_last_alerted_plan(1001, 123456789012);
  }
  const Preferences reopened(dir.path());
  EXPECT_EQ(reopened.kind_alerts(1001).miss_threshold, 5);
  EXPECT_TRUE(reopened.kind_alerts(1001).hit_alerts);
  EXPECT_EQ(reopened.kind_alerts(4002).miss_threshold, 0);
  EXPECT_FALSE(reopened.kind_alerts(4002).hit_alerts);
  EXPECT_EQ(reopened.kind_alerts(2001).miss_threshold, 3);
  EXPECT_FALSE(reopened.sound_enabled());
  EXPECT_EQ(reopened.last_alerted_plan(1001), 123456789012);
  EXPECT_EQ(reopened.last_alerted_plan(2001), std::nullopt);
}

TEST(Preferences, WrittenAtOnceForAnotherReaderOfTheFile) {
  TempDir dir;
  Preferences first(dir.path());
  first.set_last_alerted_plan(5003, 7);
  EXPECT_EQ(Preferences(dir.path()).last_alerted_plan(5003), 7);
}

TEST(Preferences, BadValuesReadAsDefaults) {
  TempDir dir;
  testing::write_bytes(dir / "plandesk-preferences.ini",
                       "[alerts]\nsound=perhaps\n"
                       "[type_1001]\nmiss_threshold=-2\nhit_alerts=yes\nlast_alerted_plan=abc\n"
                       "[type_1002]\nmiss_threshold=100\n"
                       "[type_1003]\nmiss_threshold=lots\n"
                       "[type_1004]\nmiss_threshold=99\nhit_alerts=true\n");
  const Preferences preferences(dir.path());
  EXPECT_TRUE(preferences.sound_enabled());
  EXPECT_EQ(preferences.kind_alerts(1001).miss_threshold, 3);
  EXPECT_FALSE(preferences.kind_alerts(1001).hit_alerts);
  EXPECT_EQ(preferences.last_alerted_plan(1001), std::nullopt);
  EXPECT_EQ(preferences.kind_alerts(1002).miss_threshold, 3);
  EXPECT_EQ(preferences.kind_alerts(1003).miss_threshold, 3);
  EXPECT_EQ(preferences.kind_alerts(1004).miss_threshold, 99);
  EXPECT_TRUE(preferences.kind_alerts(1004).hit_alerts);
}

TEST(Preferences, OutOfRangeThresholdIsNotWritten) {
  TempDir dir;
  Preferences preferences(dir.path());
  preferences.set_miss_threshold(1001, 4);
  preferences.set_miss_threshold(1001, -1);
  preferences.set_miss_threshold(1001, 100);
  EXPECT_EQ(Preferences(dir.path()).kind_alerts(1001).miss_threshold, 4);
}

TEST(Preferences, GarbageOrUnreadableFileGivesDefaults) {
  TempDir dir;
  const auto file = dir / "plandesk-preferences.ini";
  testing::write_bytes(file, std::string("\xff\xfe\x00[[[=\n\x01\x02", 11));
  EXPECT_EQ(Preferences(dir.path()).kind_alerts(1001).miss_threshold, 3);
  ::chmod(file.c_str(), 0);
  Preferences unreadable(dir.path());
  EXPECT_EQ(unreadable.kind_alerts(1001).miss_threshold, 3);
  EXPECT_TRUE(unreadable.sound_enabled());
  unreadable.set_sound_enabled(false);  // must not throw or crash
}

}  // namespace
}  // namespace plandesk
