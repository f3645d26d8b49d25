// The activation channel's Unix socket: named for the user's id, the
// folder's canonical path, in a folder no other user can put a socket in,
// and trusting no peer of another user. Another user can neither answer in
// the program's place nor ask it for its window.

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <chrono>
#include <optional>

#include "app/activation_answer.h"
#include "app/activation_channel.h"
#include "app/other_user_process.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

using namespace std::chrono_literals;
using testing::activation_answered;

TEST(ActivationChannel, IsNamedForTheUserAndTheFolderBehindALink) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directory_symlink(dir / "a", dir / "link");
  const QString name = activation_channel_name(dir / "a");
  EXPECT_EQ(activation_channel_name(dir / "link"), name);
  EXPECT_TRUE(name.contains(QStringLiteral("plandesk-%1-").arg(::getuid()))) << qPrintable(name);
}

TEST(ActivationChannel, TakesTheNameOfASocketLeftBehind) {
  testing::TempDir dir;
  const QString name = activation_channel_name(dir.path());
  // Left behind by a program that crashed: the lock's new holder takes the name.
  testing::write_bytes(name.toStdString(), "");
  ActivationServer server;
  ASSERT_TRUE(server.listen(name));
  EXPECT_TRUE(activation_answered(name));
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

}  // namespace
}  // namespace plandesk
