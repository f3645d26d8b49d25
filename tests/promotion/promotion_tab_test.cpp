// The promotion tab of the main window, filled by the worker from a service
// on 127.0.0.1, and its bind button.

#include "promotion/promotion_tab.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTreeWidget>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "promotion/promotion_controller.h"
#include "support/design_names.h"
#include "support/eventually.h"
#include "support/http_test_server.h"
#include "support/recording_message_box.h"
#include "support/top_level.h"
#include "support/typing.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

namespace names = testing::design_names::promotion;

using namespace std::chrono_literals;

using testing::control;

// Canned GBK replies per path; a page can be held back until the test opens
// its gate.
class PromotionService {
 public:
  // Each request is counted in arrived_ before it waits at its gate, so arrived() also sees held
  // requests, while requests_ only gets those the gate has let through.
  PromotionService()
      : server_([this](httplib::Server& s) {
          // The ".*" route answers every path; a path with no reply set gets an empty body,
          // because replies_[req.path] makes an empty entry, and the tests rely on this for an
          // empty reply.
          s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            arrived_.insert(req.path);
            // The wait releases mutex_ while blocked, so the test thread can still call open_gate,
            // reply or arrived; the predicate is checked again on each wake-up, so a request stays
            // held until its own path leaves held_.
            opened_.wait(lock, [this, &req] { return !held_.contains(req.path); });
            requests_.push_back(req);
            res.set_content(replies_[req.path], "text/plain; charset=gbk");
          });
        }) {}
  // Opening every gate before the members go lets a handler still blocked in the wait return
  // before server_, the first member destroyed, is torn down.
  ~PromotionService() {
    {
      std::lock_guard lock(mutex_);
      held_.clear();
    }
    opened_.notify_all();
  }

  std::string base_url() const { return server_.url(); }
  // Tests write replies in UTF-8, and they are stored as GBK bytes to match the header the handler
  // sends. A held request looks its reply up only after the gate opens, so it gets the reply set
  // last.
  void reply(const std::string& path, const std::string& utf8) {
    std::lock_guard lock(mutex_);
    replies_[path] = utf8_to_gbk(utf8);
  }
  // Only the check in the handler reads held_, so closing a gate holds requests that have not yet
  // passed it; one already answered is unaffected.
  void close_gate(const std::string& path = "/getzhifubao.asp") {
    std::lock_guard lock(mutex_);
    held_.insert(path);
  }
  // The lock is dropped before notify_all; every waiter wakes, and those on paths that are still
  // held go back to waiting.
  void open_gate(const std::string& path = "/getzhifubao.asp") {
    {
      std::lock_guard lock(mutex_);
      held_.erase(path);
    }
    opened_.notify_all();
  }
  // Requests to `path` that have reached the service, held or answered.
  std::size_t arrived(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // arrived_ is a multiset, so two requests to the same path count as 2.
    return arrived_.count(path);
  }
  // UTF-8 value of `key` in the last request to `path`.
  std::string received(const std::string& path, const std::string& key) const {
    std::lock_guard lock(mutex_);
    // The search runs from the newest request, so the last request to `path` decides. "<absent>"
    // (key missing) and "<no request>" (path never answered) keep the two cases apart in failure
    // output.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
      if (it->path == path) return it->has_param(key) ? gbk_to_utf8(it->get_param_value(key)) : "<absent>";
    return "<no request>";
  }

 private:
  // mutable so the const accessors arrived() and received() can lock it.
  mutable std::mutex mutex_;
  std::condition_variable opened_;
  std::set<std::string> held_;
  std::multiset<std::string> arrived_;
  std::map<std::string, std::string> replies_;
  std::vector<httplib::Request> requests_;
  testing::HttplibServer server_;  // last: stops before what its handler uses
};

