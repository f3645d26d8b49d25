#pragma once
// The stored plans as rows of an export: the columns every export file
// shares (the CSV and the workbook hold the same rows and columns), each
// plan's fields as texts in the order of those columns, and the walk over
// the kinds that an export on a worker makes, told and stopped as it goes.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "lottery/plan_type.h"
#include "plans/plan_store.h"

namespace plandesk {

inline constexpr std::array<std::string_view, 10> plan_export_columns = {
    "彩种", "计划",     "类型代码", "起始期号", "结束期号",
    "结果", "中奖期号", "开奖号码", "预测号码", "预测时间"};

// Which column holds the plan type's code, the one field that is a number.
inline constexpr std::size_t plan_export_type_column = 2;

using PlanExportRow = std::array<std::string, plan_export_columns.size()>;

// A plan's fields of `type` in column order. `yctime` (UTC) is shown as
// local time; the prediction loses the blanks the pickers set after every
// entry, which a spreadsheet cell needs none of.
PlanExportRow plan_export_row(const PlanRecord& plan, PlanType type, std::string_view kind_name);

// "YYYY-MM-DD HH:MM:SS" in the local time zone for a stored opening time
// "YYYY-MM-DDTHH:MM:SS.ffffffZ" (UTC); a text of another form as it is.
std::string local_time_text(std::string_view yctime);

// The store keeps issues in two short forms: the plan's range as numbers
// (a day game's within its `plan_day`), the hit issue as text, of which
// some kinds keep only the last three characters. Both are written out in
// the form the feed serves: "20150301071" for a day game's plan with its
// day (three digits, "071", for a row stored without one), the whole
// running number for the other games. A three-digit hit issue of a running
// game is the one number of the plan's range that ends in those digits.
std::string export_range_issue(LotteryCode lottery, const PlanRecord& plan, std::int64_t number);
std::string export_hit_issue(LotteryCode lottery, const PlanRecord& plan);

struct PlanExportResult {
  StoreStatus status;
  std::int64_t rows = 0;
  bool stopped = false;  // a stop was requested before the last row: `status` is not ok
};

// What an export on a worker tells and is told while it runs.
struct PlanExportProgress {
  // Asked before every row: a stop request ends the export there.
  std::stop_token stop;
  // From time to time while rows are written, with the rows written so far.
  std::function<void(std::int64_t rows)> written;
};

// Hands `row` each plan of `types` (each type's plans in report order) as
// its row. Stops before a row once a stop is requested (`stopped`), and
// at the first row `row` refuses (returns false), with `rows` the rows it
// took; a failed read of the store is `status`.
PlanExportResult visit_plan_rows(PlanStore& store, std::span<const PlanType> types,
                                 const std::stop_token& stop,
                                 const std::function<bool(const PlanExportRow&)>& row);

}  // namespace plandesk
