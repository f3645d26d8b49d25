/*
 * Reentrant POSIX calls fill a caller's std::tm, not a shared static buffer.
 */
#include "platform/calendar_time.h"

namespace plandesk {

std::optional<std::tm> local_calendar_time(std::time_t moment) {
  std::tm out{};
  if (!localtime_r(&moment, &out)) return std::nullopt;
  return out;
}

std::optional<std::tm> utc_calendar_time(std::time_t moment) {
  std::tm out{};
  if (!gmtime_r(&moment, &out)) return std::nullopt;
  return out;
}

// Taken by value, so timegm's field normalising touches only this copy.
std::time_t utc_moment(std::tm utc) {
  return timegm(&utc);
}

}  // namespace plandesk
