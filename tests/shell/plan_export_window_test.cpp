// "复制计划" and "导出计划" on the plans tab, clicked as a user does, over a
// real store and the loopback feed server: the note on the status line, the
// CSV as a history, the workbook read back, the progress of an export and
// its cancel.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <semaphore>
#include <string>
#include <vector>

#include "lottery/lottery.h"
#include "shell/plan_export_actions.h"
#include "shell/plans_tab.h"
#include "shell/window_fixture.h"
#include "support/csv_rows.h"
#include "support/eventually.h"
#include "support/xlsx_reader.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;

// Fixture over WindowTest that adds the helpers these tests share: clicking a button by its object
// name, reading the open prediction of a plan type, reading a file from the temp dir and reaching
// the tab's export actions.
class PlanExportWindow : public WindowTest {
 protected:
  // Looks the button up by object name and sends it a left click; in a void helper ASSERT_NE
  // returns from the helper alone, so the test carries on but is marked failed.
  void click(const char* name) {
    auto* button = find<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Walks plans(type) and returns the prediction of the first plan still waiting ("等开"); with none
  // it records a non-fatal failure and returns an empty string, so any text built from it will not
  // match either.
  std::string pending_prediction(int type) const {
    for (const auto& plan : plans(type))
      if (plan.jieguo == "等开") return plan.ych;
    ADD_FAILURE() << "no open plan of " << type;
    return {};
  }
  // Gives "<missing>" when the file cannot be opened, so a comparison against expected bytes fails
  // showing that marker rather than an empty value.
  static QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // Joins the name onto the fixture's temp dir; "." gives the dir itself, which the listings in
  // later tests use.
  QString path_in_dir(const char* name) const { return QString::fromStdString((dir.path() / name).string()); }
  // The cancel test installs its piece hook through this object.
  PlanExportActions* actions() const { return window->plans_tab().findChild<PlanExportActions*>(); }
};

// The clipboard is primed with "before" so a copy that wrote nothing could not pass; the expected
// text is one header line with the newest issue, then one line per open plan, each built from the
// plan's stored prediction.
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
  // A successful copy shows no message box; the note goes to the status line instead.
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();

  // Said on the status line for a moment, then its own text is back.
  EXPECT_EQ(label_text("状态栏"), QStringLiteral("已复制"));
  // Polled, because the status text comes back after a delay rather than at once.
  ASSERT_EVENTUALLY_TRUE(label_text("状态栏").contains(QStringLiteral("最后更新")));
}

// Same priming as the copy test: the clipboard must still read "before" and one message must say
// there was nothing to copy.
TEST_F(PlanExportWindow, CopyWithoutOpenPlansSaysSoAndKeepsTheClipboard) {
  server.set_reply(L::hsssc, feed_reply(L::hsssc, 1503010, 10));  // unusable: no plans
  select_and_wait(L::hsssc);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));

  click("复制计划按钮");

  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("当前没有可复制的计划。")});
}

