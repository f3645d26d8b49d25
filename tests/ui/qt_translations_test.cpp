// Qt's own texts after the window program's translation loading: the
// program's message boxes and save dialog speak Chinese like the rest of
// it. A binary of its own, since the catalogue stays installed on the
// application for the rest of the process.

#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace plandesk {
namespace {

class QtTranslationsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(install_qt_translations(*qApp)) << "no catalogue in " << qPrintable(qt_translations_folder());
  }
  QWidget window;
};

TEST_F(QtTranslationsTest, MessageBoxesSayOkInChinese) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), "确定");
  QtMessageBox messages;
  messages.show(&window, MessageIcon::information, "密码修改成功！");
  auto* box = window.findChild<QMessageBox*>("message_box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "确定");
}

TEST_F(QtTranslationsTest, SaveDialogSpeaksChinese) {
  QtSaveDialog().ask(&window,
                     SaveRequest{"导出计划",
                                 QDir::tempPath(),
                                 {"CSV 表格文件 (*.csv)"},
                                 "导出范围：",
                                 {{"全部彩种", "plans.csv"}},
                                 0},
                     [](auto) {});
  auto* dialog = window.findChild<QFileDialog*>("save_dialog");
  ASSERT_NE(dialog, nullptr);
  // Qt's own dialog, as on a desktop that offers no native one.
  ASSERT_NE(dialog->findChild<QLabel*>("lookInLabel"), nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("lookInLabel")->text(), "查找范围：");
  EXPECT_EQ(dialog->findChild<QLabel*>("fileNameLabel")->text(), "文件名称(&N)：");
  EXPECT_EQ(dialog->findChild<QLabel*>("fileTypeLabel")->text(), "文件类型：");
  auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), "保存(&S)");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "取消");
  dialog->reject();
}

}  // namespace
}  // namespace plandesk
