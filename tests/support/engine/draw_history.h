#pragma once
// The draw history read in one call, for tests that cancel it midway.

#include <string>
#include <string_view>

#include "service/endpoints.h"

namespace plandesk {

// The reply of draw_history_url as GBK bytes, "" on any failure.
std::string fetch_draw_history(const ServiceContext& ctx, std::string_view request_code);

}  // namespace plandesk
