#pragma once
// Why a request failed, in the words the windows use.

#include <string>

#include "service/http_request.h"

namespace plandesk {

// A short Chinese phrase for a failed request ("连接超时", "服务器返回错误
// （HTTP 503）"), to follow "…无法载入：" in a window; "" when it did not fail.
std::string http_failure_text(const HttpReply& result);

}  // namespace plandesk
