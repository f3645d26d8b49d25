#pragma once
// The short sound of an alert: the desktop's own "message-new-instant" event
// sound through libcanberra, which plays it on a thread of its own, so the
// window never waits for it (on Windows the system's notification sound,
// event_sound_windows.cpp). When it cannot be played (no driver, no sound
// theme entry, no device) the system beep stands in. Nothing is heard
// while the user has the sound switched off.

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

struct ca_context;

namespace plandesk {

class Preferences;

class EventSound : public QObject {
  Q_OBJECT
 public:
  using Beep = std::function<void()>;
  enum class Outcome { switched_off, event_sound, desktop_muted, beep };

  // `beep`: QApplication::beep() when empty. `driver`: the canberra driver
  // to play through; empty leaves the choice to canberra.
  explicit EventSound(const Preferences& preferences, Beep beep = {}, std::string driver = {},
                      QObject* parent = nullptr);
  ~EventSound() override;

  // What was done at once; an event sound that fails later still beeps.
  Outcome play() {
    const Outcome outcome = sound();
    if (outcome != Outcome::switched_off) emit played(outcome);
    return outcome;
  }

  void set_beep(Beep beep);
  void set_driver(std::string driver);

 signals:
  // Each play() that was not switched off, as it went at once.
  void played(plandesk::EventSound::Outcome outcome);

 private:
  Outcome sound();
  bool open_context();
  void close_context();
  void beep();
  static void finished(ca_context* context, std::uint32_t id, int error, void* self);

  const Preferences& preferences_;
  Beep beep_;
  std::string driver_;
  ca_context* context_ = nullptr;
  std::uint32_t last_id_ = 0;
  std::uint32_t beeped_id_ = 0;  // the play that failed at once, already beeped for
};

}  // namespace plandesk
