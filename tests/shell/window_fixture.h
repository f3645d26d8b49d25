#pragma once
// A session and its main window built as the program builds them, over a
// real plan store in a temporary folder and a feed server on 127.0.0.1, with
// message boxes recorded instead of shown and the 5-second timer stopped so
// that the tests decide when a tick comes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "plans/plan_store.h"
#include "session/feed_controller.h"
#include "session/session.h"
#include "shell/main_window.h"
#include "support/feed_server.h"
#include "support/recording_message_box.h"
#include "support/scripted_save_dialog.h"
#include "support/temp_dir.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QTimer;

namespace plandesk::testing {

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Builds the session and the window (again): a second start over the
  // same folder, its store opened anew.
  void build_window();
  // The feed's timer `name` ("时钟1", "后台时钟").
  QTimer* feed_timer(const char* name) const;

  template <typename T>
  T* find(const char* name) const {
    auto* found = window->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Runs `action` and waits until the window has applied `cycles` polls.
  template <typename Action>
  void and_wait(Action action, int cycles = 1);

  void select_and_wait(LotteryCode lottery) {
    and_wait([&] { window->select_lottery(lottery); });
  }
  void tick_and_wait() {
    and_wait([&] { session->feed().tick(); });
  }

  QString plan_text() const;
  QString label_text(const char* name) const;
  int numbers_point_size() const;
  // The history list, as its view shows it.
  int history_row_count() const;
  QString history_text(int row, int column) const;
  // A type's stored plans, read over a connection of the test's own: the
  // session's store belongs to its store thread, which may be at work.
  std::vector<PlanRecord> plans(int type) const;
  // A read-only connection of the test's own to the session's store file.
  std::unique_ptr<PlanStore> reader() const;
  // Five-digit `numbers`, their last digit moved on where their last two
  // are the prediction of the open one-pair plan of `type`: a draw that
  // plan misses.
  std::string missed_by(int type, std::string numbers) const;
  void set_box(const char* name, const char* text) const;
  void set_checked(const char* name, bool checked) const;

  TempDir dir;
  FeedServer server;
  RecordingMessageBox messages;
  ScriptedSaveDialog save_dialog;
  // The time the status line reads; tests move it.
  QDateTime now{QDate(2026, 3, 1), QTime(9, 30, 0)};
  std::unique_ptr<Session> session;
  PlanStore* store = nullptr;  // the session's
  std::unique_ptr<MainWindow> window;
};

// Waits (processing events) until `done` holds; fails the test when it does
// not within a generous bound meant only to keep a broken test from hanging.
bool wait_until(const std::function<bool()>& done);

template <typename Action>
void WindowTest::and_wait(Action action, int cycles) {
  int applied = 0;
  auto connection = QObject::connect(&session->feed(), &FeedController::cycle_applied, [&] { ++applied; });
  action();
  EXPECT_TRUE(wait_until([&] { return applied >= cycles; })) << "no poll was applied";
  QObject::disconnect(connection);
  // What the cycle asked to be redrawn is drawn before the test looks, as a
  // user would only look after it.
  QApplication::processEvents();
}

}  // namespace plandesk::testing
