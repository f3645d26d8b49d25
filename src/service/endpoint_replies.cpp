// Reading the replies of the service endpoints. Chinese markers and the
// separators are searched in the reply converted to UTF-8, where a marker
// cannot match the second byte of one Chinese character and the first of the
// next. ASCII markers are searched in the reply's own bytes, so that they are
// found even in a reply that is not GBK at all (a UTF-8 reply whose header
// the request routine did not take as UTF-8).

#include <cstddef>

#include "service/endpoints.h"
#include "text/ascii.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

bool contains(std::string_view text, std::string_view marker) {
  return text.find(marker) != std::string_view::npos;
}

// "a<br>b<br>" -> "a", "b", "": every separator ends one piece.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t at = text.find(separator, begin);
    if (at == std::string_view::npos) break;
    pieces.push_back(text.substr(begin, at - begin));
    begin = at + separator.size();
  }
  pieces.push_back(text.substr(begin));
  return pieces;
}

// A reply that says it failed is a refusal, even where it also holds a
// success marker: "修改不成功" holds "成功", "注册失败：该用户名已注册成功"
// holds "注册成功", "绑定失败 ok" holds "ok". Searched in the UTF-8 reply.
bool says_refused(std::string_view utf8_reply) {
  for (const std::string_view refusal : {"不成功", "失败", "错误"})
    if (contains(utf8_reply, refusal)) return true;
  return false;
}

// Beyond this many GBK bytes the bound-account reply names an account.
constexpr std::size_t unbound_reply_limit = 10;

}  // namespace

LoginOutcome read_login_reply(std::string_view gbk_reply) {
  if (find_ascii_marker(gbk_reply, "willcome") != std::string_view::npos) return LoginOutcome::accepted;
  if (find_ascii_marker(gbk_reply, "no user") != std::string_view::npos) return LoginOutcome::rejected;
  return LoginOutcome::unreachable;
}

RegistrationResult read_registration_reply(std::string_view gbk_reply) {
  RegistrationResult result;
  result.reply_text = gbk_to_utf8(gbk_reply);
  result.succeeded = !says_refused(result.reply_text) && contains(result.reply_text, "注册成功");
  return result;
}

bool read_password_change_reply(std::string_view gbk_reply) {
  const std::string reply = gbk_to_utf8(gbk_reply);
  return !says_refused(reply) && contains(reply, "成功");
}

std::string read_promotion_text(std::string_view gbk_reply) {
  return gbk_to_utf8(gbk_reply);
}

std::vector<ReferralRow> read_referral_list(std::string_view gbk_reply) {
  const std::string reply = gbk_to_utf8(gbk_reply);
  std::vector<ReferralRow> rows;
  int number = 0;
  for (const auto segment : split(reply, "<br>")) {
    ++number;
    const auto fields = split(segment, "■");
    if (fields.size() != 3) continue;
    rows.push_back({number, std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
  }
  return rows;
}

BoundAccount read_bound_account_reply(std::string_view gbk_reply) {
  BoundAccount result;
  if (gbk_reply.size() <= unbound_reply_limit) return result;
  result.bound = true;
  const std::string reply = gbk_to_utf8(gbk_reply);
  const auto parts = split(reply, "◆");
  if (parts.size() == 2) result.account = PayoutAccount{std::string(parts[0]), std::string(parts[1])};
  return result;
}

bool read_bind_reply(std::string_view gbk_reply) {
  // Not the "ok" inside "broken" or "token".
  return contains_ascii_word(gbk_reply, "ok") && !says_refused(gbk_to_utf8(gbk_reply));
}

}  // namespace plandesk
