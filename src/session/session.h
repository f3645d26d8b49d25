#pragma once
// A logged-in user's session below the windows: the plan store, the
// preferences, the plan settings in force and the feed that works on them.
// The program builds one after the login and hands it to the main window,
// which only shows what the feed publishes and passes the user's choices
// on; tests build it the same way. Qt Core only: no window is needed.

#include <QObject>
#include <filesystem>
#include <memory>

#include "plans/plan_store.h"
#include "service/service_context.h"
#include "session/feed_controller.h"
#include "settings/live_plan_settings.h"
#include "settings/preferences.h"

namespace plandesk {

// What a session is built from.
struct SessionParts {
  ServiceContext service;            // the logged-in user's; the feed keeps it
  std::filesystem::path data_dir;    // holds the preferences
  std::unique_ptr<PlanStore> store;  // opened
};

class Session : public QObject {
  Q_OBJECT
 public:
  // Reads the preferences, and starts the feed's timers and the ledger's
  // read at once; the lotteries followed in the background, when the
  // preferences say so, are polled at once too.
  explicit Session(SessionParts parts, QObject* parent = nullptr);
  ~Session() override;

  const std::filesystem::path& data_dir() const { return data_dir_; }
  PlanStore& store() const { return *store_; }
  Preferences& preferences() { return preferences_; }
  const LivePlanSettings& live_settings() const { return live_settings_; }
  FeedController& feed() { return feed_; }

  // The plan settings as the user has them now, saved or not: the next
  // cycle works with them.
  void take_settings(const PlanSettings& settings);
  // Later polls use this record (a changed password).
  void set_service_context(ServiceContext service);
  // "后台跟踪全部彩种": kept in the preferences, and followed at once.
  void set_follow_all(bool on);

 private:
  std::filesystem::path data_dir_;
  std::unique_ptr<PlanStore> store_;
  Preferences preferences_;
  LivePlanSettings live_settings_;
  // Reads the parts above: declared after them, so it goes first.
  FeedController feed_;
};

}  // namespace plandesk