// Both lotteries are selected in turn so the store holds plans of each; option 0 exports every
// lottery (seven plans), option 1 the selected one, pk10 being the last selected (three plans).
TEST_F(PlanExportWindow, ExportWritesAllLotteriesOrTheSelectedOne) {
  server.set_reply(L::jxssc, feed_reply(L::jxssc, 80));
  select_and_wait(L::jxssc);
  server.set_reply(L::pk10, feed_reply(L::pk10, 512345));
  select_and_wait(L::pk10);

  // One export per case: the dialog option, the file written, type codes that must and must not
  // occur, and the plan count.
  struct Case {
    const char* what;
    int option;
    const char* file;
    QList<QByteArray> types_present;
    QList<QByteArray> types_absent;
    int plans;
  };
  const Case cases[] = {
      {"all lotteries", 0, "all.csv", {",2001,", ",2004,", ",4001,", ",4003,"}, {}, 7},
      {"the selected one", 1, "pk10.csv", {",4001,", ",4002,", ",4003,"}, {",2001,"}, 3},
  };
  // Messages are cleared each round so the success note checked below belongs to this export
  // alone.
  for (const auto& c : cases) {
    messages.shown.clear();
    // Filter 0 is CSV, the first entry of the dialog's filter list.
    save_dialog.answer = SaveChoice{path_in_dir(c.file), 0, c.option};
    click("导出计划按钮");
    // The export finishes after the click returns, so the test waits for its note before reading
    // the file.
    ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());
    const QByteArray csv = read_file(path_in_dir(c.file));
    // The file opens with the UTF-8 byte order mark, then the header row, each row ending in CRLF.
    EXPECT_TRUE(csv.startsWith(
        "\xEF\xBB\xBF彩种,计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间\r\n"))
        << c.what;
    // One CRLF per row: the header plus one line per plan, so for seven plans eight line ends.
    EXPECT_EQ(csv.count("\r\n"), c.plans + 1) << c.what;
    // Codes are matched with a comma on each side, which ties them to a whole field.
    for (const auto& type : c.types_present) EXPECT_TRUE(csv.contains(type)) << c.what << type.toStdString();
    for (const auto& type : c.types_absent) EXPECT_FALSE(csv.contains(type)) << c.what << type.toStdString();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("已导出 %1 个计划到\n%2").arg(c.plans).arg(path_in_dir(c.file))})
        << c.what;
  }
}

// What is exported is chosen in the dialog, and the suggested file name
// carries that choice and the day: the selected lottery by default, every
// lottery as the other choice (or the only one before any selection).
TEST_F(PlanExportWindow, TheDialogOffersWhatToExportWithAFileNameForEach) {
  // Per case: the lottery selected first (if any), the option labels and file names the dialog
  // must be given, and the option offered first.
  struct Case {
    const char* what;
    std::optional<LotteryCode> selected;
    QStringList texts;
    QStringList file_names;
    int first;
  };
  const Case cases[] = {
      {"nothing selected", std::nullopt, {"全部彩种"}, {"计划_全部_2026-03-01"}, 0},
      {"重庆时时彩 selected",
       L::cqssc,
       {"全部彩种", "当前彩种（重庆时时彩）"},
       {"计划_全部_2026-03-01", "计划_重庆时时彩_2026-03-01"},
       1},
  };
  // Cases run in order on one window and a selection persists, so the case with nothing selected
  // has to come first.
  for (const auto& c : cases) {
    if (c.selected) {
      server.set_reply(*c.selected, feed_reply(*c.selected, 80));
      select_and_wait(*c.selected);
    }
    // With no answer set the dialog counts as cancelled; the test checks only what it was asked.
    save_dialog.answer.reset();
    click("导出计划按钮");
    const SaveRequest& asked = save_dialog.asked;
    // CSV is listed before the workbook and offered first, until a workbook export is made.
    EXPECT_EQ(asked.filters,
              (QStringList{QStringLiteral("CSV 表格文件 (*.csv)"), QStringLiteral("Excel 工作簿 (*.xlsx)")}))
        << c.what;
    EXPECT_EQ(asked.filter, 0) << c.what;
    QStringList texts, file_names;
    for (const auto& option : asked.options) {
      texts << option.text;
      file_names << option.file_name;
    }
    EXPECT_EQ(texts, c.texts) << c.what;
    EXPECT_EQ(file_names, c.file_names) << c.what;
    // The selected lottery's option (index 1) is preselected when there is one; otherwise the
    // single "all" option at index 0.
    EXPECT_EQ(asked.option, c.first) << c.what;
  }
}

