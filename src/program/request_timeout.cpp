/*
 * Parses the time-out variable as whole seconds from 1 to 3600. Unset, malformed or out-of-range
 * text keeps HttpLimits' default, and only a set but unusable value gets a problem line.
 */
#include "program/request_timeout.h"

#include <charconv>
#include <cstring>

#include "service/http_limits.h"

namespace plandesk {

RequestTimeout request_timeout(const char* value) {
  const std::chrono::milliseconds fallback = HttpLimits{}.total_timeout;
  if (value == nullptr) return {fallback, {}};
  const char* const end = value + std::strlen(value);
  int seconds = 0;
  const auto [stop, error] = std::from_chars(value, end, seconds);
  // Text such as "30s", " 30" or "+30" fails the stop or error check, and "0" or "3601" fails the
  // range.
  if (error != std::errc() || stop != end || seconds < 1 || seconds > 3600)
    return {fallback, std::string(request_timeout_variable) +
                          " is not a whole number of seconds from 1 to 3600; " +
                          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(fallback).count()) +
                          " s is used"};
  return {std::chrono::seconds(seconds), {}};
}

}  // namespace plandesk
