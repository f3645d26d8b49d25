#include "plans/plan_csv.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

#include "plans/issue_math.h"
#include "plans/plan_report.h"
#include "platform/calendar_time.h"

namespace plandesk {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// A piece handed to the writer once it grows past this.
constexpr std::size_t piece_bytes = 64 * 1024;

}  // namespace

std::string plan_csv_head() {
  std::string head(byte_order_mark);
  head += "彩种,计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间\r\n";
  return head;
}

void append_csv_field(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string local_time_text(std::string_view yctime) {
  const std::string text(yctime);
  std::tm utc{};
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                  &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &consumed) != 6 ||
      consumed != 19)
    return text;
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  const std::time_t seconds = utc_moment(utc);
  const auto local = seconds == static_cast<std::time_t>(-1) ? std::nullopt : local_calendar_time(seconds);
  if (!local) return text;
  char shown[32];
  const auto length = std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &*local);
  return length == 0 ? text : std::string(shown, length);
}

std::string csv_range_issue(LotteryCode lottery, const PlanRecord& plan, std::int64_t number) {
  return feed_issue_text(lottery, plan.plan_day, number);
}

std::string csv_hit_issue(LotteryCode lottery, const PlanRecord& plan) {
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
  if (number < plan.qihao1) number += 1000;
  return number <= plan.qihao2 ? std::to_string(number) : hit;
}

void append_plan_csv_row(std::string& out, const PlanRecord& plan, PlanType type,
                         std::string_view kind_name) {
  const LotteryCode lottery = type.lottery();
  append_csv_field(out, lottery_name(lottery));
  out += ',';
  append_csv_field(out, kind_name);
  out += ',';
  out += std::to_string(plan.type);
  out += ',';
  out += csv_range_issue(lottery, plan, plan.qihao1);
  out += ',';
  out += csv_range_issue(lottery, plan, plan.qihao2);
  out += ',';
  append_csv_field(out, plan.jieguo);
  out += ',';
  append_csv_field(out, csv_hit_issue(lottery, plan));
  out += ',';
  append_csv_field(out, plan.kjh);
  out += ',';
  // The pickers set a blank after every entry; a spreadsheet cell needs none.
  std::string_view prediction = plan.ych;
  while (!prediction.empty() && prediction.back() == ' ') prediction.remove_suffix(1);
  append_csv_field(out, prediction);
  out += ',';
  append_csv_field(out, local_time_text(plan.yctime));
  out += "\r\n";
}

PlanCsvResult write_plans_csv(PlanStore& store, std::span<const PlanType> types,
                              const std::function<bool(std::string_view)>& write,
                              const PlanCsvProgress& progress) {
  PlanCsvResult result;
  std::string piece = plan_csv_head();
  bool refused = false;
  const auto flush = [&] {
    if (!refused && !piece.empty() && !write(piece)) refused = true;
    piece.clear();
    if (!refused && progress.written) progress.written(result.rows);
  };
  for (const PlanType type : types) {
    if (progress.stop.stop_requested()) {
      result.stopped = true;
      break;
    }
    // The place of a pk10 or 11x5 kind is its slot in the code.
    const std::string kind_name = plan_kind_name(type);
    const StoreStatus visited = store.visit_records(type, [&](const PlanRecord& plan) {
      if (progress.stop.stop_requested()) {
        result.stopped = true;
        return false;
      }
      append_plan_csv_row(piece, plan, type, kind_name);
      ++result.rows;
      if (piece.size() >= piece_bytes) flush();
      return !refused;
    });
    if (!visited.ok) {
      result.status = visited;
      return result;
    }
    if (refused || result.stopped) break;
  }
  if (result.stopped) {
    result.status = {false, "导出已取消"};
    return result;
  }
  flush();
  if (refused) result.status = {false, "写入文件失败"};
  return result;
}

}  // namespace plandesk
