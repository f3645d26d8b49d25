#include "service/endpoints.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/recording_server.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

using testing::RecordingServer;

ServiceContext context(std::string base_url) {
  ServiceContext ctx;
  ctx.user_name = "u1";
  ctx.password = "p1";
  ctx.soft_id = "1";
  ctx.base_url = std::move(base_url);
  return ctx;
}

TEST(EndpointUrls, PathsKeysAndOrder) {
  const ServiceContext ctx = context("http://127.0.0.1:8080");
  const std::pair<std::string, std::string> cases[] = {
      {login_url(ctx, "alice", "secret"), "http://127.0.0.1:8080/chkuser.asp?username=alice&password=secret"},
      {registration_url(ctx, {"bobby", "pass66", "123456", "77"}),
       "http://127.0.0.1:8080/softregchuli1.asp?username=bobby&password=pass66&QQ=123456&tgid=77"},
      {registration_url(ctx, {"bobby", "pass66", "123456", ""}),
       "http://127.0.0.1:8080/softregchuli1.asp?username=bobby&password=pass66&QQ=123456&tgid="},
      {password_change_url(ctx, "newpw1"),
       "http://127.0.0.1:8080/changechuli.asp?username=u1&oldpassword=p1&password=newpw1&softid=1"},
      {draw_history_url(ctx, "sd11x5"),
       "http://127.0.0.1:8080/getsj.asp?username=u1&password=p1&softid=1&ssc=sd11x5&topnum=50"},
      {promotion_text_url(ctx), "http://127.0.0.1:8080/gettgc.asp?username=u1&password=p1&softid=1"},
      {referral_list_url(ctx), "http://127.0.0.1:8080/gettguser.asp?username=u1&password=p1&softid=1"},
      {bound_account_url(ctx), "http://127.0.0.1:8080/getzhifubao.asp?username=u1&password=p1&softid=1"},
      {bind_account_url(ctx, "a@b.cn", "张三"),
       "http://127.0.0.1:8080/"
       "bdzhifubao.asp?username=u1&password=p1&softid=1&zhifubao=a%40b.cn&zhifubaoname=%D5%"
       "C5%C8%FD"},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(url, expected);
}

// The keys in the order they arrived, read from the raw request target.
std::vector<std::string> keys_in_order(const std::string& target) {
  std::vector<std::string> keys;
  const auto query = target.find('?');
  if (query == std::string::npos) return keys;
  std::size_t begin = query + 1;
  for (;;) {
    const auto amp = target.find('&', begin);
    const auto pair = target.substr(begin, amp == std::string::npos ? std::string::npos : amp - begin);
    keys.push_back(pair.substr(0, pair.find('=')));
    if (amp == std::string::npos) break;
    begin = amp + 1;
  }
  return keys;
}

// Awkward values must reach the service as the very values typed: one value
// each, decoded there from GBK back to the same text.
TEST(EndpointRequests, ValuesArriveIntactOverHttp) {
  RecordingServer server;
  ServiceContext ctx = context(server.base_url());
  ctx.user_name = "张三 a&b=c#d %+";
  ctx.password = "pw&softid=2#%41+";

  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* path;
    std::function<void()> call;
    Pairs expected;
  };
  const Pairs account = {{"username", ctx.user_name}, {"password", ctx.password}, {"softid", "1"}};
  auto with = [&account](Pairs extra) {
    Pairs all = account;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  const Case cases[] = {
      {"/chkuser.asp",
       [&] { login(ctx, "李四&x=y", "a b+c"); },
       {{"username", "李四&x=y"}, {"password", "a b+c"}}},
      {"/softregchuli1.asp",
       [&] {
         register_account(ctx, {"王五#1", "p=q&r", "12345678", ""});
       },
       {{"username", "王五#1"}, {"password", "p=q&r"}, {"QQ", "12345678"}, {"tgid", ""}}},
      {"/changechuli.asp",
       [&] { change_password(ctx, "新密码&1"); },
       {{"username", ctx.user_name},
        {"oldpassword", ctx.password},
        {"password", "新密码&1"},
        {"softid", "1"}}},
      {"/gettgc.asp", [&] { fetch_promotion_text(ctx); }, account},
      {"/gettguser.asp", [&] { fetch_referral_list(ctx); }, account},
      {"/getzhifubao.asp", [&] { fetch_bound_account(ctx); }, account},
      {"/bdzhifubao.asp", [&] { bind_payout_account(ctx, "a@b.com&c=d", "赵六 %20"); },
       with({{"zhifubao", "a@b.com&c=d"}, {"zhifubaoname", "赵六 %20"}})},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto before = server.requests().size();
    c.call();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& seen = requests.back();
    EXPECT_EQ(seen.path, c.path);
    std::vector<std::string> expected_keys;
    for (const auto& [key, value] : c.expected) {
      expected_keys.push_back(key);
      ASSERT_EQ(seen.params.count(key), 1u) << key;
      EXPECT_EQ(gbk_to_utf8(seen.params.find(key)->second), value) << key;
    }
    EXPECT_EQ(keys_in_order(seen.target), expected_keys);
    EXPECT_EQ(seen.params.size(), c.expected.size());
  }
}

TEST(EndpointRequests, RepliesAreReadOverHttp) {
  RecordingServer server;
  const ServiceContext ctx = context(server.base_url());
  server.reply("/chkuser.asp", "willcome");
  server.reply("/softregchuli1.asp", utf8_to_gbk("注册成功，请登录"));
  server.reply("/changechuli.asp", utf8_to_gbk("修改成功"));
  server.reply("/gettgc.asp", utf8_to_gbk("推广文字 A&B"));
  server.reply("/gettguser.asp", utf8_to_gbk("甲■2015-03-01■2099-01-01 00:00:00<br>"));
  server.reply("/getzhifubao.asp", utf8_to_gbk("pay@example.com◆钱七"));
  server.reply("/bdzhifubao.asp", "ok");

  EXPECT_EQ(login(ctx, "abc", "def"), LoginOutcome::accepted);
  const auto registration = register_account(ctx, {"abcde", "123456", "123456", ""});
  EXPECT_TRUE(registration.succeeded);
  EXPECT_EQ(registration.reply_text, "注册成功，请登录");
  EXPECT_TRUE(change_password(ctx, "654321"));
  EXPECT_EQ(fetch_promotion_text(ctx).text, "推广文字 A&B");
  const auto rows = fetch_referral_list(ctx).rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].user_name, "甲");
  const auto bound = fetch_bound_account(ctx).account;
  EXPECT_TRUE(bound.bound);
  ASSERT_TRUE(bound.account.has_value());
  EXPECT_EQ(bound.account->account, "pay@example.com");
  EXPECT_EQ(bound.account->holder_name, "钱七");
  EXPECT_TRUE(bind_payout_account(ctx, "x", "y"));
}

