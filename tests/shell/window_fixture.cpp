/*
 * Builds a real session and main window over a temporary folder and a local feed server, and gives
 * the tests ways to find widgets by object name, fill boxes, tick boxes, read labels and the
 * history list, and read stored plans over a connection of their own. Construction and each later
 * build_window call tear down the window, then the session, and open the store afresh, so a test
 * can restart the program over the same folder. The feed's own timer is stopped after every build,
 * so a poll happens only when a test selects a lottery or calls tick.
 */
#include "shell/window_fixture.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "shell/plans_tab.h"
#include "support/engine/plan_list.h"

namespace plandesk::testing {

WindowTest::WindowTest() {
  build_window();
}

// The server is released first so that a held poll can finish; the window goes before the session
// because it holds a reference to it.
WindowTest::~WindowTest() {
  // A poll still waiting at the server would hold up the session's end.
  server.release();
  window.reset();
  session.reset();
}

void WindowTest::build_window() {
  // Window first, then the store pointer, then the session: the window refers to the session, and
  // store points into it.
  window.reset();
  store = nullptr;
  session.reset();
  auto opened = open_store(dir.path());
  // A store that cannot be opened ends the test's setup with the store's own error text.
  if (!opened.store) throw std::runtime_error(opened.error);
  ServiceContext service;
  service.user_name = "demo";
  service.password = "demo123";
  service.base_url = server.base_url();
  session = std::make_unique<Session>(SessionParts{service, dir.path(), std::move(opened.store)});
  store = &session->store();
  window = std::make_unique<MainWindow>(
      *session, MainWindowDeps{service, messages, &save_dialog, [this] { return now; }});
  window->load_settings();
  // Stopped before show, so no tick can fire while a test sets things up.
  feed_timer("时钟1")->stop();
  window->show();
}

QTimer* WindowTest::feed_timer(const char* name) const {
  auto* found = session->feed().findChild<QTimer*>(QString::fromUtf8(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

bool wait_until(const std::function<bool()>& done) {
  // Polls the condition while processing events, giving up after 20 seconds.
  return QTest::qWaitFor(done, 20000);
}

QString WindowTest::plan_text() const {
  return window->plans_tab().plan_text();
}

QString WindowTest::label_text(const char* name) const {
  return find<QLabel>(name)->text();
}

int WindowTest::numbers_point_size() const {
  return find<QLabel>("标签4")->font().pointSize();
}

int WindowTest::history_row_count() const {
  return find<QTreeView>("超级列表框2")->model()->rowCount();
}

QString WindowTest::history_text(int row, int column) const {
  const auto* model = find<QTreeView>("超级列表框2")->model();
  return model->data(model->index(row, column)).toString();
}

std::string WindowTest::missed_by(int type, std::string numbers) const {
  const auto rows = plans(type);
  EXPECT_EQ(numbers.size(), 5u) << numbers;
  if (rows.empty() || numbers.size() != 5) return numbers;
  // The prediction lists its pairs each followed by a blank ("90 ").
  if (rows.back().ych.find(numbers.substr(3) + " ") != std::string::npos)
    numbers[4] = static_cast<char>('0' + (numbers[4] - '0' + 1) % 10);
  return numbers;
}

std::vector<PlanRecord> WindowTest::plans(int type) const {
  const auto plan_type = PlanType::from_code(type);
  EXPECT_TRUE(plan_type) << type << " is no plan type";
  if (!plan_type) return {};
  // Fails the test through reader and returns no plans when the file cannot be opened.
  const auto own = reader();
  if (!own) return {};
  auto listed = list_plans(*own, *plan_type);
  EXPECT_TRUE(listed.status.ok) << listed.status.error;
  return listed.plans;
}

std::unique_ptr<PlanStore> WindowTest::reader() const {
  // A fresh read-only connection on each call, owned by the caller.
  auto opened = open_store_reader(store->path());
  EXPECT_TRUE(opened.store) << opened.error;
  return std::move(opened.store);
}

void WindowTest::set_box(const char* name, const char* text) const {
  auto* box = find<QLineEdit>(name);
  box->clear();
  // Typed as key clicks after clearing, so the box receives the text as user input rather than a
  // set value.
  QTest::keyClicks(box, QString::fromUtf8(text));
}

void WindowTest::set_checked(const char* name, bool checked) const {
  auto* box = find<QCheckBox>(name);
  // Clicked only when the state differs, so a box already in the wanted state is not toggled away
  // from it.
  if (box->isChecked() != checked) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  EXPECT_EQ(box->isChecked(), checked) << name;
}

}  // namespace plandesk::testing
