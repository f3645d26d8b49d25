// The real save dialog: the choice of what to save sits in it, the
// suggested file name follows that choice until the user types a name of
// their own, and the answer carries both.

#include "ui/save_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <optional>

#include "support/eventually.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

TEST(QtSaveDialog, TheChoiceOfWhatToSaveNamesTheFileAndComesBack) {
  struct Case {
    const char* what;
    std::function<void(QComboBox&, QLineEdit&)> act;
    QString file_name;  // in the name box once acted
    int option;
  };
  const Case cases[] = {
      {"kept as offered", [](QComboBox&, QLineEdit&) {}, QStringLiteral("计划_重庆时时彩_2026-12-13.csv"), 1},
      {"other choice", [](QComboBox& options, QLineEdit&) { options.setCurrentIndex(0); },
       QStringLiteral("计划_全部_2026-12-13.csv"), 0},
      {"own name kept",
       [](QComboBox& options, QLineEdit& name) {
         name.clear();
         QTest::keyClicks(&name, QStringLiteral("mine.csv"));
         options.setCurrentIndex(0);
       },
       QStringLiteral("mine.csv"), 0},
  };
  testing::TempDir dir;
  const QString folder = QString::fromStdU16String(dir.path().u16string());
  SaveRequest request{
      QStringLiteral("导出计划"),
      folder,
      {QStringLiteral("CSV 表格文件 (*.csv)")},
      QStringLiteral("导出范围："),
      {{QStringLiteral("全部彩种"), QStringLiteral("计划_全部_2026-12-13.csv")},
       {QStringLiteral("当前彩种（重庆时时彩）"), QStringLiteral("计划_重庆时时彩_2026-12-13.csv")}},
      1};
  QtSaveDialog dialogs;
  for (const auto& c : cases) {
    QWidget parent;
    parent.show();
    std::optional<std::optional<SaveChoice>> answer;
    dialogs.ask(&parent, request, [&](std::optional<SaveChoice> choice) { answer = choice; });
    auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("save_dialog"));
    ASSERT_NE(dialog, nullptr) << c.what;
    auto* options = dialog->findChild<QComboBox*>(QStringLiteral("导出范围"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(options, nullptr) << c.what;
    ASSERT_NE(name, nullptr) << c.what;
    ASSERT_EVENTUALLY_TRUE(options->isVisible());
    EXPECT_EQ(options->count(), 2) << c.what;
    EXPECT_EQ(options->currentText(), QStringLiteral("当前彩种（重庆时时彩）")) << c.what;

    c.act(*options, *name);
    EXPECT_EQ(name->text(), c.file_name) << c.what;
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EVENTUALLY_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value()) << c.what;
    EXPECT_EQ(QDir::toNativeSeparators((*answer)->path), QDir::toNativeSeparators(folder + "/" + c.file_name))
        << c.what;
    EXPECT_EQ((*answer)->option, c.option) << c.what;
  }
}

TEST(QtSaveDialog, ACancelAnswersNothingChosen) {
  QWidget parent;
  parent.show();
  std::optional<std::optional<SaveChoice>> answer;
  QtSaveDialog dialogs;
  dialogs.ask(&parent,
              SaveRequest{QStringLiteral("导出计划"),
                          QDir::tempPath(),
                          {QStringLiteral("CSV 表格文件 (*.csv)")},
                          QStringLiteral("导出范围："),
                          {{QStringLiteral("全部彩种"), QStringLiteral("计划.csv")}},
                          0},
              [&](std::optional<SaveChoice> choice) { answer = choice; });
  auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("save_dialog"));
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  ASSERT_EVENTUALLY_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
}

}  // namespace
}  // namespace plandesk
