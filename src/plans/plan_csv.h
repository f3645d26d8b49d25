#pragma once
// The plans as a CSV file for spreadsheet programs: a header row, then one
// row per plan, fields quoted as RFC 4180 asks, UTF-8 behind a byte-order
// mark so that spreadsheet programs on Chinese desktops read it as UTF-8.

#include <cstdint>
#include <functional>
#include <span>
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

// A plan's row, ended with CRLF. `yctime` (UTC) is shown as local time.
void append_plan_csv_row(std::string& out, const PlanRecord& plan, std::string_view kind_name);

// "YYYY-MM-DD HH:MM:SS" in the local time zone for a stored opening time
// "YYYY-MM-DDTHH:MM:SS.ffffffZ" (UTC); a text of another form as it is.
std::string local_time_text(std::string_view yctime);

struct PlanCsvResult {
  StoreStatus status;
  std::int64_t rows = 0;
};

// Streams the head and the rows of `types` (each type's plans in report
// order) to `write` in pieces of some tens of kilobytes. Stops at the first
// piece `write` refuses (returns false): `status` then says so.
PlanCsvResult write_plans_csv(PlanStore& store, std::span<const PlanType> types,
                              const std::function<bool(std::string_view)>& write);

}  // namespace plandesk