// Kept as a history, the file names each row's lottery and writes every
// issue of a row in one form, the one the feed serves.
TEST_F(PlanExportWindow, TheExportReadsAsAHistoryOfEveryLottery) {
  set_box("编辑框_ssc后一定位注数", "10");  // every digit: each plan hits at its first draw
  set_box("编辑框_ssc后二注数", "100");     // every pair: the same
  // For each lottery: select it at its newest issue, then serve one more draw and tick, so the
  // first plans are settled and new ones open; the LL literals keep newest + 1 in long long.
  for (const auto& [lottery, newest] : {std::pair{L::cqssc, 80LL}, std::pair{L::hsssc, 1503010LL}}) {
    server.set_reply(lottery, feed_reply(lottery, newest));
    select_and_wait(lottery);
    server.set_reply(lottery, feed_reply(lottery, newest + 1));
    tick_and_wait();
  }
  // Option left at its default, which the dialog test shows is the selected lottery when one is
  // selected.
  save_dialog.answer = SaveChoice{path_in_dir("history.csv"), 0};
  click("导出计划按钮");
  ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());

  const auto rows = csv_rows(read_file(path_in_dir("history.csv")).toStdString());
  ASSERT_FALSE(rows.empty());
  // Joins up to count fields with the separator; a shorter row joins what it has, e.g.
  // {"a","b","c"}, 2, ',' gives "a,b".
  const auto joined = [](const std::vector<std::string>& row, std::size_t count, char separator) {
    std::string text;
    for (std::size_t i = 0; i < std::min(count, row.size()); ++i)
      text += (i ? std::string(1, separator) : "") + row[i];
    return text;
  };
  EXPECT_EQ(joined(rows[0], 10, ','),
            "彩种,计划,类型代码,起始期号,结束期号,结果,中奖期号,开奖号码,预测号码,预测时间");
  int hits = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string>& row = rows[i];
    const std::string whole = joined(row, row.size(), '|');
    // Every data row has all ten columns, quoted fields included.
    ASSERT_EQ(row.size(), 10u) << whole;
    // The type code in column 2 decides the lottery, and column 0 must name that lottery.
    const auto type = PlanType::from_code(std::stoi(row[2]));
    ASSERT_TRUE(type) << whole;
    EXPECT_EQ(row[0], lottery_name(type->lottery()));
    // Issues are compared as strings: with equal lengths, string order matches number order, e.g.
    // "20150301081" <= "20150301082" <= "20150301083".
    const std::string &first = row[3], &last = row[4], &hit = row[6];
    EXPECT_EQ(first.size(), last.size()) << whole;
    // Seven or more characters rules out a short issue form in the export.
    EXPECT_TRUE(first.size() >= 7) << "a short form: " << whole;
    if (!hit.empty()) {
      ++hits;
      EXPECT_EQ(hit.size(), first.size()) << whole;
      EXPECT_TRUE(first <= hit && hit <= last) << whole;
    }
    // Predictions are written without trailing padding.
    EXPECT_FALSE(row[8].ends_with(' ')) << whole;
  }
  // Single-position and pair plans hit at their first draw with the counts set above, two
  // lotteries each, so at least four hits.
  EXPECT_GE(hits, 4) << "the single-position and pair plans of both lotteries hit";
  // The first data row is the cqssc single-position plan opened after draw 80 and hit at 81.
  EXPECT_EQ(joined(rows[1], 7, ','), "重庆时时彩,后一定位,1001,20150301081,20150301083,中,20150301081");
}

