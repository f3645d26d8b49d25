#pragma once
// The alerts of one dispatch: for every kind the dispatch ran, the rules
// over its ledger with the user's preferences, each event noted in the
// preferences before it is handed on, so it is raised once only, whatever
// happens afterwards (a restart, a re-selection, a failed delivery).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "feed/dispatch_table.h"
#include "lottery/lottery.h"
#include "lottery/plan_type.h"
#include "settings/preferences.h"

namespace plandesk {

class PlanStore;

struct AlertMessage {
  PlanType plan_type;
  std::string summary;  // the lottery's name and what it is
  // "后一定位 已连续 3 个计划未中"; a hit's has the next plan on a second line.
  std::string body;
  std::int64_t plan_id = 0;  // the plan the event is of, to note as alerted
};

// What the user wants alerted of a kind, and the plan last alerted: the
// preferences as a value, for the thread that owns the store.
struct KindAlertWish {
  KindAlertPreferences wanted;
  std::optional<std::int64_t> last_alerted;
};
using AlertWishes = std::array<KindAlertWish, plan_type_count>;
AlertWishes alert_wishes(const Preferences& preferences);

// Notes each event's plan in `wishes` as alerted; the caller records the
// messages' plans in the preferences before it hands them on.
std::vector<AlertMessage> collect_alerts(PlanStore& store, LotteryCode lottery,
                                         std::span<const DispatchStep> steps, AlertWishes& wishes);
// The same with the preferences themselves, each event recorded at once.
std::vector<AlertMessage> collect_alerts(PlanStore& store, LotteryCode lottery,
                                         std::span<const DispatchStep> steps, Preferences& preferences);

// One line per kind with its open plan's issues and prediction, long
// predictions cut short: what the tray icon's tooltip shows.
std::string newest_predictions(PlanStore& store, LotteryCode lottery, std::span<const DispatchStep> steps);

}  // namespace plandesk
