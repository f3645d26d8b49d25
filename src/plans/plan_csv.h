#pragma once
// The plans as a CSV file for spreadsheet programs: a header row, then one
// row per plan, fields quoted as RFC 4180 asks, UTF-8 behind a byte-order
// mark so that spreadsheet programs on Chinese desktops read it as UTF-8.
// The file is meant to be kept as a history: every row names its lottery,
// and every issue column holds the issue as the feed serves it.

#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "lottery/plan_type.h"
#include "plans/plan_store.h"

namespace plandesk {

// The byte-order mark and the header row, ended with CRLF.
std::string plan_csv_head();

// One field: as it is, or in double quotes (inner quotes doubled) when it
// holds a comma, a quote or a line break.
void append_csv_field(std::string& out, std::string_view field);

// A plan's row of `type`, ended with CRLF. `yctime` (UTC) is shown as local
// time.
void append_plan_csv_row(std::string& out, const PlanRecord& plan, PlanType type, std::string_view kind_name);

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
std::string csv_range_issue(LotteryCode lottery, const PlanRecord& plan, std::int64_t number);
std::string csv_hit_issue(LotteryCode lottery, const PlanRecord& plan);

struct PlanCsvResult {
  StoreStatus status;
  std::int64_t rows = 0;
  bool stopped = false;  // a stop was requested before the last row: `status` is not ok
};

// What an export on a worker tells and is told while it runs.
struct PlanCsvProgress {
  // Asked before every row: a stop request ends the export there.
  std::stop_token stop;
  // After each piece that `write` took, with the rows written so far.
  std::function<void(std::int64_t rows)> written;
};

// Streams the head and the rows of `types` (each type's plans in report
// order) to `write` in pieces of some tens of kilobytes. Stops at the first
// piece `write` refuses (returns false): `status` then says so.
PlanCsvResult write_plans_csv(PlanStore& store, std::span<const PlanType> types,
                              const std::function<bool(std::string_view)>& write,
                              const PlanCsvProgress& progress = {});

}  // namespace plandesk
