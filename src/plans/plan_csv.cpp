#include "plans/plan_csv.h"

#include <cstdio>
#include <ctime>

namespace plandesk {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// A piece handed to the writer once it grows past this.
constexpr std::size_t piece_bytes = 64 * 1024;

}  // namespace

std::string plan_csv_head() {
  std::string head(byte_order_mark);
  head += "计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间\r\n";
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
  const std::time_t seconds = timegm(&utc);
  std::tm local{};
  if (seconds == static_cast<std::time_t>(-1) || !localtime_r(&seconds, &local)) return text;
  char shown[32];
  const auto length = std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &local);
  return length == 0 ? text : std::string(shown, length);
}

void append_plan_csv_row(std::string& out, const PlanRecord& plan, std::string_view kind_name) {
  append_csv_field(out, kind_name);
  out += ',';
  out += std::to_string(plan.type);
  out += ',';
  out += std::to_string(plan.qihao1);
  out += ',';
  out += std::to_string(plan.qihao2);
  out += ',';
  append_csv_field(out, plan.jieguo);
  out += ',';
  append_csv_field(out, plan.zjqihao.value_or(""));
  out += ',';
  append_csv_field(out, plan.kjh);
  out += ',';
  append_csv_field(out, plan.ych);
  out += ',';
  append_csv_field(out, local_time_text(plan.yctime));
  out += "\r\n";
}

PlanCsvResult write_plans_csv(PlanStore& store, std::span<const PlanType> types,
                              const std::function<bool(std::string_view)>& write) {
  PlanCsvResult result;
  std::string piece = plan_csv_head();
  bool refused = false;
  const auto flush = [&] {
    if (!refused && !piece.empty() && !write(piece)) refused = true;
    piece.clear();
  };
  for (const PlanType type : types) {
    // The place of a pk10 or 11x5 kind is its slot in the code.
    const std::string kind_name = plan_kind_name(type);
    const StoreStatus visited = store.visit_records(type, [&](const PlanRecord& plan) {
      if (refused) return;
      append_plan_csv_row(piece, plan, kind_name);
      ++result.rows;
      if (piece.size() >= piece_bytes) flush();
    });
    if (!visited.ok) {
      result.status = visited;
      return result;
    }
    if (refused) break;
  }
  flush();
  if (refused) result.status = {false, "写入文件失败"};
  return result;
}

}  // namespace plandesk
