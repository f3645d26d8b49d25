/*
 * Turns a reply's failure kind into the short phrase a window shows, with the reply's status
 * number put inside the phrase for an error status, and an empty string when nothing failed.
 */
#include "service/http_failure_text.h"

namespace plandesk {

std::string http_failure_text(const HttpReply& result) {
  switch (result.failure) {
    case HttpFailure::none:
      return {};
    case HttpFailure::bad_url:
      return "服务地址无效";
    case HttpFailure::connect_timeout:
      return "连接超时";
    case HttpFailure::refused:
      return "连接被拒绝";
    case HttpFailure::stalled:
      return "服务器长时间没有回复";
    case HttpFailure::timed_out:
      return "服务器没有按时回复完";
    case HttpFailure::body_too_large:
      return "服务器的回复过大";
    case HttpFailure::too_many_redirects:
      return "服务器重定向次数过多";
    case HttpFailure::bad_headers:
      return "服务器的回复无效";
    case HttpFailure::transfer:
      return "无法连接服务器";
    case HttpFailure::cancelled:
      return "已取消";
    case HttpFailure::error_status:
      return "服务器返回错误（HTTP " + std::to_string(result.status) + "）";
  }
  // Reached only for a failure value outside the listed cases; it gets the same phrase as a
  // transfer failure.
  return "无法连接服务器";
}

}  // namespace plandesk
