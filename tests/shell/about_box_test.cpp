// "关于 PlanDesk": F1 opens it beside the main window (not modal), once, with
// the version, the data folder, the service, PlanDesk's own licence and the
// linked libraries' licences.

#include "shell/about_box.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "shell/window_fixture.h"

namespace plandesk::testing {
namespace {

using AboutPlanDesk = WindowTest;

TEST_F(AboutPlanDesk, F1OpensItWithTheProgramsFacts) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_F1);
  auto* box = window->findChild<AboutBox*>(QStringLiteral("关于窗口"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->windowTitle(), QStringLiteral("关于 PlanDesk"));
  EXPECT_FALSE(box->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the main window stays usable";

  const auto text = [box](const char* name) {
    return box->findChild<QLabel*>(QString::fromUtf8(name))->text();
  };
  EXPECT_EQ(text("关于_版本"), QStringLiteral(PLANDESK_VERSION));
  EXPECT_EQ(text("关于_数据文件夹"), QString::fromStdString(dir.path().string()));
  EXPECT_EQ(text("关于_服务地址"), QString::fromStdString(server.base_url()));
  for (const char* licence :
       {"PlanDesk — GNU GPL 3.0 或更高版本", "Qt 6 — GNU LGPL 3.0", "libcurl — curl 许可证",
        "SQLite — 公有领域", "libcanberra — GNU LGPL 2.1", "iconv）— GNU LGPL 2.1"})
    EXPECT_TRUE(text("关于_许可证").contains(QString::fromUtf8(licence))) << licence;

  // Asked for again, the open box comes forward; no second one.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_EQ(window->findChildren<AboutBox*>().size(), 1);

  box->close();  // closed, it is gone; F1 opens a new one
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window->findChildren<AboutBox*>().isEmpty());
  window->show_about();
  EXPECT_EQ(window->findChildren<AboutBox*>().size(), 1);
}

// The data folder's name reaches the box whole, in any letters: on Windows
// a path's narrow form goes through the ANSI code page, which holds no
// Chinese on most systems.
TEST_F(AboutPlanDesk, ShowsADataFolderNamedInAnyLetters) {
  const auto folder = dir.path() / std::u8string(u8"计划 数据");
  std::filesystem::create_directory(folder);
  ServiceContext service;
  service.base_url = server.base_url();
  auto opened = open_store(folder);
  ASSERT_TRUE(opened.store) << opened.error;
  Session session_there({service, folder, std::move(opened.store)});
  session_there.feed().findChild<QTimer*>(QStringLiteral("时钟1"))->stop();
  MainWindow named(session_there, MainWindowDeps{service, messages, &save_dialog, [this] { return now; }});
  named.show_about();
  auto* box = named.findChild<AboutBox*>(QStringLiteral("关于窗口"));
  ASSERT_NE(box, nullptr);
  const QString shown = box->findChild<QLabel*>(QStringLiteral("关于_数据文件夹"))->text();
  EXPECT_EQ(QDir::fromNativeSeparators(shown),
            QDir::fromNativeSeparators(QString::fromStdU16String(dir.path().u16string())) +
                QStringLiteral("/计划 数据"));
}

}  // namespace
}  // namespace plandesk::testing
