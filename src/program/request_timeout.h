#pragma once
// How long one request to the service may take in all, which the user may
// lengthen for a slow link (or a test shorten) through the environment.

#include <chrono>
#include <string>

namespace plandesk {

inline constexpr const char* request_timeout_variable = "PLANDESK_REQUEST_TIMEOUT";

struct RequestTimeout {
  std::chrono::milliseconds timeout;
  std::string problem;  // why the variable's value was not used; "" when it was, or was not set
};

// The value of PLANDESK_REQUEST_TIMEOUT (`value`, null when unset): whole
// seconds from 1 to 3600. Unset, or anything else, gives the program's
// default (HttpLimits).
RequestTimeout request_timeout(const char* value);

}  // namespace plandesk
