// "复制计划" and "导出计划" on the plans tab, clicked as a user does, over a
// real store and the loopback feed server.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "lottery/lottery.h"
#include "shell/window_fixture.h"
#include "support/eventually.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;

class PlanExportWindow : public WindowTest {
 protected:
  void click(const char* name) {
    auto* button = find<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  std::string pending_prediction(int type) const {
    for (const auto& plan : plans(type))
      if (plan.jieguo == "等开") return plan.ych;
    ADD_FAILURE() << "no open plan of " << type;
    return {};
  }
  static QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QString path_in_dir(const char* name) const { return QString::fromStdString((dir.path() / name).string()); }
};

TEST_F(PlanExportWindow, CopyPutsTheOpenPlansOfTheSelectedLotteryOnTheClipboard) {
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));

  click("复制计划按钮");

  const std::string expected =
      "重庆时时彩 最新开奖：第20150301080期\n"
      "后一定位 081→083期 预测【" +
      pending_prediction(1001) +
      "】\n"
      "后一（个位）大小 081→083期 预测【" +
      pending_prediction(1002) +
      "】\n"
      "后二直选单式 081→083期 预测【" +
      pending_prediction(1003) +
      "】\n"
      "后三直选单式 081→083期 预测【" +
      pending_prediction(1004) + "】\n";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

TEST_F(PlanExportWindow, CopyWithoutOpenPlansSaysSoAndKeepsTheClipboard) {
  server.set_reply(L::hsssc, feed_reply(L::hsssc, 1503010, 10));  // unusable: no plans
  select_and_wait(L::hsssc);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));

  click("复制计划按钮");

  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("当前没有可复制的计划。")});
}

TEST_F(PlanExportWindow, ExportWritesAllLotteriesOrTheSelectedOne) {
  server.set_reply(L::jxssc, feed_reply(L::jxssc, 80));
  select_and_wait(L::jxssc);
  server.set_reply(L::pk10, feed_reply(L::pk10, 512345));
  select_and_wait(L::pk10);

  struct Case {
    const char* what;
    int filter;
    const char* file;
    QList<QByteArray> types_present;
    QList<QByteArray> types_absent;
    int plans;
  };
  const Case cases[] = {
      {"all lotteries", 0, "all.csv", {",2001,", ",2004,", ",4001,", ",4003,"}, {}, 7},
      {"the selected one", 1, "pk10.csv", {",4001,", ",4002,", ",4003,"}, {",2001,"}, 3},
  };
  for (const auto& c : cases) {
    messages.shown.clear();
    save_dialog.answer = SaveChoice{path_in_dir(c.file), c.filter};
    click("导出计划按钮");
    ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());
    EXPECT_EQ(save_dialog.offered, (QStringList{QStringLiteral("全部彩种的计划 (*.csv)"),
                                                QStringLiteral("北京PK10的计划 (*.csv)")}));
    const QByteArray csv = read_file(path_in_dir(c.file));
    EXPECT_TRUE(csv.startsWith(
        "\xEF\xBB\xBF计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间\r\n"))
        << c.what;
    EXPECT_EQ(csv.count("\r\n"), c.plans + 1) << c.what;
    for (const auto& type : c.types_present) EXPECT_TRUE(csv.contains(type)) << c.what << type.toStdString();
    for (const auto& type : c.types_absent) EXPECT_FALSE(csv.contains(type)) << c.what << type.toStdString();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("已导出 %1 个计划到\n%2").arg(c.plans).arg(path_in_dir(c.file))})
        << c.what;
  }
}

TEST_F(PlanExportWindow, APredictionWithCommasIsQuoted) {
  ASSERT_TRUE(store->open_plan({PlanType::x11x5_first, 24, 26, "01,02,\"03\"", std::nullopt}).ok);
  save_dialog.answer = SaveChoice{path_in_dir("quoted.csv"), 0};
  click("导出计划按钮");
  ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());
  EXPECT_TRUE(
      read_file(path_in_dir("quoted.csv")).contains("万位定位,5001,24,26,等开,,,\"01,02,\"\"03\"\"\","));
}

TEST_F(PlanExportWindow, AFailedWriteLeavesNoFileAndSaysWhy) {
  ASSERT_TRUE(store->open_plan({PlanType::cqssc_single, 1, 3, "1", std::nullopt}).ok);
  // A folder that cannot exist, whoever runs the test: its parent is a file.
  std::ofstream(dir.path() / "not-a-folder") << "x";
  const QString target = path_in_dir("not-a-folder") + "/plans.csv";
  save_dialog.answer = SaveChoice{target, 0};

  click("导出计划按钮");
  ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());

  EXPECT_FALSE(QFile::exists(target));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning);
  EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("导出失败，没有写入文件。\n") + target))
      << messages.shown[0].text.toStdString();
}

TEST_F(PlanExportWindow, ACancelledDialogWritesNothing) {
  save_dialog.answer.reset();
  click("导出计划按钮");
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace plandesk::testing
