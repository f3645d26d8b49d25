// The real save dialog: the choice of what to save sits in it, the
// suggested file name follows that choice until the user types a name of
// their own and takes the extension of the file type chosen, and the answer
// carries both choices.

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

// Request option 1 is preselected, so the name box first offers the 重庆时时彩 name, and the answer
// reports the option chosen when the dialog is accepted.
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
         // Once the user has typed a name, switching what to save afterwards leaves "mine.csv" in
         // place while the option in the answer still becomes 0.
         name.clear();
         QTest::keyClicks(&name, QStringLiteral("mine.csv"));
         options.setCurrentIndex(0);
       },
       QStringLiteral("mine.csv"), 0},
  };
  // A real temporary folder is used so that the answer's path can be compared with folder + "/" +
  // name; both sides are converted to native separators so that slash and backslash compare equal.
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
    // The outer optional stays empty until the callback runs; an empty inner one means the dialog
    // was cancelled.
    std::optional<std::optional<SaveChoice>> answer;
    dialogs.ask(&parent, request, [&](std::optional<SaveChoice> choice) { answer = choice; });
    auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("save_dialog"));
    ASSERT_NE(dialog, nullptr) << c.what;
    // The combo box carries the request's label as its object name, without the trailing
    // full-width colon.
    auto* options = dialog->findChild<QComboBox*>(QStringLiteral("导出范围"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(options, nullptr) << c.what;
    ASSERT_NE(name, nullptr) << c.what;
    ASSERT_EVENTUALLY_TRUE(options->isVisible());
    EXPECT_EQ(options->count(), 2) << c.what;
    EXPECT_EQ(options->currentText(), QStringLiteral("当前彩种（重庆时时彩）")) << c.what;

    c.act(*options, *name);
    EXPECT_EQ(name->text(), c.file_name) << c.what;
    // Return in the name box accepts the dialog, the same as the save button.
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EVENTUALLY_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value()) << c.what;
    EXPECT_EQ(QDir::toNativeSeparators((*answer)->path), QDir::toNativeSeparators(folder + "/" + c.file_name))
        << c.what;
    EXPECT_EQ((*answer)->option, c.option) << c.what;
  }
}

TEST(QtSaveDialog, TheFileTypeChosenGivesTheNameItsExtension) {
  // The file type box as a user works it: focused, an arrow key.
  const auto choose_type = [](QFileDialog& dialog, int index) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    while (types->currentIndex() != index)
      QTest::keyClick(types, types->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
  };
  struct Case {
    const char* what;
    // The type preselected through the request's last field; it gives the offered name its
    // extension before any action is taken.
    int first_filter;
    std::function<void(QFileDialog&, QComboBox&, QLineEdit&)> act;
    QString file_name;  // in the name box once acted
    QString saved;      // the name of the answer
    int filter;
  };
  // The names in this request carry no extension: the offered name takes the extension of the
  // chosen type, so "计划_全部_2026-12-13" becomes ".csv" with type 0 and ".xlsx" with type 1.
  const Case cases[] = {
      {"the first type", 0, [](QFileDialog&, QComboBox&, QLineEdit&) {},
       QStringLiteral("计划_全部_2026-12-13.csv"), QStringLiteral("计划_全部_2026-12-13.csv"), 0},
      {"the type asked for first", 1, [](QFileDialog&, QComboBox&, QLineEdit&) {},
       QStringLiteral("计划_全部_2026-12-13.xlsx"), QStringLiteral("计划_全部_2026-12-13.xlsx"), 1},
      {"another type chosen", 0, [&](QFileDialog& dialog, QComboBox&, QLineEdit&) { choose_type(dialog, 1); },
       QStringLiteral("计划_全部_2026-12-13.xlsx"), QStringLiteral("计划_全部_2026-12-13.xlsx"), 1},
      {"the type, then what to save", 0,
       [&](QFileDialog& dialog, QComboBox& options, QLineEdit&) {
         // The type is chosen first and what to save second; the new suggested name still takes
         // the ".xlsx" extension of the type already chosen.
         choose_type(dialog, 1);
         options.setCurrentIndex(1);
       },
       QStringLiteral("计划_重庆时时彩_2026-12-13.xlsx"), QStringLiteral("计划_重庆时时彩_2026-12-13.xlsx"),
       1},
      {"own name with an extension of a type", 1,
       [&](QFileDialog& dialog, QComboBox&, QLineEdit& name) {
         // A typed name that ends in one type's extension has it swapped when another type is
         // chosen: "mine.xlsx" becomes "mine.csv".
         name.clear();
         QTest::keyClicks(&name, QStringLiteral("mine.xlsx"));
         choose_type(dialog, 0);
       },
       QStringLiteral("mine.csv"), QStringLiteral("mine.csv"), 0},
      {"own name without an extension", 0,
       [&](QFileDialog& dialog, QComboBox&, QLineEdit& name) {
         // A typed name without an extension stays as typed in the box, but the answer gets the
         // chosen type's extension, so "mine" is saved as "mine.xlsx".
         name.clear();
         QTest::keyClicks(&name, QStringLiteral("mine"));
         choose_type(dialog, 1);
       },
       QStringLiteral("mine"), QStringLiteral("mine.xlsx"), 1},
  };
  testing::TempDir dir;
  const QString folder = QString::fromStdU16String(dir.path().u16string());
  for (const auto& c : cases) {
    // The request is built per case because the preselected type (first_filter) differs; what to
    // save starts at option 0.
    SaveRequest request{
        QStringLiteral("导出计划"),
        folder,
        {QStringLiteral("CSV 表格文件 (*.csv)"), QStringLiteral("Excel 工作簿 (*.xlsx)")},
        QStringLiteral("导出范围："),
        {{QStringLiteral("全部彩种"), QStringLiteral("计划_全部_2026-12-13")},
         {QStringLiteral("当前彩种（重庆时时彩）"), QStringLiteral("计划_重庆时时彩_2026-12-13")}},
        0,
        c.first_filter};
    QWidget parent;
    parent.show();
    std::optional<std::optional<SaveChoice>> answer;
    // The QtSaveDialog is a temporary here, yet the dialog it opens is still found under the
    // parent and still answers through the callback afterwards.
    QtSaveDialog().ask(&parent, request, [&](std::optional<SaveChoice> choice) { answer = choice; });
    auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("save_dialog"));
    ASSERT_NE(dialog, nullptr) << c.what;
    auto* options = dialog->findChild<QComboBox*>(QStringLiteral("导出范围"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(options, nullptr) << c.what;
    ASSERT_NE(name, nullptr) << c.what;
    ASSERT_EVENTUALLY_TRUE(options->isVisible());

    c.act(*dialog, *options, *name);
    EXPECT_EQ(name->text(), c.file_name) << c.what;
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EVENTUALLY_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value()) << c.what;
    EXPECT_EQ(QDir::toNativeSeparators((*answer)->path), QDir::toNativeSeparators(folder + "/" + c.saved))
        << c.what;
    EXPECT_EQ((*answer)->filter, c.filter) << c.what;
  }
}

// Cancelling still calls the callback once, with no choice inside it.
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
  // reject() closes the dialog the way its Cancel button would.
  dialog->reject();
  ASSERT_EVENTUALLY_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
}

}  // namespace
}  // namespace plandesk
