#pragma once
// The broken-down time of a moment, thread-safe on every platform.

#include <ctime>
#include <optional>

namespace plandesk {

// Nullopt when the moment cannot be told in the calendar.
std::optional<std::tm> local_calendar_time(std::time_t moment);
std::optional<std::tm> utc_calendar_time(std::time_t moment);

// The moment of a UTC calendar time (timegm); -1 when there is none.
std::time_t utc_moment(std::tm utc);

}  // namespace plandesk