// Members are destroyed in reverse order: controller, tab, messages and context go first, and
// service (with its server) goes last, after everything that could still be sending to it.
class PromotionTabTest : public ::testing::Test {
 protected:
  PromotionTabTest() {
    context.base_url = service.base_url();
    context.user_name = "demo";
    context.password = "demo123";
    // A fixed size gives the referral list a definite viewport width, which ReferralColumns checks
    // the column widths against.
    tab.resize(784, 410);
    tab.show();
    // The question before a bind is answered "确定" unless a test says not.
    messages.accept_questions = true;
  }

  void start() {
    // The clock lambda returns the fixture's `now`, so a referral's mark depends only on that
    // fixed time. The spy is made before start() so it cannot miss the signal.
    controller = std::make_unique<PromotionController>(tab, context, messages, [this] { return now; });
    QSignalSpy filled(controller.get(), &PromotionController::filled);
    controller->start();
    ASSERT_TRUE(filled.wait());
  }
  QStringList row(int i) const {
    QStringList cells;
    auto* item = referrals()->topLevelItem(i);
    for (int c = 0; c < 5; ++c) cells << (item ? item->text(c) : "<none>");
    return cells;
  }
  QTreeWidget* referrals() const { return control<QTreeWidget>(&tab, names::referral_list); }
  QPushButton* bind_button() const { return control<QPushButton>(&tab, names::bind_button); }
  QLineEdit* account_box() const { return control<QLineEdit>(&tab, names::payout_account_box); }
  QLineEdit* holder_box() const { return control<QLineEdit>(&tab, names::holder_name_box); }

  void click_bind() {
    // Clearing first means messages.texts() afterwards holds only what this click produced.
    messages.shown.clear();
    QTest::mouseClick(bind_button(), Qt::LeftButton);
  }

  PromotionService service;
  ServiceContext context;
  testing::RecordingMessageBox messages;
  QDateTime now{QDate(2024, 3, 5), QTime(12, 0, 0)};
  PromotionTab tab;
  std::unique_ptr<PromotionController> controller;  // before the tab goes
};

// The two-field segment "broken■row" is dropped, but carol keeps number 4 because rows are
// numbered by segment position. The mark compares expiry with now: alice expires a day later (√),
// bob at the same second (no mark), carol one second later (√), whether dashes or slashes are
// used.
TEST_F(PromotionTabTest, WorkerFillsTextReferralsAndUnboundState) {
  service.reply("/gettgc.asp", "推广链接：http://example.invalid/reg?tg=10001");
  service.reply("/gettguser.asp",
                "alice■2024-01-01 10:00:00■2024-03-06 12:00:00<br>"
                "bob■2024/1/2 9:00:00■2024-03-05 12:00:00<br>"
                "broken■row<br>"
                "carol■2024-01-03■2024/3/5 12:00:01<br>");
  service.reply("/getzhifubao.asp", "none");
  start();

  EXPECT_EQ(control<QPlainTextEdit>(&tab, names::promotion_text)->toPlainText(),
            "推广链接：http://example.invalid/reg?tg=10001");
  ASSERT_EQ(referrals()->topLevelItemCount(), 3);
  EXPECT_EQ(row(0), (QStringList{"1", "alice", "2024-01-01 10:00:00", "2024-03-06 12:00:00", "√"}));
  EXPECT_EQ(row(1),
            (QStringList{"2", "bob", "2024/1/2 9:00:00", "2024-03-05 12:00:00", ""}));  // this very second
  EXPECT_EQ(row(2), (QStringList{"4", "carol", "2024-01-03", "2024/3/5 12:00:01", "√"}));
  EXPECT_TRUE(bind_button()->isEnabled());
  EXPECT_EQ(bind_button()->text(), "绑定");
  EXPECT_TRUE(account_box()->isEnabled());
  EXPECT_FALSE(control<QLabel>(&tab, names::load_problem)->isVisible());
  // Every one of the three requests carries the account from the context and softid "1".
  for (const char* path : {"/gettgc.asp", "/gettguser.asp", "/getzhifubao.asp"}) {
    EXPECT_EQ(service.received(path, "username"), "demo") << path;
    EXPECT_EQ(service.received(path, "password"), "demo123") << path;
    EXPECT_EQ(service.received(path, "softid"), "1") << path;
  }
}

