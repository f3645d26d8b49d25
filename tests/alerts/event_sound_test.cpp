// The alert's sound without a sound card: the user's switch, and the beep
// that stands in when canberra cannot play (a driver that does not exist).

#include "alerts/event_sound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "settings/preferences.h"
#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

constexpr const char* no_driver = "plandesk-no-such-driver";

TEST(EventSound, BeepsWhenCanberraFailsAndIsSilentWhenSwitchedOff) {
  struct Case {
    const char* name;
    bool switched_on;
    EventSound::Outcome outcome;
    int beeps;
  } cases[] = {
      {"switched_off", false, EventSound::Outcome::switched_off, 0},
      {"no_driver", true, EventSound::Outcome::beep, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Preferences preferences(dir.path());
    preferences.set_sound_enabled(c.switched_on);
    int beeps = 0;
    EventSound sound(
        preferences, [&] { ++beeps; }, no_driver);
    EXPECT_EQ(sound.play(), c.outcome);
    // What canberra reports later would come through the event loop: the
    // failure is beeped for once.
    QCoreApplication::processEvents();
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST(EventSound, TriesCanberraAgainAtEveryAlert) {
  TempDir dir;
  Preferences preferences(dir.path());
  int beeps = 0;
  EventSound sound(
      preferences, [&] { ++beeps; }, no_driver);
  EXPECT_EQ(sound.play(), EventSound::Outcome::beep);
  EXPECT_EQ(sound.play(), EventSound::Outcome::beep);
  EXPECT_EQ(beeps, 2);

  // Switched off in the alert settings while the program runs.
  preferences.set_sound_enabled(false);
  EXPECT_EQ(sound.play(), EventSound::Outcome::switched_off);
  EXPECT_EQ(beeps, 2);
}

}  // namespace
}  // namespace plandesk::testing
