#pragma once
// The pieces of a plan type's report: one entry per plan, oldest first, the
// open plan with its prediction, and a summary of plans run, hits, misses
// and the success rate. Line ends are "\r\n"; lengths that choose an entry's form
// count GBK bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "lottery/plan_type.h"
#include "plans/plan_store.h"

namespace plandesk {

// k with leading zeros up to three digits: 7 -> "007", 23 -> "023",
// 120 -> "120"; longer numbers keep all their digits.
std::string pad_issue(std::int64_t k);

// The entry of one plan: its line, or for the open plan its lines up to
// where the summary follows. Every entry ends with "\r\n".
void append_plan_entry(std::string& out, const PlanLine& line, std::string_view kind_name);
// The summary that follows an open plan: `settled` plans run, `misses` of
// them not hits, and the success rate in whole percent rounded down ("—"
// while none is settled).
void append_plan_summary(std::string& out, std::string_view kind_name, std::int64_t settled,
                         std::int64_t misses);

}  // namespace plandesk