// The list's columns fill its width: no empty column after the mark
// column, with few rows or with a scroll bar, and none narrower than
// designed. One tab per case: a controller is started once in a tab's life.
class ReferralColumns : public PromotionTabTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReferralColumns, FillTheListWithoutAnEmptyOne) {
  const int rows = GetParam();
  // The minimum widths sum to 50+150+220+220+50 = 690; the sum of the actual widths must equal the
  // viewport width, so any extra width goes to the columns.
  const int design[] = {50, 150, 220, 220, 50};
  std::string reply;
  for (int i = 0; i < rows; ++i) reply += "user" + std::to_string(i) + "■2024-01-01■2024-03-06 12:00:00<br>";
  service.reply("/gettguser.asp", reply);
  start();
  QTreeWidget* list = referrals();
  ASSERT_EQ(list->topLevelItemCount(), rows);
  // Lets pending layout and resize events run before widths are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(list->columnCount(), 5);
  EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("到期时间"));
  int total = 0;
  for (int column = 0; column < 5; ++column) {
    EXPECT_GE(list->columnWidth(column), design[column]) << column;
    total += list->columnWidth(column);
  }
  EXPECT_EQ(total, list->viewport()->width());
  // The last section must end exactly at the viewport's right edge, so no blank strip follows the
  // mark column.
  EXPECT_EQ(list->header()->sectionViewportPosition(4) + list->columnWidth(4), list->viewport()->width());
}

// No rows, and a scroll bar's worth.
INSTANTIATE_TEST_SUITE_P(Rows, ReferralColumns, ::testing::Values(0, 40));

// Each request that fails is told on the tab, with why; what the other
// requests brought is shown, and a failed answer about the bound account
// changes nothing.
TEST_F(PromotionTabTest, FailedRequestsAreToldWithWhy) {
  const std::string error_page = "<html>" + std::string(200, ' ') + "Service Unavailable</html>";
  // With 100 ms between bytes, 1000 bytes would take about 100 s, well past the 1 s total timeout
  // set for this case below.
  testing::RawReply dribbled = testing::raw_reply(std::string(1000, ' '));
  dribbled.byte_interval = 100ms;
  struct Case {
    const char* what;
    const char* failing_path;  // "" for every path
    testing::RawReply reply;
    QString line;
  };
  // When every request fails the same way, the line names all three parts joined by "、" before the
  // one reason. The 20 MB case is 20 << 20 = 20971520 bytes.
  const Case cases[] = {
      {"an error page about the bound account", "/getzhifubao.asp",
       testing::raw_reply(error_page, "", "HTTP/1.1 503 Service Unavailable"),
       "支付宝绑定状态无法载入：服务器返回错误（HTTP 503）"},
      {"an error page for the text", "/gettgc.asp",
       testing::raw_reply("推广文字", "", "HTTP/1.1 500 Internal Server Error"),
       "推广语无法载入：服务器返回错误（HTTP 500）"},
      {"every request refused alike", "",
       testing::raw_reply(error_page, "", "HTTP/1.1 503 Service Unavailable"),
       "推广语、推广成绩单、支付宝绑定状态无法载入：服务器返回错误（HTTP 503）"},
      {"a 20 MB text", "/gettgc.asp", testing::raw_reply(std::string(std::size_t{20} << 20, 'x')),
       "推广语无法载入：服务器的回复过大"},
      {"a list that never ends", "/gettguser.asp", dribbled, "推广成绩单无法载入：服务器没有按时回复完"},
      {"garbage",
       "/getzhifubao.asp",
       {std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)},
       "支付宝绑定状态无法载入：服务器的回复无效"},
  };
  // The replies for paths that are not failing in a case; "none" is ASCII and so already the same
  // in GBK.
  const std::map<std::string, std::string> answers = {
      {"/gettgc.asp", utf8_to_gbk("推广文字")},
      {"/gettguser.asp", utf8_to_gbk("alice■2024-01-01 10:00:00■2024-03-06 12:00:00<br>")},
      {"/getzhifubao.asp", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::RawHttpServer server([&](const std::string& request) {
      // The raw request begins "GET /path?query", so the text from index 4 up to '?' is the path;
      // for example "GET /gettgc.asp?username=..." gives "/gettgc.asp". Every request has a query,
      // and answers.at throws for any path not listed.
      const std::string path = request.substr(4, request.find('?') - 4);
      if (c.failing_path == std::string() || path == c.failing_path) return c.reply;
      return testing::raw_reply(answers.at(path));
    });
    context.base_url = server.url();
    // Short only where the reply never ends, so a slow machine reads the others whole.
    context.limits.total_timeout = c.reply.byte_interval.count() > 0 ? 1s : HttpLimits{}.total_timeout;
    // Each case gets a new tab and controller, so no text or rows from the previous case remain.
    // Both are destroyed at the end of the iteration, before the server declared above them.
    PromotionTab fresh;
    fresh.show();
    PromotionController promotion(fresh, context, messages, [this] { return now; });
    QSignalSpy filled(&promotion, &PromotionController::filled);
    promotion.start();
    ASSERT_TRUE(filled.wait());
    auto* line = control<QLabel>(&fresh, names::load_problem);
    EXPECT_EQ(line->text(), c.line);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->property("role").toString(), "problem");
    const auto failed = [&](const std::string& path) {
      return c.failing_path == std::string() || c.failing_path == path;
    };
    EXPECT_EQ(control<QPlainTextEdit>(&fresh, names::promotion_text)->toPlainText(),
              failed("/gettgc.asp") ? "" : "推广文字");
    EXPECT_EQ(control<QTreeWidget>(&fresh, names::referral_list)->topLevelItemCount(),
              failed("/gettguser.asp") ? 0 : 1);
    auto* button = control<QPushButton>(&fresh, names::bind_button);
    EXPECT_EQ(button->text(), "绑定");
    EXPECT_TRUE(button->isEnabled());
    // Load failures go only to the problem line, never to a message box.
    EXPECT_TRUE(messages.shown.empty());
  }
}

