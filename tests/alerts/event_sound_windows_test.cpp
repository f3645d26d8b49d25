// The alert's sound on Windows: the system's notification sound, the beep
// only when that cannot be played, nothing when switched off.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "alerts/event_sound.h"
#include "settings/preferences.h"
#include "support/temp_dir.h"

namespace plandesk::testing {
namespace {

TEST(EventSound, PlaysTheSystemSoundAndIsSilentWhenSwitchedOff) {
  for (const bool switched_on : {false, true}) {
    SCOPED_TRACE(switched_on ? "on" : "off");
    TempDir dir;
    Preferences preferences(dir.path());
    preferences.set_sound_enabled(switched_on);
    int beeps = 0;
    EventSound sound(preferences, [&] { ++beeps; });
    const EventSound::Outcome outcome = sound.play();
    QCoreApplication::processEvents();
    if (!switched_on) {
      EXPECT_EQ(outcome, EventSound::Outcome::switched_off);
      EXPECT_EQ(beeps, 0);
    } else {
      EXPECT_NE(outcome, EventSound::Outcome::switched_off);
      // The beep stands in exactly when the system sound failed.
      EXPECT_EQ(beeps, outcome == EventSound::Outcome::beep ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace plandesk::testing