// 3000 plans are opened in one store transaction; the lambda stops at the first open that fails
// and returns its status.
TEST_F(PlanExportWindow, ALongExportShowsItsProgressAndACancelLeavesTheEarlierFile) {
  // Some thousands of plans: several pieces, the worker held after the first.
  ASSERT_TRUE(store
                  ->transaction([&] {
                    for (int i = 0; i < 3000; ++i)
                      if (const auto opened =
                              store->open_plan({PlanType::x11x5_first, i, i + 2, "01,02,03", std::nullopt});
                          !opened.ok)
                        return opened;
                    return StoreStatus{};
                  })
                  .ok);
  ASSERT_TRUE(store->ledger().status.ok);  // the counts the progress is measured against
  const QString target = path_in_dir("plans.csv");
  {
    // An earlier file at the target lets the test check that a cancel leaves it byte for byte.
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier export\r\n");
  }
  // Starts at zero, so the hook blocks the worker after its first piece until the test releases
  // it, for at most 20 seconds.
  std::binary_semaphore go_on{0};
  std::atomic<int> pieces{0};
  // Released on every way out of the test, an early ASSERT return included, so the worker is never
  // left waiting.
  struct Release {
    std::binary_semaphore& go_on;
    ~Release() { go_on.release(); }  // never leave the worker held
  } release{go_on};
  // pieces++ == 0 holds on the first call alone; later pieces pass without waiting.
  actions()->set_piece_written_hook([&] {
    if (pieces++ == 0) (void)go_on.try_acquire_for(std::chrono::seconds(20));
  });

  save_dialog.answer = SaveChoice{target, 0};
  click("导出计划按钮");
  auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("导出进度"));
  ASSERT_NE(progress, nullptr);
  // Once the first piece is written the dialog shows progress; its maximum is the 3000 plans, and
  // the held worker keeps the value below it.
  ASSERT_EVENTUALLY_TRUE(progress->isVisible() && progress->value() > 0);
  EXPECT_EQ(progress->maximum(), 3000);
  EXPECT_LT(progress->value(), 3000);
  // The export button stays disabled while an export runs, so no second one can start.
  EXPECT_FALSE(find<QPushButton>("导出计划按钮")->isEnabled());

  // The first push button found under the progress dialog is taken as its cancel.
  auto* cancel = progress->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  // The cancel is clicked before the worker is released, so on waking it sees the cancel and
  // writes no further piece.
  QTest::mouseClick(cancel, Qt::LeftButton);
  go_on.release();
  ASSERT_EVENTUALLY_TRUE(find<QPushButton>("导出计划按钮")->isEnabled());

  EXPECT_EQ(pieces.load(), 1) << "the worker stopped at the next row";
  EXPECT_EQ(read_file(target), "an earlier export\r\n");
  // The listing includes hidden files, so a leftover temporary file beside the target would show
  // up here.
  EXPECT_EQ(QDir(path_in_dir(".")).entryList({QStringLiteral("plans.csv*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("plans.csv")});
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
  EXPECT_EQ(label_text("状态栏"), QStringLiteral("导出已取消"));
}

// A prediction holding commas and quotes is wrapped in quotes with its inner quotes doubled; an
// open plan leaves the hit issue and draw number fields empty.
TEST_F(PlanExportWindow, APredictionWithCommasIsQuoted) {
  ASSERT_TRUE(store->open_plan({PlanType::x11x5_first, 24, 26, "01,02,\"03\"", std::nullopt}).ok);
  save_dialog.answer = SaveChoice{path_in_dir("quoted.csv"), 0};
  click("导出计划按钮");
  ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());
  EXPECT_TRUE(read_file(path_in_dir("quoted.csv"))
                  .contains("山东11选5,万位定位,5001,24,26,等开,,,\"01,02,\"\"03\"\"\","));
}

TEST_F(PlanExportWindow, AFailedWriteLeavesNoFileAndSaysWhy) {
  // The store holds one plan, so the export has something to write.
  ASSERT_TRUE(store->open_plan({PlanType::cqssc_single, 1, 3, "1", std::nullopt}).ok);
  // A folder that cannot exist, whoever runs the test: its parent is a file.
  std::ofstream(dir.path() / "not-a-folder") << "x";
  // Its parent is a regular file, so this folder cannot be made whatever the permissions.
  const QString target = path_in_dir("not-a-folder") + "/plans.csv";
  save_dialog.answer = SaveChoice{target, 0};

  click("导出计划按钮");
  ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());

  // Nothing is created at the target and exactly one warning names it in native separators.
  EXPECT_FALSE(QFile::exists(target));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning);
  EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("导出失败，没有写入文件。\n") +
                                                QDir::toNativeSeparators(target)))
      << messages.shown[0].text.toStdString();
}