// A refusal that quotes "成功" inside "不成功" is no change, as the service
// words it.
TEST(EndpointRequests, RefusedPasswordChangeOverHttp) {
  RecordingServer server;
  const ServiceContext ctx = context(server.base_url());
  server.reply("/changechuli.asp", utf8_to_gbk("原密码错误，修改不成功"));
  EXPECT_FALSE(change_password(ctx, "654321"));
  server.reply("/changechuli.asp", utf8_to_gbk("密码修改成功"));
  EXPECT_TRUE(change_password(ctx, "654321"));
}

// "ok" counts only as a word of its own: not inside a longer run of Latin
// letters, and still case-sensitive.
TEST(EndpointRequests, BindReplySaysOkAsAWordOverHttp) {
  RecordingServer server;
  const ServiceContext ctx = context(server.base_url());
  struct Case {
    std::string reply;  // UTF-8, sent as GBK
    bool bound;
  } cases[] = {
      {"ok", true},       {"bind ok!", true}, {"绑定ok", true},    {"ok，绑定成功", true},
      {"ok1", true},      {"(ok)", true},     {"broken", false},   {"okay", false},
      {"token ok", true}, {"tokens", false},  {"Bok ok_", true},   {"OK", false},
      {"bookok", false},  {"", false},        {"绑定失败", false}, {"look", false},
  };
  for (const auto& c : cases) {
    server.reply("/bdzhifubao.asp", utf8_to_gbk(c.reply));
    EXPECT_EQ(bind_payout_account(ctx, "x", "y"), c.bound) << c.reply;
  }
}

