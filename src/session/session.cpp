/*
 * Builds the session's parts in their declaration order, then passes the user's choices on to the
 * preferences and the feed.
 */
#include "session/session.h"

namespace plandesk {

Session::Session(SessionParts parts, QObject* parent)
    : QObject(parent),
      data_dir_(std::move(parts.data_dir)),
      store_(std::move(parts.store)),
      preferences_(data_dir_),
      feed_(std::move(parts.service), *store_, live_settings_, preferences_) {
  // The saved follow-all choice reaches the feed only after the feed is built; when it is on, the
  // background lotteries are polled at once.
  feed_.set_follow_all(preferences_.follow_all_lotteries());
}

Session::~Session() = default;

void Session::take_settings(const PlanSettings& settings) {
  live_settings_.set(settings);
}

void Session::set_service_context(ServiceContext service) {
  feed_.set_service_context(std::move(service));
}

void Session::set_follow_all(bool on) {
  preferences_.set_follow_all_lotteries(on);
  feed_.set_follow_all(on);
}

}  // namespace plandesk
