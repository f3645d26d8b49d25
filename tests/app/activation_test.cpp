// A second start on the data folder hands over to the running program: the
// socket named for the folder, its answer to a real client, and the window
// that comes to the front (the login window before the login, the main
// window after it), minimised or hidden as it may be. Another user can
// neither answer in the program's place nor ask it for its window.

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <chrono>
#include <future>
#include <optional>

#include "app/activation_channel.h"
#include "app/other_user_process.h"
#include "app/start_up_fixture.h"

namespace plandesk {
namespace {

using namespace std::chrono_literals;

// request_activation blocks: it asks from another thread while this one
// runs the server's event loop. Returns its answer.
bool activation_answered(const QString& name, std::chrono::milliseconds patience = 3000ms) {
  auto answer = std::async(std::launch::async, [&] { return request_activation(name, patience); });
  testing::eventually([&] { return answer.wait_for(0s) == std::future_status::ready; });
  return answer.get();
}

TEST(ActivationChannel, IsNamedForTheFolderItself) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  std::filesystem::create_directory_symlink(dir / "a", dir / "link");
  const QString name = activation_channel_name(dir / "a");
  EXPECT_EQ(activation_channel_name(dir / "link"), name);
  EXPECT_EQ(activation_channel_name(dir.path() / "b" / ".." / "a"), name);
  EXPECT_NE(activation_channel_name(dir / "b"), name);
  EXPECT_TRUE(name.contains(QStringLiteral("plandesk-%1-").arg(::getuid()))) << qPrintable(name);
}

TEST(ActivationChannel, AnswersARequestOfItsOwnFolderOnly) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  const QString name = activation_channel_name(dir / "a");
  // Left behind by a program that crashed: the lock's new holder takes the name.
  testing::write_bytes(name.toStdString(), "");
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

// An environment variable set (or unset) for the scope of a test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A folder other users may reach into (the test's own is owner-only).
void open_up(const std::filesystem::path& folder, mode_t mode) {
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
}

bool is_inside(const QString& name, const std::filesystem::path& folder) {
  return name.startsWith(QString::fromStdString(folder.string() + "/"));
}

// Where a second start would look, another user may have been first: a
// runtime folder others can write in or that is not the user's, a shared
// temporary folder with the socket's folder made by someone else. Someone
// listening there, answering as the program does, is never asked: the
// socket lies elsewhere, and nobody answers there, so a second start says
// the folder is in use instead of ending without a window. As root the
// squatter is another user; otherwise the same user, whose folders are
// still not private.
TEST(ActivationChannel, LiesWhereNoOtherUserCanPutASocket) {
  const std::optional<testing::OtherUser> other = testing::other_user();
  testing::TempDir dir;
  open_up(dir.path(), 0755);
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  const std::string file = QFileInfo(activation_channel_name(data)).fileName().toStdString();
  const std::string uid = std::to_string(::geteuid());

  const auto open = dir / "open";
  std::filesystem::create_directories(open);
  open_up(open, 0777);
  const auto theirs = dir / "theirs";
  std::filesystem::create_directories(theirs);
  const auto shared = dir / "shared";
  std::filesystem::create_directories(shared / ("plandesk-" + uid));
  open_up(shared, 01777);
  open_up(shared / ("plandesk-" + uid), 0777);
  if (other) {
    ASSERT_EQ(::chown(theirs.c_str(), other->uid, other->gid), 0);
    ASSERT_EQ(::chown((shared / ("plandesk-" + uid)).c_str(), other->uid, other->gid), 0);
  }

  struct Case {
    const char* what;
    std::optional<std::string> runtime;
    std::optional<std::string> temporary;
    std::filesystem::path squatted;
    bool needs_other_user;
  } cases[] = {
      {"a runtime folder anyone may write in", open.string(), std::nullopt, open, false},
      {"another user's runtime folder", theirs.string(), std::nullopt, theirs, true},
      {"the socket's folder in the temporary folder made by someone else", std::nullopt, shared.string(),
       shared / ("plandesk-" + uid), false},
      {"the shared temporary folder itself", std::nullopt, shared.string(), shared, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_other_user && !other) continue;
    const testing::ListenerProcess squatter((c.squatted / file).string(), other);
    ASSERT_TRUE(squatter.listening());
    const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
    const ScopedVariable temporary("TMPDIR", c.temporary);
    const QString name = activation_channel_name(data);
    EXPECT_FALSE(is_inside(name, c.squatted)) << qPrintable(name);
    EXPECT_FALSE(activation_answered(name, 300ms)) << qPrintable(name);
    std::filesystem::remove(c.squatted / file);
  }
}

// A socket another user listens on, wherever it lies, gets no trust: its
// "ok" is no hand-over.
TEST(ActivationChannel, TrustsNoAnswerOfAnotherUser) {
  const std::optional<testing::OtherUser> other = testing::other_user();
  if (!other) GTEST_SKIP() << "only root can act as another user";
  testing::TempDir dir;
  open_up(dir.path(), 0777);
  const testing::ListenerProcess squatter((dir / "socket").string(), other);
  ASSERT_TRUE(squatter.listening());
  EXPECT_FALSE(activation_answered(QString::fromStdString((dir / "socket").string())));
}

// The program's socket reached by another user (its folder opened up, or
// root's program reached by anyone who can): no window, no answer.
TEST(ActivationChannel, AnswersNoRequestOfAnotherUser) {
  const std::optional<testing::OtherUser> other = testing::other_user();
  if (!other) GTEST_SKIP() << "only root can act as another user";
  testing::TempDir dir;
  open_up(dir.path(), 0777);
  const QString name = QString::fromStdString((dir / "socket").string());
  ActivationServer server;
  ASSERT_TRUE(server.listen(name));
  open_up(dir / "socket", 0777);
  QSignalSpy requested(&server, &ActivationServer::activation_requested);

  testing::RequestProcess stranger((dir / "socket").string(), *other);
  ASSERT_EVENTUALLY_TRUE(stranger.ended());
  EXPECT_EQ(stranger.answer(), "");
  EXPECT_EQ(requested.count(), 0);
  EXPECT_TRUE(activation_answered(name)) << "the user's own start is still answered";
  EXPECT_EQ(requested.count(), 1);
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