// A UTF-8 reply whose header names its charset in capitals reaches the
// readers unconverted; its ASCII markers are found all the same, even right
// after a Chinese run whose bytes pair up wrongly when read as GBK.
TEST(EndpointRequests, AsciiMarkersAreFoundInUtf8RepliesOverHttp) {
  std::string utf8_body;
  std::mutex mutex;
  testing::HttplibServer server([&](httplib::Server& routes) {
    routes.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.set_content(utf8_body, "text/html; charset=UTF-8");
    });
  });
  const ServiceContext ctx = context(server.url());
  struct Case {
    std::string body;  // UTF-8 on the wire
    LoginOutcome login;
    bool bound;
  } cases[] = {
      {"欢迎您willcome", LoginOutcome::accepted, false},  {"欢迎willcome", LoginOutcome::accepted, false},
      {"对不起您no user", LoginOutcome::rejected, false}, {"您ok", LoginOutcome::unreachable, true},
      {"您broken", LoginOutcome::unreachable, false},
  };
  for (const auto& c : cases) {
    {
      std::lock_guard lock(mutex);
      utf8_body = c.body;
    }
    EXPECT_EQ(login(ctx, "abc", "def"), c.login) << c.body;
    EXPECT_EQ(bind_payout_account(ctx, "x", "y"), c.bound) << c.body;
  }
}

// An error page is no answer, whatever words it holds: a reply whose status
// is not 2xx fails the call even where its body is that call's success.
TEST(EndpointRequests, AnErrorStatusIsNoAnswerWhateverItsPageSays) {
  RecordingServer server;
  const ServiceContext ctx = context(server.base_url());
  struct Endpoint {
    const char* path;
    const char* success_body;  // UTF-8, sent as GBK
    std::function<bool()> succeeds;
  };
  const Endpoint endpoints[] = {
      {"/chkuser.asp", "willcome", [&] { return login(ctx, "abc", "def") == LoginOutcome::accepted; }},
      {"/softregchuli1.asp", "注册成功",
       [&] {
         return register_account(ctx, {"abcde", "123456", "123456", ""}).succeeded;
       }},
      {"/changechuli.asp", "修改成功", [&] { return change_password(ctx, "654321"); }},
      {"/gettgc.asp", "推广文字",
       [&] {
         const auto text = fetch_promotion_text(ctx);
         return text.ok && text.text == "推广文字";
       }},
      {"/gettguser.asp", "甲■2015-03-01■2099-01-01 00:00:00<br>",
       [&] {
         const auto list = fetch_referral_list(ctx);
         return list.ok && list.rows.size() == 1;
       }},
      {"/getzhifubao.asp", "pay@example.com◆钱七",
       [&] {
         const auto answer = fetch_bound_account(ctx);
         return answer.ok && answer.account.bound;
       }},
      {"/bdzhifubao.asp", "ok", [&] { return bind_payout_account(ctx, "x", "y"); }},
  };
  for (const int status : {200, 203, 301, 404, 500, 503}) {
    for (const auto& endpoint : endpoints) {
      server.reply(endpoint.path, utf8_to_gbk(endpoint.success_body), status);
      EXPECT_EQ(endpoint.succeeds(), status / 100 == 2) << endpoint.path << " answered " << status;
    }
  }
}

// The calls that tell why they failed name an error status with its number.
TEST(EndpointRequests, FailedCallsSayWhy) {
  RecordingServer server;
  const ServiceContext ctx = context(server.base_url());
  for (const char* path : {"/softregchuli1.asp", "/gettgc.asp", "/gettguser.asp", "/getzhifubao.asp"})
    server.reply(path, "<html>Service Unavailable</html>", 503);
  const std::string why = "服务器返回错误（HTTP 503）";
  EXPECT_EQ(register_account(ctx, {"abcde", "123456", "123456", ""}).error, why);
  EXPECT_EQ(fetch_promotion_text(ctx).error, why);
  EXPECT_EQ(fetch_referral_list(ctx).error, why);
  EXPECT_EQ(fetch_bound_account(ctx).error, why);
  server.reply("/gettgc.asp", "", 200);
  EXPECT_EQ(fetch_promotion_text(ctx).error, "");
}

