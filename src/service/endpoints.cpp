/*
 * Makes each endpoint's request and hands the reply body to the matching pure reader. Every call
 * goes through fetch, which carries ctx's limits and cancel token into http_request, wipes the URL
 * and cuts the body at its first zero byte. A failed transport leaves an empty body, which login,
 * registration, password change and bind read as failure. The three promotion fetches return the
 * error text instead.
 */
#include "service/endpoints.h"

#include <algorithm>

#include "service/http_failure_text.h"
#include "service/http_request.h"
#include "service/query.h"
#include "text/secret.h"

namespace plandesk {
namespace {

// One request as the plain text fetch makes it, keeping why it failed.
struct Fetched {
  // When false, body is empty and error holds http_failure_text of the failed request.
  bool ok = false;
  std::string body;  // GBK, up to its first zero byte
  std::string error;
};

// The URL is wiped once sent: it holds the password.
Fetched fetch(const ServiceContext& ctx, std::string url) {
  HttpRequest request;
  request.limits = ctx.limits;
  request.cancel = ctx.cancel;
  HttpReply result = http_request(url, request);
  // Wiped before either return, so the password-bearing text is cleared on failure as well as on
  // success.
  wipe(url);
  if (!result.ok) return {false, {}, http_failure_text(result)};
  // find gives npos when there is no zero byte, and min with size then keeps the whole body;
  // "ab\0c" (size 4) finds 2 and keeps "ab".
  result.body.resize(std::min(result.body.size(), result.body.find('\0')));
  return {true, std::move(result.body), {}};
}

// Every request but login and registration names the account from ctx.
ServiceUrl account_request(const ServiceContext& ctx, std::string_view path) {
  ServiceUrl url(ctx.base_url, path);
  // These three come first, and callers append their own parameters after them.
  url.param("username", ctx.user_name).param("password", ctx.password).param("softid", ctx.soft_id);
  return url;
}

}  // namespace

std::string login_url(const ServiceContext& ctx, std::string_view user_name, std::string_view password) {
  return ServiceUrl(ctx.base_url, "/chkuser.asp")
      .param("username", user_name)
      .param("password", password)
      .text();
}

LoginOutcome login(const ServiceContext& ctx, std::string_view user_name, std::string_view password) {
  // An unanswered request gives an empty body, which reads as unreachable and never as rejected.
  return read_login_reply(fetch(ctx, login_url(ctx, user_name, password)).body);
}

std::string registration_url(const ServiceContext& ctx, const NewAccount& account) {
  return ServiceUrl(ctx.base_url, "/softregchuli1.asp")
      .param("username", account.user_name)
      .param("password", account.password)
      .param("QQ", account.qq)
      .param("tgid", account.promoter_code)
      .text();
}

RegistrationResult register_account(const ServiceContext& ctx, const NewAccount& account) {
  const Fetched reply = fetch(ctx, registration_url(ctx, account));
  RegistrationResult result = read_registration_reply(reply.body);
  // Empty when the service answered; on a failed request succeeded stays false and this says why.
  result.error = reply.error;
  return result;
}

std::string password_change_url(const ServiceContext& ctx, std::string_view new_password) {
  // ctx.password goes out as the old password, so ctx must keep it until this request succeeds.
  return ServiceUrl(ctx.base_url, "/changechuli.asp")
      .param("username", ctx.user_name)
      .param("oldpassword", ctx.password)
      .param("password", new_password)
      .param("softid", ctx.soft_id)
      .text();
}

bool change_password(const ServiceContext& ctx, std::string_view new_password) {
  return read_password_change_reply(fetch(ctx, password_change_url(ctx, new_password)).body);
}

std::string draw_history_url(const ServiceContext& ctx, std::string_view request_code) {
  // topnum is fixed at 50 for every lottery code.
  return account_request(ctx, "/getsj.asp").param("ssc", request_code).param("topnum", "50").text();
}

std::string promotion_text_url(const ServiceContext& ctx) {
  return account_request(ctx, "/gettgc.asp").text();
}

PromotionTextResult fetch_promotion_text(const ServiceContext& ctx) {
  Fetched reply = fetch(ctx, promotion_text_url(ctx));
  // A failed request leaves text empty and moves the failure reason out.
  if (!reply.ok) return {false, {}, std::move(reply.error)};
  return {true, read_promotion_text(reply.body), {}};
}

std::string referral_list_url(const ServiceContext& ctx) {
  return account_request(ctx, "/gettguser.asp").text();
}

ReferralListResult fetch_referral_list(const ServiceContext& ctx) {
  Fetched reply = fetch(ctx, referral_list_url(ctx));
  if (!reply.ok) return {false, {}, std::move(reply.error)};
  return {true, read_referral_list(reply.body), {}};
}

std::string bound_account_url(const ServiceContext& ctx) {
  return account_request(ctx, "/getzhifubao.asp").text();
}

BoundAccountResult fetch_bound_account(const ServiceContext& ctx) {
  Fetched reply = fetch(ctx, bound_account_url(ctx));
  if (!reply.ok) return {false, {}, std::move(reply.error)};
  // When not ok, account keeps its defaults (bound false), which callers must not take as unbound.
  return {true, read_bound_account_reply(reply.body), {}};
}

std::string bind_account_url(const ServiceContext& ctx, std::string_view account,
                             std::string_view holder_name) {
  return account_request(ctx, "/bdzhifubao.asp")
      .param("zhifubao", account)
      .param("zhifubaoname", holder_name)
      .text();
}

bool bind_payout_account(const ServiceContext& ctx, std::string_view account, std::string_view holder_name) {
  // An unanswered request yields an empty body without "ok", so it returns false just as a refusal
  // does.
  return read_bind_reply(fetch(ctx, bind_account_url(ctx, account, holder_name)).body);
}

}  // namespace plandesk
