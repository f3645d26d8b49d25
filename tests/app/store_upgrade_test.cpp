// A plan store of an older version is upgraded after the login off the
// window's thread: a notice says so while the program stays live, and
// closing it meanwhile, or a termination signal, ends the program with the
// store as it was; the next start finishes the upgrade.

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "app/start_up_fixture.h"
#include "app/store_upgrade_notice.h"
#include "plans/plan_store.h"
#include "sqlite/sqlite_db.h"

namespace plandesk {
namespace {

using testing::control;

class StoreUpgradeRun : public testing::StartUpTest {
 protected:
  std::filesystem::path store_file() const { return data_file("mcmcsjk.mdb"); }

  std::string one_value(const char* sql) const {
    sqlite::Database db;
    if (db.open(store_file(), SQLITE_OPEN_READONLY) != SQLITE_OK) return "<cannot open>";
    sqlite::Statement statement;
    if (statement.prepare(db, sql) != SQLITE_OK || statement.step() != SQLITE_ROW) return db.error_message();
    return std::string(statement.column_text(0));
  }
  // What the rows hold, in a few figures.
  std::string rows() const {
    return one_value(
        "SELECT count(*) || ' ' || sum(id) || ' ' || sum(qihao1 * 7 + type) || ' ' || sum(jieguo = '中') "
        "FROM jihua");
  }
  bool upgraded() const {
    return one_value("SELECT count(*) FROM sqlite_master WHERE name IN ('jihua_ledger', 'jihua_counts')") ==
           "2";
  }

  // A store as an older version left it: many settled plans, the time
  // index, and neither the ledger index nor the counts table.
  void make_older_store(int plans) {
    ASSERT_TRUE(prepare_data_folder(data_dir()).ok);
    ASSERT_TRUE(open_store(data_dir()).store);
    sqlite::Database db;
    ASSERT_EQ(db.open(store_file(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    const std::string sql =
        "DROP TRIGGER jihua_counts_insert; DROP TRIGGER jihua_counts_update; DROP TRIGGER "
        "jihua_counts_delete; "
        "DROP TABLE jihua_counts; DROP TABLE jihua_counts_check; DROP INDEX jihua_ledger; "
        "CREATE INDEX jihua_time ON jihua(type, yctime); "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(plans) +
        ") INSERT INTO jihua (qihao1, qihao2, zjqihao, kjh, ych, jieguo, type, yctime) "
        "SELECT i, i + 2, NULL, '12345', '0 1 2 3 4', CASE i % 3 WHEN 0 THEN '中' ELSE '挂' END, "
        "1001 + i % 4, printf('2020-01-01T00:00:00.%06dZ', i) FROM n";
    ASSERT_EQ(db.exec(sql.c_str()), SQLITE_OK) << db.error_message();
  }

  void click_login() {
    type_login(QStringLiteral("demo"), QStringLiteral("demo123"));
    QTest::mouseClick(control<QPushButton>(login(), "登陆按钮"), Qt::LeftButton);
  }
};

TEST_F(StoreUpgradeRun, ShowsANoticeStaysLiveAndStopsWhenClosed) {
  make_older_store(150000);
  const std::string before = rows();
  ASSERT_FALSE(upgraded());

  const std::pair<const char*, std::function<void()>> closings[] = {
      {"the notice's close box", [this] { start_up->upgrade_notice()->close(); }},
      {"its quit button",
       [this] {
         QTest::mouseClick(control<QPushButton>(start_up->upgrade_notice(), "升级提示_退出"), Qt::LeftButton);
       }},
      {"a termination signal", [this] { start_up->close_program(); }},
  };
  for (const auto& [name, close] : closings) {
    start();
    click_login();
    ASSERT_EVENTUALLY_TRUE(start_up->upgrade_notice() && start_up->upgrade_notice()->isVisible());
    EXPECT_TRUE(
        control<QLabel>(start_up->upgrade_notice(), "升级提示_说明")->text().contains("正在升级计划数据库"));
    EXPECT_EQ(main_window(), nullptr);
    // The window's thread goes on while the store is upgraded.
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    ASSERT_EVENTUALLY_TRUE(ticked);

    close();
    ASSERT_EQ(quit->count(), 1) << name;
    EXPECT_EQ(quit->at(0).at(0).toInt(), 0) << name;
    // Waits for the worker, stopped meanwhile; that a stop cuts the upgrade
    // short is the plan store's own test, and how soon is measured in bench/.
    start_up.reset();
    EXPECT_EQ(rows(), before) << name;
  }

  // Left alone, the upgrade ends and the main window comes, with every plan.
  start();
  QSignalSpy up(start_up.get(), &StartUp::started);
  click_login();
  ASSERT_EVENTUALLY_TRUE(start_up->upgrade_notice() != nullptr);
  ASSERT_TRUE(up.count() == 1 || up.wait(60'000));
  EXPECT_EQ(start_up->upgrade_notice(), nullptr);
  EXPECT_TRUE(main_window()->isVisible());
  EXPECT_TRUE(quit->isEmpty());
  EXPECT_TRUE(upgraded());
  wait_for_cycle();
  EXPECT_EQ(one_value("SELECT count(*) FROM jihua WHERE yctime LIKE '2020-%'"), "150000");
}

}  // namespace
}  // namespace plandesk