// No service behind the base URL: every call takes its failure branch.
TEST(EndpointRequests, UnreachableServiceFailsEveryCall) {
  std::string base_url;
  {
    RecordingServer gone;
    base_url = gone.base_url();
  }
  const ServiceContext ctx = context(base_url);
  EXPECT_EQ(login(ctx, "abc", "def"), LoginOutcome::unreachable);
  const auto registration = register_account(ctx, {"abcde", "123456", "123456", "1"});
  EXPECT_FALSE(registration.succeeded);
  EXPECT_EQ(registration.reply_text, "");
  EXPECT_EQ(registration.error, "连接被拒绝");
  EXPECT_FALSE(change_password(ctx, "654321"));
  const auto text = fetch_promotion_text(ctx);
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.text, "");
  EXPECT_EQ(text.error, "连接被拒绝");
  const auto list = fetch_referral_list(ctx);
  EXPECT_FALSE(list.ok);
  EXPECT_TRUE(list.rows.empty());
  const auto bound = fetch_bound_account(ctx);
  EXPECT_FALSE(bound.ok);
  EXPECT_FALSE(bound.account.bound);
  EXPECT_FALSE(bind_payout_account(ctx, "x", "y"));
}

TEST(EndpointReplies, Login) {
  const std::pair<const char*, LoginOutcome> cases[] = {
      {"willcome", LoginOutcome::accepted},
      {"<p>willcome, alice</p>", LoginOutcome::accepted},
      {"no user willcome", LoginOutcome::accepted},  // the first marker decides
      {"willcome no user", LoginOutcome::accepted},
      {"no user", LoginOutcome::rejected},
      {"error: no user", LoginOutcome::rejected},
      {"", LoginOutcome::unreachable},
      {"Willcome", LoginOutcome::unreachable},  // markers are case-sensitive
      {"No User", LoginOutcome::unreachable},
      {"<html>500 Internal Server Error</html>", LoginOutcome::unreachable},
  };
  for (const auto& [reply, outcome] : cases) EXPECT_EQ(read_login_reply(reply), outcome) << reply;
}

// The three readers that tell success from refusal, over one table: each
// has its own success marker, and all share the rule that a reply saying
// "不成功", "失败" or "错误" is refused, whatever marker it holds besides.
TEST(EndpointReplies, RefusalWinsOverSuccessInEveryReader) {
  // The GBK bytes B0B3 C9B9 A6A1 are three other characters, yet hold the
  // bytes of "成功" (B3C9 B9A6) across their boundaries; likewise 816F 6B
  // holds "ok". Neither is a marker.
  const std::string false_success("\xB0\xB3\xC9\xB9\xA6\xA1");
  const std::string false_ok("\x81\x6Fk");
  // B0CA A7B0 DCA1 hold the bytes of "失败" (CAA7 B0DC) across their
  // boundaries: no refusal, so the "ok" before them stands.
  const std::string false_refusal_ok = "ok " + std::string("\xB0\xCA\xA7\xB0\xDC\xA1");
  struct Case {
    std::string reply;  // GBK bytes
    bool registered;
    bool password_changed;
    bool bound;
  } cases[] = {
      // Plain successes, each reader's own marker.
      {utf8_to_gbk("注册成功"), true, true, false},
      {utf8_to_gbk("恭喜！注册成功，请返回登录"), true, true, false},
      {utf8_to_gbk("密码修改成功！"), false, true, false},
      {"ok", false, false, true},
      {"bind ok!", false, false, true},
      {utf8_to_gbk("ok，绑定成功"), false, true, true},
      // Refusals that quote a success marker.
      {utf8_to_gbk("注册失败：该用户名已注册成功"), false, false, false},
      {utf8_to_gbk("注册成功？错误：验证码不对"), false, false, false},
      {utf8_to_gbk("注册不成功"), false, false, false},
      {utf8_to_gbk("原密码错误，修改不成功"), false, false, false},
      {utf8_to_gbk("修改成功，保存失败"), false, false, false},
      {utf8_to_gbk("绑定失败 ok"), false, false, false},
      {utf8_to_gbk("错误: not ok"), false, false, false},
      {utf8_to_gbk("ok 不成功"), false, false, false},
      // Neither marker, or none at all.
      {utf8_to_gbk("该用户名已存在，请换一个"), false, false, false},
      {utf8_to_gbk("修改失败"), false, false, false},
      {"", false, false, false},
      {"OK", false, false, false},
      {"broken", false, false, false},
      // Byte sequences that only look like markers across character bounds.
      {false_success, false, false, false},
      {false_ok, false, false, false},
      {false_refusal_ok, false, false, true},
  };
  for (const auto& c : cases) {
    const std::string shown = gbk_to_utf8(c.reply);
    const auto registration = read_registration_reply(c.reply);
    EXPECT_EQ(registration.succeeded, c.registered) << "registration: " << shown;
    EXPECT_EQ(registration.reply_text, shown) << "the whole reply is kept";
    EXPECT_EQ(read_password_change_reply(c.reply), c.password_changed) << "password change: " << shown;
    EXPECT_EQ(read_bind_reply(c.reply), c.bound) << "bind: " << shown;
  }
}

