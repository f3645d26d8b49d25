#include <windows.h>

#include <QApplication>

#include "alerts/event_sound.h"
#include "settings/preferences.h"

namespace plandesk {

// Windows has no sound theme: the system's notification sound ("Asterisk"
// in the sound settings), which MessageBeep plays without waiting.
EventSound::EventSound(const Preferences& preferences, Beep beep, std::string driver, QObject* parent)
    : QObject(parent), preferences_(preferences), beep_(std::move(beep)), driver_(std::move(driver)) {}

EventSound::~EventSound() = default;

EventSound::Outcome EventSound::sound() {
  if (!preferences_.sound_enabled()) return Outcome::switched_off;
  if (MessageBeep(MB_ICONASTERISK)) return Outcome::event_sound;
  beep();
  return Outcome::beep;
}

void EventSound::set_beep(Beep beep) {
  beep_ = std::move(beep);
}

// There is no driver to choose on Windows; kept so that callers need not
// know the platform.
void EventSound::set_driver(std::string driver) {
  driver_ = std::move(driver);
}

void EventSound::beep() {
  if (beep_)
    beep_();
  else
    QApplication::beep();
}

}  // namespace plandesk