// A workbook keeps issues and numbers as typed, where a spreadsheet reads
// the CSV's as numbers; the type chosen is offered first the next time.
TEST_F(PlanExportWindow, TheWorkbookTypeWritesAWorkbookThatReadsBack) {
  // Filter 1 is the workbook and option 1 the selected lottery, whose four open plans are
  // exported.
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  const QString target = path_in_dir("计划_重庆时时彩.xlsx");
  save_dialog.answer = SaveChoice{target, 1, 1};

  click("导出计划按钮");
  ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());
  EXPECT_EQ(messages.texts(),
            QStringList{QStringLiteral("已导出 4 个计划到\n%1").arg(QDir::toNativeSeparators(target))});

  std::string error;
  const auto sheet = read_xlsx_sheet(QFileInfo(target).filesystemFilePath(), error);
  ASSERT_TRUE(sheet) << error;
  EXPECT_EQ(sheet->cell_text("A1"), "彩种");
  EXPECT_EQ(sheet->cell_text("A2"), "重庆时时彩");
  // Issue and prediction cells are inline strings, so a spreadsheet keeps every digit of them
  // rather than reading numbers.
  EXPECT_EQ(sheet->cell_text("D2"), "20150301081");
  EXPECT_EQ(sheet->cell_type("D2"), "inlineStr");
  EXPECT_EQ(sheet->cell_text("I2"), pending_prediction(1001));
  EXPECT_EQ(sheet->cell_type("I2"), "inlineStr");
  EXPECT_EQ(sheet->cell_text("A5"), "重庆时时彩");
  // Row 1 is the header and rows 2 to 5 the four plans; row 6 is empty.
  EXPECT_EQ(sheet->cell("A6"), "");
  const auto workbook = read_zip_member(QFileInfo(target).filesystemFilePath(), "xl/workbook.xml", error);
  ASSERT_TRUE(workbook) << error;
  // The one sheet is named after the exported lottery.
  EXPECT_NE(workbook->find("<sheet name=\"重庆时时彩\""), std::string::npos) << *workbook;

  // The next dialog offers the workbook filter first, the type chosen last.
  save_dialog.answer.reset();
  click("导出计划按钮");
  EXPECT_EQ(save_dialog.asked.filter, 1);
}

// Whatever stands in the way, the message says why and what was there
// stays: a name taken by a folder, a folder that cannot be.
TEST_F(PlanExportWindow, AWorkbookThatCannotBeWrittenSaysWhyAndKeepsWhatWasThere) {
  // One plan to export; "taken.xlsx" is made a folder with a file in it, and "not-a-folder" a
  // regular file.
  ASSERT_TRUE(store->open_plan({PlanType::cqssc_single, 1, 3, "1", std::nullopt}).ok);
  ASSERT_TRUE(QDir(path_in_dir(".")).mkpath(QStringLiteral("taken.xlsx")));
  std::ofstream(dir.path() / "taken.xlsx" / "earlier.txt") << "earlier";
  std::ofstream(dir.path() / "not-a-folder") << "x";
  struct Case {
    const char* what;
    QString target;
  };
  const Case cases[] = {
      {"a name taken by a folder", path_in_dir("taken.xlsx")},
      {"a folder that is a file", path_in_dir("not-a-folder") + "/plans.xlsx"},
  };
  // The folder listing before and after each export must match, so the failure neither removes the
  // folder in the way nor leaves a partial or temporary file.
  for (const auto& c : cases) {
    const QStringList before =
        QDir(path_in_dir(".")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    messages.shown.clear();
    save_dialog.answer = SaveChoice{c.target, 1};
    click("导出计划按钮");
    ASSERT_EVENTUALLY_TRUE(!messages.shown.empty());

    ASSERT_EQ(messages.shown.size(), 1u) << c.what;
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning) << c.what;
    // The path is followed by a line end, after which the message gives the reason.
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("导出失败，没有写入文件。\n") +
                                                  QDir::toNativeSeparators(c.target) + "\n"))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(QDir(path_in_dir(".")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              before)
        << c.what;
  }
  EXPECT_EQ(read_file(path_in_dir("taken.xlsx/earlier.txt")), "earlier");
}

// A dialog without an answer counts as cancelled: no file, no message.
TEST_F(PlanExportWindow, ACancelledDialogWritesNothing) {
  save_dialog.answer.reset();
  click("导出计划按钮");
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace plandesk::testing
