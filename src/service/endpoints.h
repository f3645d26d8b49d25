#pragma once
// The catalogue of requests to the plan service. For each endpoint there is
// a URL builder, a pure reader of the GBK reply, and the call that joins them
// through http_request, cancelled with ctx.cancel; the draw history has no
// call here, as the draw feed (feed/poll_draws) makes it and reads the reply.
// Values passed in and returned are UTF-8.
//
// Replies are read only by case-sensitive marker searches and by splitting at
// "◆", "■" and "<br>". A marker never matches across a Chinese character:
// Chinese markers are searched in the reply converted to UTF-8, ASCII markers
// in the reply's bytes at character boundaries (text/ascii.h), which finds
// them in UTF-8 replies too. An empty reply, which is what every transport
// failure gives, fails every marker test. So does a reply whose status is
// not 2xx: an error page is no answer, whatever words it holds.
//
// Registration, password change and bind share one rule: a reply holding
// "不成功", "失败" or "错误" is a refusal whatever success marker it holds
// besides.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/service_context.h"

namespace plandesk {

// ---- login: "/chkuser.asp" ----------------------------------------------

enum class LoginOutcome {
  accepted,     // reply contains "willcome" (decides even beside "no user")
  rejected,     // reply contains "no user": unknown user or wrong password
  unreachable,  // anything else, the empty reply included
};

// Carries the user name and password as typed, not those of ctx; only
// ctx.base_url is used. No softid.
std::string login_url(const ServiceContext& ctx, std::string_view user_name, std::string_view password);
LoginOutcome read_login_reply(std::string_view gbk_reply);
LoginOutcome login(const ServiceContext& ctx, std::string_view user_name, std::string_view password);

// ---- registration: "/softregchuli1.asp" ---------------------------------

struct NewAccount {
  std::string user_name;
  std::string password;
  std::string qq;
  std::string promoter_code;  // may be empty; still sent as "tgid="
};

struct RegistrationResult {
  bool succeeded = false;  // reply contains "注册成功" and no refusal
  std::string reply_text;  // the whole reply, UTF-8: the service words its own reasons
  std::string error;       // why the request failed (http_failure_text); "" when it was answered
};

// Only ctx.base_url is used. No softid.
std::string registration_url(const ServiceContext& ctx, const NewAccount& account);
RegistrationResult read_registration_reply(std::string_view gbk_reply);
RegistrationResult register_account(const ServiceContext& ctx, const NewAccount& account);

// ---- password change: "/changechuli.asp" --------------------------------

// Quotes ctx.password as the old password. On success the caller replaces
// ctx.password with the new one.
std::string password_change_url(const ServiceContext& ctx, std::string_view new_password);
// Changed when the reply contains "成功" and no refusal.
bool read_password_change_reply(std::string_view gbk_reply);
bool change_password(const ServiceContext& ctx, std::string_view new_password);

// ---- draw history: "/getsj.asp" -----------------------------------------

// request_code is the lottery's code as the service knows it ("sd11x5" for
// the pick-five game); the draw feed reads the reply.
std::string draw_history_url(const ServiceContext& ctx, std::string_view request_code);

// ---- promotion text: "/gettgc.asp" --------------------------------------

// The promotion's three requests say why they failed, for the tab to tell:
// `error` is http_failure_text of the failed request, "" when `ok`.
struct PromotionTextResult {
  bool ok = false;
  std::string text;
  std::string error;
};

std::string promotion_text_url(const ServiceContext& ctx);
std::string read_promotion_text(std::string_view gbk_reply);  // the whole reply
PromotionTextResult fetch_promotion_text(const ServiceContext& ctx);

// ---- referral list: "/gettguser.asp" ------------------------------------

// One well-formed segment of the reply. Segments are numbered from 1 in reply
// order; a malformed segment is skipped but keeps its number, so the numbers
// of the rows that follow it do not move.
struct ReferralRow {
  int number = 0;
  std::string user_name;
  std::string registration_time;  // as the service sends it
  std::string date_time;          // as the service sends it
};

std::string referral_list_url(const ServiceContext& ctx);
// Segments split at "<br>", fields at "■"; only segments of exactly three
// fields give a row.
std::vector<ReferralRow> read_referral_list(std::string_view gbk_reply);

struct ReferralListResult {
  bool ok = false;
  std::vector<ReferralRow> rows;
  std::string error;
};

ReferralListResult fetch_referral_list(const ServiceContext& ctx);

// ---- bound payout account: "/getzhifubao.asp" ---------------------------

struct PayoutAccount {
  std::string account;
  std::string holder_name;
};

struct BoundAccount {
  bool bound = false;                    // reply longer than 10 GBK bytes
  std::optional<PayoutAccount> account;  // when a bound reply splits at "◆" into two parts
};

std::string bound_account_url(const ServiceContext& ctx);
BoundAccount read_bound_account_reply(std::string_view gbk_reply);

// Not `ok`: whether an account is bound is not known.
struct BoundAccountResult {
  bool ok = false;
  BoundAccount account;
  std::string error;
};

BoundAccountResult fetch_bound_account(const ServiceContext& ctx);

// ---- bind a payout account: "/bdzhifubao.asp" ---------------------------

std::string bind_account_url(const ServiceContext& ctx, std::string_view account,
                             std::string_view holder_name);
// Bound when "ok" (lower case) stands as a word of its own: no Latin letter
// right before or after it ("bind ok!" yes, "broken" no), and no refusal.
bool read_bind_reply(std::string_view gbk_reply);
bool bind_payout_account(const ServiceContext& ctx, std::string_view account, std::string_view holder_name);

}  // namespace plandesk
