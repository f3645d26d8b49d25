/*
 * Turns stored plan records into the texts of export rows. Stored UTC opening times are converted
 * to local time, and the stored short issue forms are rebuilt in the form the feed serves.
 * visit_plan_rows walks the types through the store's visit_records, builds each row and hands it
 * to the caller's callback. It checks for a stop before every type and every row.
 */
#include "plans/plan_rows.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

#include "plans/issue_math.h"
#include "plans/plan_report.h"
#include "platform/calendar_time.h"

namespace plandesk {

std::string local_time_text(std::string_view yctime) {
  const std::string text(yctime);
  std::tm utc{};
  int consumed = 0;
  // Exactly 19 characters must be consumed, "YYYY-MM-DDTHH:MM:SS". A fraction and zone that follow
  // are ignored; any other text is returned unchanged.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                  &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &consumed) != 6 ||
      consumed != 19)
    return text;
  // std::tm counts years from 1900 and months from 0.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  const std::time_t seconds = utc_moment(utc);
  const auto local = seconds == static_cast<std::time_t>(-1) ? std::nullopt : local_calendar_time(seconds);
  if (!local) return text;
  char shown[32];
  // strftime returns 0 when the text does not fit, and the stored text is returned instead.
  const auto length = std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &*local);
  return length == 0 ? text : std::string(shown, length);
}

std::string export_range_issue(LotteryCode lottery, const PlanRecord& plan, std::int64_t number) {
  return feed_issue_text(lottery, plan.plan_day, number);
}

std::string export_hit_issue(LotteryCode lottery, const PlanRecord& plan) {
  if (!plan.zjqihao) return {};
  const std::string& hit = *plan.zjqihao;
  const bool last_three =
      hit.size() == 3 && std::all_of(hit.begin(), hit.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!last_three) return hit;
  if (uses_day_issue(lottery)) return plan.plan_day ? *plan.plan_day + hit : hit;
  // A plan covers far fewer than a thousand issues, so one number of its
  // range at most ends in these digits.
  if (plan.qihao1 < 0 || plan.qihao1 > std::numeric_limits<std::int64_t>::max() - 2000) return hit;
  std::int64_t number = plan.qihao1 - plan.qihao1 % 1000 + std::stoll(hit);
  // Example: `qihao1` 12998, `qihao2` 13005 and hit "002" give 12000 + 2 = 12002. That is below
  // 12998, so the number becomes 13002, which is within the range.
  if (number < plan.qihao1) number += 1000;
  return number <= plan.qihao2 ? std::to_string(number) : hit;
}

PlanExportRow plan_export_row(const PlanRecord& plan, PlanType type, std::string_view kind_name) {
  const LotteryCode lottery = type.lottery();
  std::string_view prediction = plan.ych;
  while (!prediction.empty() && prediction.back() == ' ') prediction.remove_suffix(1);
  return {std::string(lottery_name(lottery)),
          std::string(kind_name),
          std::to_string(plan.type),
          export_range_issue(lottery, plan, plan.qihao1),
          export_range_issue(lottery, plan, plan.qihao2),
          plan.jieguo,
          export_hit_issue(lottery, plan),
          plan.kjh,
          std::string(prediction),
          local_time_text(plan.yctime)};
}

PlanExportResult visit_plan_rows(PlanStore& store, std::span<const PlanType> types,
                                 const std::stop_token& stop,
                                 const std::function<bool(const PlanExportRow&)>& row) {
  PlanExportResult result;
  bool refused = false;
  for (const PlanType type : types) {
    // A stop is checked before each type as well as before each row.
    if (stop.stop_requested()) {
      result.stopped = true;
      break;
    }
    // The place of a pk10 or 11x5 kind is its slot in the code.
    const std::string kind_name = plan_kind_name(type);
    const StoreStatus visited = store.visit_records(type, [&](const PlanRecord& plan) {
      if (stop.stop_requested()) {
        result.stopped = true;
        return false;
      }
      if (!row(plan_export_row(plan, type, kind_name))) {
        refused = true;
        return false;
      }
      ++result.rows;
      return true;
    });
    // A failed store read returns at once, with `rows` counting the rows taken so far.
    if (!visited.ok) {
      result.status = visited;
      return result;
    }
    // A refused row ends the walk with `stopped` false and `status` ok.
    if (refused || result.stopped) break;
  }
  if (result.stopped) result.status = {false, "导出已取消"};
  return result;
}

}  // namespace plandesk
