// Every reader of a service reply, fed arbitrary bytes. Texts handed to the
// windows must be valid UTF-8 and the parts of the reply they claim to be;
// a decision must rest on the marker it names, and agree with a plain byte
// search wherever the reply is valid UTF-8 (where every ASCII byte is a
// character of its own).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "service/endpoints.h"
#include "text/gbk.h"

namespace {

using namespace plandesk;
using namespace plandesk::fuzz;

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "ok" with no Latin letter right before or after it, by plain byte search.
bool has_ok_word(std::string_view bytes) {
  for (std::size_t at = bytes.find("ok"); at != std::string_view::npos; at = bytes.find("ok", at + 1)) {
    const bool before = at > 0 && is_letter(bytes[at - 1]);
    const bool after = at + 2 < bytes.size() && is_letter(bytes[at + 2]);
    if (!before && !after) return true;
  }
  return false;
}

// The product's one refusal rule: a reply naming a failure refuses, whatever
// success marker it also holds. Searched in the reply converted to UTF-8.
bool says_refused(std::string_view utf8_text) {
  return contains(utf8_text, "不成功") || contains(utf8_text, "失败") || contains(utf8_text, "错误");
}

void check_login(std::string_view reply) {
  const LoginOutcome outcome = read_login_reply(reply);
  if (outcome == LoginOutcome::accepted)
    check(contains(reply, "willcome"), "an accepted login says willcome");
  if (outcome == LoginOutcome::rejected) check(contains(reply, "no user"), "a rejected login says no user");
  if (is_valid_utf8(reply)) {
    const LoginOutcome expected = contains(reply, "willcome")  ? LoginOutcome::accepted
                                  : contains(reply, "no user") ? LoginOutcome::rejected
                                                               : LoginOutcome::unreachable;
    check(outcome == expected, "a UTF-8 login reply is read by plain search");
  }
}

void check_registration(std::string_view reply) {
  const RegistrationResult result = read_registration_reply(reply);
  check(is_valid_utf8(result.reply_text), "the registration reply shown is valid UTF-8");
  check(result.reply_text == gbk_to_utf8(reply), "the whole registration reply is shown");
  check(result.succeeded == (!says_refused(result.reply_text) && contains(result.reply_text, "注册成功")),
        "registration succeeds on its marker and no refusal");
}

void check_password_change(std::string_view reply) {
  const std::string text = gbk_to_utf8(reply);
  check(read_password_change_reply(reply) == (!says_refused(text) && contains(text, "成功")),
        "a password change succeeds on its marker and no refusal");
}

void check_referrals(std::string_view reply) {
  const std::string text = gbk_to_utf8(reply);
  check(is_valid_utf8(read_promotion_text(reply)), "the promotion text is valid UTF-8");
  int last = 0;
  std::size_t rows_text = 0;
  for (const ReferralRow& row : read_referral_list(reply)) {
    check(row.number > last, "referral rows are numbered in reply order");
    last = row.number;
    for (const std::string* field : {&row.user_name, &row.registration_time, &row.date_time}) {
      check(is_valid_utf8(*field), "referral fields are valid UTF-8", *field);
      check(!contains(*field, "<br>") && !contains(*field, "■"), "fields hold no separator", *field);
      check(contains(text, *field), "fields are parts of the reply", *field);
    }
    const std::string segment = row.user_name + "■" + row.registration_time + "■" + row.date_time;
    check(contains(text, segment), "a row is a segment of the reply", segment);
    rows_text += segment.size();
  }
  check(rows_text <= text.size(), "the rows are no longer than the reply");
}

void check_bound_account(std::string_view reply) {
  const BoundAccount result = read_bound_account_reply(reply);
  check(result.bound == (reply.size() > 10), "an account is bound when the reply exceeds ten bytes");
  if (!result.bound) check(!result.account.has_value(), "no account without a binding");
  if (result.account) {
    const PayoutAccount& account = *result.account;
    check(is_valid_utf8(account.account) && is_valid_utf8(account.holder_name), "the account is valid UTF-8");
    check(account.account + "◆" + account.holder_name == gbk_to_utf8(reply),
          "account and holder are the reply's two parts");
  }
}

void check_bind(std::string_view reply) {
  const bool bound = read_bind_reply(reply);
  if (bound) check(contains(reply, "ok"), "a binding is confirmed by ok");
  if (is_valid_utf8(reply))
    check(bound == (has_ok_word(reply) && !says_refused(gbk_to_utf8(reply))),
          "a UTF-8 bind reply is read by plain search and no refusal");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  check_login(reply);
  check_registration(reply);
  check_password_change(reply);
  check_referrals(reply);
  check_bound_account(reply);
  check_bind(reply);
  return 0;
}