TEST(EndpointReplies, PromotionTextIsTheWholeReply) {
  EXPECT_EQ(read_promotion_text(utf8_to_gbk("推广链接：http://x/?a=1&b=2\r\n第二行")),
            "推广链接：http://x/?a=1&b=2\r\n第二行");
  EXPECT_EQ(read_promotion_text(""), "");
}

TEST(EndpointReplies, BoundAccountCountsGbkBytes) {
  struct Case {
    std::string reply;  // UTF-8, sent as GBK
    bool bound;
    std::optional<std::pair<std::string, std::string>> account;
  } cases[] = {
      {"", false, std::nullopt},
      {"1234567890", false, std::nullopt},  // 10 bytes
      {"12345678901", true, std::nullopt},  // 11 bytes, no "◆"
      {"五个中文字", false, std::nullopt},  // 10 GBK bytes, 15 in UTF-8
      {"a◆中", false, std::nullopt},        // short, though it splits
      {"a@b.com◆张三", true, {{"a@b.com", "张三"}}},
      {"1234567890◆", true, {{"1234567890", ""}}},
      {"a@b.com◆张三◆x", true, std::nullopt},  // three parts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const auto result = read_bound_account_reply(utf8_to_gbk(c.reply));
    EXPECT_EQ(result.bound, c.bound);
    ASSERT_EQ(result.account.has_value(), c.account.has_value());
    if (c.account) {
      EXPECT_EQ(result.account->account, c.account->first);
      EXPECT_EQ(result.account->holder_name, c.account->second);
    }
  }
}

TEST(EndpointReplies, ReferralRowsKeepTheirSegmentNumbers) {
  struct Row {
    int number;
    std::string user_name, registration_time, date_time;
  };
  struct Case {
    std::string reply;  // UTF-8, sent as GBK
    std::vector<Row> rows;
  } cases[] = {
      {"", {}},
      {"a■t1■d1<br>b■t2■d2<br>", {{1, "a", "t1", "d1"}, {2, "b", "t2", "d2"}}},
      {"a■t1■d1", {{1, "a", "t1", "d1"}}},
      {"bad<br>甲■2015-03-01 10:00:00■2015-04-01 10:00:00<br>x■y<br>b■t■d■extra<br>乙■■",
       {{2, "甲", "2015-03-01 10:00:00", "2015-04-01 10:00:00"}, {5, "乙", "", ""}}},
      {"<br><br>c■t■d", {{3, "c", "t", "d"}}},
      {"a■b■c<BR>d■e■f", {}},  // "<BR>" is no separator: one segment of five fields
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const auto rows = read_referral_list(utf8_to_gbk(c.reply));
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].number, c.rows[i].number);
      EXPECT_EQ(rows[i].user_name, c.rows[i].user_name);
      EXPECT_EQ(rows[i].registration_time, c.rows[i].registration_time);
      EXPECT_EQ(rows[i].date_time, c.rows[i].date_time);
    }
  }
}

}  // namespace
}  // namespace plandesk
