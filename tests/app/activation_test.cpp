// A second start on the data folder hands over to the running program: the
// channel named for the folder, its answer to a real client, and the window
// that comes to the front (the login window before the login, the main
// window after it), minimised or hidden as it may be. What keeps other
// users out differs per platform: activation_posix_test.cpp,
// activation_windows_test.cpp.

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <chrono>

#include "app/activation_answer.h"
#include "app/activation_channel.h"
#include "app/start_up_fixture.h"

namespace plandesk {
namespace {

using namespace std::chrono_literals;

using testing::activation_answered;

TEST(ActivationChannel, IsNamedForTheFolderItself) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  const QString name = activation_channel_name(dir / "a");
  EXPECT_FALSE(name.isEmpty());
  EXPECT_EQ(activation_channel_name(dir.path() / "b" / ".." / "a"), name);
  EXPECT_NE(activation_channel_name(dir / "b"), name);
}

TEST(ActivationChannel, AnswersARequestOfItsOwnFolderOnly) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  const QString name = activation_channel_name(dir / "a");
  ActivationServer server;
  ASSERT_TRUE(server.listen(name));
  QSignalSpy requested(&server, &ActivationServer::activation_requested);

  EXPECT_TRUE(activation_answered(name));
  EXPECT_EQ(requested.count(), 1);
  EXPECT_TRUE(activation_answered(name)) << "every later start too";
  EXPECT_EQ(requested.count(), 2);

  EXPECT_FALSE(activation_answered(activation_channel_name(dir / "b"), 300ms)) << "no program on that folder";

  // Something else talking on the socket is dropped without a window.
  QLocalSocket stranger;
  stranger.connectToServer(name);
  ASSERT_TRUE(stranger.waitForConnected(5000));
  stranger.write("hello there\n");
  ASSERT_EVENTUALLY_TRUE(stranger.state() == QLocalSocket::UnconnectedState);
  EXPECT_EQ(requested.count(), 2);
}

TEST(ActivationChannel, ASocketThatNeverAnswersIsNoHandOver) {
  testing::TempDir dir;
  const QString name = activation_channel_name(dir.path());
  QLocalServer::removeServer(name);
  QLocalServer silent;  // accepts, never answers: a program that hangs
  ASSERT_TRUE(silent.listen(name));
  EXPECT_FALSE(activation_answered(name, 500ms));
}

class SecondStart : public testing::StartUpTest {
 protected:
  // What the window program does on its socket.
  void listen() {
    ASSERT_TRUE(server.listen(activation_channel_name(data_dir())));
    QObject::connect(&server, &ActivationServer::activation_requested, start_up.get(),
                     &StartUp::bring_to_front);
  }
  void second_start() { ASSERT_TRUE(activation_answered(activation_channel_name(data_dir()))); }

  ActivationServer server;
};

TEST_F(SecondStart, BringsTheLoginThenTheMainWindowToTheFront) {
  start();
  listen();
  login()->showMinimized();
  second_start();
  ASSERT_EVENTUALLY_TRUE(login()->isVisible() && !login()->isMinimized());
  EXPECT_TRUE(testing::eventually([&] { return QGuiApplication::focusWindow() == login()->windowHandle(); }));

  log_in("demo", "demo123");
  struct Case {
    const char* how;
    void (*put_away)(QWidget&);
  } cases[] = {
      {"minimised", [](QWidget& w) { w.showMinimized(); }},
      {"hidden in the tray", [](QWidget& w) { w.hide(); }},
  };
  // Another program's window has the focus meanwhile.
  QWidget other;
  other.setObjectName(QStringLiteral("other"));
  for (const auto& c : cases) {
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    c.put_away(*main_window());
    second_start();
    ASSERT_TRUE(testing::eventually([&] {
      return main_window()->isVisible() && !main_window()->isMinimized();
    })) << c.how;
    EXPECT_TRUE(testing::eventually([&] {
      return QGuiApplication::focusWindow() == main_window()->windowHandle();
    })) << c.how;
    EXPECT_EQ(main_window()->size(), QSize(800, 565)) << c.how;
  }
  EXPECT_TRUE(quit->isEmpty());
}

}  // namespace
}  // namespace plandesk
