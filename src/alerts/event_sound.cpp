#include "alerts/event_sound.h"

#include <canberra.h>

#include <QApplication>
#include <QMetaObject>

#include "settings/preferences.h"

namespace plandesk {
namespace {

// The freedesktop sound theme's sound of an incoming message, which every
// desktop's theme maps to its own.
constexpr const char* event_id = "message-new-instant";

}  // namespace

EventSound::EventSound(const Preferences& preferences, Beep beep, std::string driver, QObject* parent)
    : QObject(parent), preferences_(preferences), beep_(std::move(beep)), driver_(std::move(driver)) {}

EventSound::~EventSound() {
  // Waits for the sounds still playing; their callbacks are over afterwards.
  close_context();
}

EventSound::Outcome EventSound::sound() {
  if (!preferences_.sound_enabled()) return Outcome::switched_off;
  // A sound server started after the program is found at the next alert.
  if (!context_ && !open_context()) {
    beep();
    return Outcome::beep;
  }
  const std::uint32_t id = ++last_id_;
  ca_proplist* properties = nullptr;
  if (ca_proplist_create(&properties) != CA_SUCCESS) {
    beep();
    return Outcome::beep;
  }
  ca_proplist_sets(properties, CA_PROP_EVENT_ID, event_id);
  ca_proplist_sets(properties, CA_PROP_EVENT_DESCRIPTION, "计划提醒");
  const int played = ca_context_play_full(context_, id, properties, &EventSound::finished, this);
  ca_proplist_destroy(properties);
  if (played == CA_SUCCESS) return Outcome::event_sound;
  // The user silenced event sounds on the desktop: no beep against that.
  if (played == CA_ERROR_DISABLED) return Outcome::desktop_muted;
  // A driver may also report the failure through the callback: one beep.
  beeped_id_ = id;
  // The context may have lost its sound server: the next alert opens anew.
  close_context();
  beep();
  return Outcome::beep;
}

void EventSound::set_beep(Beep beep) {
  beep_ = std::move(beep);
}

void EventSound::set_driver(std::string driver) {
  close_context();
  driver_ = std::move(driver);
}

bool EventSound::open_context() {
  if (ca_context_create(&context_) != CA_SUCCESS) {
    context_ = nullptr;
    return false;
  }
  const bool opened = (driver_.empty() || ca_context_set_driver(context_, driver_.c_str()) == CA_SUCCESS) &&
                      ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "PlanDesk",
                                              CA_PROP_APPLICATION_ID, "plandesk", nullptr) == CA_SUCCESS &&
                      ca_context_open(context_) == CA_SUCCESS;
  if (!opened) close_context();
  return opened;
}

void EventSound::close_context() {
  if (!context_) return;
  ca_context_destroy(context_);
  context_ = nullptr;
}

void EventSound::beep() {
  if (beep_)
    beep_();
  else
    QApplication::beep();
}

void EventSound::finished(ca_context*, std::uint32_t id, int error, void* self) {
  // On canberra's thread. A sound cut short on purpose needs no stand-in.
  if (error == CA_SUCCESS || error == CA_ERROR_CANCELED || error == CA_ERROR_DESTROYED ||
      error == CA_ERROR_DISABLED)
    return;
  auto* sound = static_cast<EventSound*>(self);
  QMetaObject::invokeMethod(
      sound,
      [sound, id] {
        if (id != sound->beeped_id_) sound->beep();
      },
      Qt::QueuedConnection);
}

}  // namespace plandesk
