#pragma once
// The plans as a CSV file for spreadsheet programs: a header row, then one
// row per plan, fields quoted as RFC 4180 asks, UTF-8 behind a byte-order
// mark so that spreadsheet programs on Chinese desktops read it as UTF-8.
// The file is meant to be kept as a history: every row names its lottery,
// and every issue column holds the issue as the feed serves it.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "lottery/plan_type.h"
#include "plans/plan_rows.h"
#include "plans/plan_store.h"

namespace plandesk {

// The byte-order mark and the header row, ended with CRLF.
std::string plan_csv_head();

// One field: as it is, or in double quotes (inner quotes doubled) when it
// holds a comma, a quote or a line break.
void append_csv_field(std::string& out, std::string_view field);

// A plan's row of `type`, ended with CRLF.
void append_plan_csv_row(std::string& out, const PlanRecord& plan, PlanType type, std::string_view kind_name);

// Streams the head and the rows of `types` (each type's plans in report
// order) to `write` in pieces of some tens of kilobytes, telling
// `progress.written` after each piece. Stops at the first piece `write`
// refuses (returns false): `status` then says so.
PlanExportResult write_plans_csv(PlanStore& store, std::span<const PlanType> types,
                                 const std::function<bool(std::string_view)>& write,
                                 const PlanExportProgress& progress = {});

}  // namespace plandesk
