#pragma once
// When a plan kind deserves an alert: its newest settled plan ends a run of
// misses exactly as long as the user's threshold, or is a hit and the user
// asked to hear of hits. Read from the kind's ledger, scanning back from its
// end no further than the threshold, so a draw costs the same whatever the
// number of stored plans.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plans/plan_ledger.h"

namespace plandesk {

struct AlertPolicy {
  std::int64_t miss_threshold = 0;  // the user's (Preferences); 0: no miss-run alert
  bool hit_alerts = false;
  // The plan an alert was last raised for: it never alerts again.
  std::optional<std::int64_t> last_alerted_plan;
};

enum class AlertReason { miss_run, hit };

struct AlertEvent {
  AlertReason reason = AlertReason::miss_run;
  std::int64_t plan_id = 0;  // the newest settled plan, the event's key
  std::int64_t miss_run = 0;
  bool operator==(const AlertEvent&) const = default;
};

std::optional<AlertEvent> find_alert(const KindLedger& ledger, const AlertPolicy& policy);

// "后一定位 已连续 3 个计划未中": the run counts plans, however many issues
// each of them ran for.
std::string miss_run_alert_text(std::string_view kind_name, std::int64_t miss_run);
// The plan opened after a hit: what to play next.
struct FollowingPlan {
  std::int64_t qihao1 = 0;
  std::int64_t qihao2 = 0;
  std::string_view prediction;
};

// "后一定位 中了：第023期", with the plan that follows on a line of its own
// in the report's words: "下一计划 024→028期 预测【1 3 5】".
std::string hit_alert_text(std::string_view kind_name, std::string_view winning_issue,
                           const std::optional<FollowingPlan>& next = std::nullopt);

}  // namespace plandesk