TEST_F(PromotionTabTest, EmptyRepliesLeaveAnEmptyUnboundTab) {
  control<QPlainTextEdit>(&tab, names::promotion_text)->setPlainText("stale");
  start();
  EXPECT_EQ(control<QPlainTextEdit>(&tab, names::promotion_text)->toPlainText(), "");
  EXPECT_EQ(referrals()->topLevelItemCount(), 0);
  EXPECT_TRUE(bind_button()->isEnabled());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PromotionTabTest, BoundAccountReplyLocksTheTab) {
  // Bound means a reply over 10 GBK bytes. The fields are filled only when "◆" splits it into
  // account and holder, so 11 digits lock the tab but leave both boxes empty.
  struct Case {
    const char* reply;
    bool bound;
    QString account;
    QString holder;
  } cases[] = {
      {"pay@example.com◆张三", true, "pay@example.com", "张三"},
      {"12345678901", true, "", ""},  // 11 bytes without "◆"
      {"1234567890", false, "", ""},  // 10 bytes: nothing bound
  };
  for (const auto& c : cases) {
    PromotionTab fresh;
    // The service serves whatever reply is current, so each case's request reads the reply just
    // set.
    service.reply("/getzhifubao.asp", c.reply);
    PromotionController promotion(fresh, context, messages, [this] { return now; });
    QSignalSpy filled(&promotion, &PromotionController::filled);
    promotion.start();
    ASSERT_TRUE(filled.wait()) << c.reply;
    auto* button = control<QPushButton>(&fresh, names::bind_button);
    EXPECT_EQ(button->isEnabled(), !c.bound) << c.reply;
    EXPECT_EQ(button->text(), c.bound ? "已绑定" : "绑定");
    EXPECT_EQ(control<QLineEdit>(&fresh, names::payout_account_box)->isEnabled(), !c.bound);
    EXPECT_EQ(control<QLineEdit>(&fresh, names::payout_account_box)->text(), c.account);
    EXPECT_EQ(control<QLineEdit>(&fresh, names::holder_name_box)->text(), c.holder);
  }
}

