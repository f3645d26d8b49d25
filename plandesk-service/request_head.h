#pragma once
// The checks made on a request head before the HTTP library parses it.

#include <string_view>

#include "plandesk-service/request_limits.h"

namespace plandesk::stand_in {

// The refusal status of a whole head (request line to blank line): 431 for
// too many or too long header lines, 413 for a body above the limit or of unknown
// length; 0 when the library may read the request.
int head_refusal(std::string_view head, const RequestLimits& limits);

// The method and target of a request line, as far as they can be told.
struct RequestLine {
  std::string_view method;
  std::string_view target;
};
RequestLine request_line_of(std::string_view head);

}  // namespace plandesk::stand_in