TEST_F(PromotionTabTest, BindSucceedsOnceWithTheCurrentCredentials) {
  service.reply("/getzhifubao.asp", "none");
  service.reply("/bdzhifubao.asp", "ok");
  start();
  testing::type_text(account_box(), "pay@example.com");
  testing::type_text(holder_box(), "张三");
  // The bind must use the password current at the click, not the one at start(), as the received
  // password check confirms.
  context.password = "changed1";  // a password change after start-up
  click_bind();
  // The button is disabled as soon as the bind is sent, before any reply. After success it stays
  // disabled, with its text back to "绑定".
  EXPECT_FALSE(bind_button()->isEnabled());
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"绑定成功！快快推广吧！"});
  EXPECT_FALSE(bind_button()->isEnabled());
  EXPECT_EQ(bind_button()->text(), "绑定");
  EXPECT_FALSE(account_box()->isEnabled());
  EXPECT_FALSE(holder_box()->isEnabled());
  EXPECT_EQ(service.received("/bdzhifubao.asp", "zhifubao"), "pay@example.com");
  EXPECT_EQ(service.received("/bdzhifubao.asp", "zhifubaoname"), "张三");
  EXPECT_EQ(service.received("/bdzhifubao.asp", "password"), "changed1");
  EXPECT_TRUE(controller->bound());
}

TEST_F(PromotionTabTest, FailedBindLetsTheUserTryAgain) {
  service.reply("/getzhifubao.asp", "none");
  start();
  testing::type_text(account_box(), "pay@example.com");
  // Each of these counts as a failure: empty, "OK" in capitals, and replies where a refusal word
  // outweighs "ok". After each one the tab stays editable, so the next loop can click again.
  for (const char* reply : {"", "OK", "绑定失败：已绑定", "绑定失败 ok", "错误: not ok"}) {
    service.reply("/bdzhifubao.asp", reply);
    click_bind();
    ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"绑定失败！"});
    EXPECT_TRUE(bind_button()->isEnabled()) << reply;
    EXPECT_EQ(account_box()->text(), "pay@example.com");
    EXPECT_TRUE(account_box()->isEnabled());
  }
}

// A bind cannot be undone: it is asked first, and "取消" sends nothing.
TEST_F(PromotionTabTest, BindIsSentOnlyOnceTheUserConfirms) {
  service.reply("/getzhifubao.asp", "none");
  service.reply("/bdzhifubao.asp", "ok");
  start();
  testing::type_text(account_box(), "pay@example.com");
  testing::type_text(holder_box(), "张三");

  messages.accept_questions = false;
  click_bind();
  EXPECT_EQ(messages.questions,
            QStringList{"将绑定支付宝账号“pay@example.com”（姓名：张三），绑定后不能更改。确定绑定吗？"});
  // Waiting for the global pool and then handling queued events makes sure a request the click
  // might have started would already be counted, so the zero below means nothing was sent.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(service.arrived("/bdzhifubao.asp"), 0u);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(bind_button()->isEnabled());
  EXPECT_TRUE(account_box()->isEnabled());
  EXPECT_EQ(account_box()->text(), "pay@example.com");
  EXPECT_FALSE(controller->bound());

  messages.accept_questions = true;
  click_bind();
  EXPECT_EQ(messages.questions.size(), 2);
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"绑定成功！快快推广吧！"});
  EXPECT_EQ(service.arrived("/bdzhifubao.asp"), 1u);
  EXPECT_TRUE(controller->bound());
}

TEST_F(PromotionTabTest, BindRefusesCharactersGbkCannotHold) {
  service.reply("/bdzhifubao.asp", "ok");
  start();
  testing::type_text(account_box(), "pay@example.com");
  testing::type_text(holder_box(), "张😀");
  click_bind();
  EXPECT_EQ(messages.texts(), QStringList{"对不起，输入中含有无法使用的字符，请换用其他字符！"});
  EXPECT_TRUE(messages.questions.empty()) << "refused before anything is asked";
  EXPECT_EQ(service.received("/bdzhifubao.asp", "zhifubao"), "<no request>");
  EXPECT_TRUE(bind_button()->isEnabled());
}

TEST_F(PromotionTabTest, ALateUnboundAnswerDoesNotUndoABind) {
  service.reply("/getzhifubao.asp", "none");
  service.reply("/bdzhifubao.asp", "ok");
  // Holding the bound-account reply keeps `filled` from firing until after the bind has succeeded;
  // the late "none" must then leave the tab locked.
  service.close_gate();  // the worker's third answer waits
  controller = std::make_unique<PromotionController>(tab, context, messages, [this] { return now; });
  QSignalSpy filled(controller.get(), &PromotionController::filled);
  controller->start();
  testing::type_text(account_box(), "pay@example.com");
  testing::type_text(holder_box(), "张三");
  click_bind();
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"绑定成功！快快推广吧！"});
  service.open_gate();
  ASSERT_TRUE(filled.wait());
  EXPECT_FALSE(bind_button()->isEnabled());
  EXPECT_FALSE(account_box()->isEnabled());
}

TEST_F(PromotionTabTest, ABindOnItsWayIsSentOnce) {
  service.reply("/getzhifubao.asp", "none");
  service.reply("/bdzhifubao.asp", "ok");
  // With both gates closed, the bind stays in flight at the service while the worker's "nothing
  // bound" answer is released first.
  service.close_gate("/getzhifubao.asp");
  service.close_gate("/bdzhifubao.asp");
  controller = std::make_unique<PromotionController>(tab, context, messages, [this] { return now; });
  QSignalSpy filled(controller.get(), &PromotionController::filled);
  controller->start();
  testing::type_text(account_box(), "pay@example.com");
  testing::type_text(holder_box(), "张三");
  click_bind();
  ASSERT_EVENTUALLY_EQ(service.arrived("/bdzhifubao.asp"), 1u);
  service.open_gate("/getzhifubao.asp");
  ASSERT_TRUE(filled.wait());  // "nothing bound yet" comes while the bind is on its way
  EXPECT_FALSE(bind_button()->isEnabled());
  // A mouse click on the disabled button and a direct bind_clicked both come while the first bind
  // is in flight; the count of 1 below shows neither sends a second request.
  QTest::mouseClick(bind_button(), Qt::LeftButton);
  emit tab.bind_clicked();  // as a key press on the button would ask
  service.open_gate("/bdzhifubao.asp");
  QThreadPool::globalInstance()->waitForDone();
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"绑定成功！快快推广吧！"});
  EXPECT_EQ(service.arrived("/bdzhifubao.asp"), 1u);
}

// The worker reports an account already bound while the bind is held. The empty bind reply that
// follows is a failure, and it must not undo the lock or the account the worker filled in.
TEST_F(PromotionTabTest, AFailedBindDoesNotUnlockATabTheWorkerFoundBound) {
  service.reply("/getzhifubao.asp", "pay@example.com◆张三");
  service.reply("/bdzhifubao.asp", "");
  service.close_gate("/getzhifubao.asp");
  service.close_gate("/bdzhifubao.asp");
  controller = std::make_unique<PromotionController>(tab, context, messages, [this] { return now; });
  QSignalSpy filled(controller.get(), &PromotionController::filled);
  controller->start();
  click_bind();
  ASSERT_EVENTUALLY_EQ(service.arrived("/bdzhifubao.asp"), 1u);
  service.open_gate("/getzhifubao.asp");
  ASSERT_TRUE(filled.wait());
  service.open_gate("/bdzhifubao.asp");
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"绑定失败！"});
  EXPECT_EQ(bind_button()->text(), "已绑定");
  EXPECT_FALSE(bind_button()->isEnabled()) << "the service has an account bound";
  EXPECT_FALSE(account_box()->isEnabled());
  EXPECT_EQ(account_box()->text(), "pay@example.com");
}

}  // namespace
}  // namespace plandesk
