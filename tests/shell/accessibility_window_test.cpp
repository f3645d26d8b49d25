// The main window as a screen reader reads it: the picture buttons by what
// their pictures say, every field by its label, the plan report as text, and
// the statistics table's cells and headers in words.

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <cstdlib>
#include <map>

#include "shell/window_fixture.h"
#include "ui/text_lines_view.h"

namespace plandesk::testing {
namespace {

using L = LotteryCode;

class AccessibilityWindowTest : public WindowTest {
 protected:
  static QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
  }
  static QString name_of(QObject* object) { return accessible(object)->text(QAccessible::Name); }
  static QString description_of(QObject* object) {
    return accessible(object)->text(QAccessible::Description);
  }

  QAccessibleInterface& statistics_cell(int row, int column) {
    auto* table_interface = accessible(find<QTableView>("统计表"));
    auto* table = table_interface ? table_interface->tableInterface() : nullptr;
    auto* cell = table ? table->cellAt(row, column) : nullptr;
    if (!cell) std::abort();  // the table is not readable at all
    return *cell;
  }
  // Qt hands a table's reset to its accessible cells only while a screen
  // reader listens, which offscreen never happens: done here as Qt does.
  void statistics_reset() {
    auto* table = find<QTableView>("统计表");
    QAccessibleTableModelChangeEvent event(table, QAccessibleTableModelChangeEvent::ModelReset);
    if (auto* table_accessible = accessible(table); table_accessible && table_accessible->tableInterface())
      table_accessible->tableInterface()->modelChange(&event);
  }
};

TEST_F(AccessibilityWindowTest, PictureButtonsSayWhatTheirPicturesShow) {
  const struct {
    const char* button;
    const char* name;
    QAccessible::Role role;
  } buttons[] = {
      {"图形按钮6", "计划", QAccessible::PageTab}, {"图形按钮3", "设置", QAccessible::PageTab},
      {"图形按钮4", "账号", QAccessible::PageTab}, {"图形按钮5", "推广", QAccessible::PageTab},
      {"图形按钮7", "统计", QAccessible::PageTab}, {"图形按钮1", "最小化", QAccessible::Button},
      {"图形按钮2", "关闭", QAccessible::Button},
  };
  auto* tabs = find<QTabWidget>("选择夹1");
  for (const auto& entry : buttons) {
    SCOPED_TRACE(entry.button);
    auto* button = find<QAbstractButton>(entry.button);
    ASSERT_NE(accessible(button), nullptr);
    EXPECT_EQ(accessible(button)->role(), entry.role);
    EXPECT_EQ(name_of(button), QString::fromUtf8(entry.name));
    EXPECT_FALSE(description_of(button).isEmpty());
  }
  // The tab buttons are named after their tabs, and say which is open.
  for (int i = 0; i < tabs->count(); ++i) {
    const char* names[] = {"图形按钮6", "图形按钮3", "图形按钮4", "图形按钮5", "图形按钮7"};
    EXPECT_EQ(name_of(find<QAbstractButton>(names[i])), tabs->tabText(i));
  }
  EXPECT_TRUE(accessible(find<QAbstractButton>("图形按钮6"))->state().selected);
  EXPECT_FALSE(accessible(find<QAbstractButton>("图形按钮7"))->state().selected);
  // A screen reader presses a tab button as the mouse does.
  auto* statistics = accessible(find<QAbstractButton>("图形按钮7"))->actionInterface();
  ASSERT_NE(statistics, nullptr);
  statistics->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(tabs->currentIndex(), 4);
  EXPECT_TRUE(accessible(find<QAbstractButton>("图形按钮7"))->state().selected);
  EXPECT_EQ(name_of(find<QWidget>("图片框1")), "PlanDesk 彩票计划助手");
}

TEST_F(AccessibilityWindowTest, EveryFieldIsNamedByItsLabel) {
  // Not by the group around it: each row's boxes share their labels, so the
  // name says which kind a box sets.
  const std::map<QString, QString> names = {
      {"选择框_ssc后一定位", "开启后一定位计划"},
      {"编辑框_ssc后一定位", "后一定位 计划周期"},
      {"编辑框_ssc后一定位注数", "后一定位 注数"},
      {"选择框_ssc后一大小", "开启后一大小计划"},
      {"编辑框_ssc后一大小", "后一大小 计划周期"},
      {"选择框_ssc后二", "开启后二计划"},
      {"编辑框_ssc后二", "后二 计划周期"},
      {"编辑框_ssc后二注数", "后二 注数"},
      {"选择框_ssc后三", "开启后三计划"},
      {"编辑框_ssc后三", "后三 计划周期"},
      {"编辑框_ssc后三注数", "后三 注数"},
      {"选择框_PK第一名", "开启第一名定位"},
      {"编辑框_PK第一名", "第一名定位 计划周期"},
      {"编辑框_PK第一名注数", "第一名定位 注数"},
      {"选择框_PK第二名", "开启第二名定位"},
      {"编辑框_PK第二名", "第二名定位 计划周期"},
      {"编辑框_PK第二名注数", "第二名定位 注数"},
      {"选择框_PK第三名", "开启第三名定位"},
      {"编辑框_PK第三名", "第三名定位 计划周期"},
      {"编辑框_PK第三名注数", "第三名定位 注数"},
      {"选择框_11x5万位", "开启万位定位"},
      {"编辑框_11x5万位", "万位定位 计划周期"},
      {"编辑框_11x5万位注数", "万位定位 注数"},
      {"选择框_11x5千位", "开启千位定位"},
      {"编辑框_11x5千位", "千位定位 计划周期"},
      {"编辑框_11x5千位注数", "千位定位 注数"},
      {"选择框_11x5百位", "开启百位定位"},
      {"编辑框_11x5百位", "百位定位 计划周期"},
      {"编辑框_11x5百位注数", "百位定位 注数"},
      {"编辑框2", "推广内容"},
      {"编辑框_zhifubao", "支付宝"},
      {"编辑框_zhifubaoname", "姓名"},
      {"超级列表框1", "推广成绩单"},
  };
  // Every field the two tabs show, so that a field added later is named
  // too (the windows they open are not theirs).
  QList<QWidget*> fields;
  for (const char* tab : {"设置页", "推广页"}) {
    auto* page = find<QWidget>(tab);
    for (QWidget* child : page->findChildren<QWidget*>())
      if (child->window() == window.get() &&
          (qobject_cast<QLineEdit*>(child) || qobject_cast<QCheckBox*>(child) ||
           qobject_cast<QPlainTextEdit*>(child) || qobject_cast<QTreeWidget*>(child)))
        fields.append(child);
  }
  std::size_t named = 0;
  for (QWidget* field : fields) {
    const auto expected = names.find(field->objectName());
    if (expected == names.end()) {
      ADD_FAILURE() << field->objectName().toStdString() << " has no name to be read";
      continue;
    }
    ++named;
    ASSERT_NE(accessible(field), nullptr) << field->objectName().toStdString();
    EXPECT_EQ(name_of(field), expected->second) << field->objectName().toStdString();
  }
  EXPECT_EQ(named, names.size()) << "a named field is missing from its tab";
}

TEST_F(AccessibilityWindowTest, ThePlanReportReadsAsText) {
  auto* view = find<TextLinesView>("编辑框1");
  EXPECT_EQ(name_of(view), "计划报告");
  auto* text = accessible(view)->textInterface();
  ASSERT_NE(text, nullptr);

  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);
  const QString shown = plan_text();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(text->characterCount(), shown.size());
  EXPECT_EQ(text->text(0, -1), shown);
  int start = 0;
  int end = 0;
  EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end),
            shown.section(u'\n', 0, 0) + u'\n');
}

TEST_F(AccessibilityWindowTest, StatisticsCellsAndHeadersAreSaidInWords) {
  set_box("编辑框_ssc后一定位注数", "10");  // every digit: each plan hits at its first draw
  set_box("编辑框_ssc后二注数", "1");       // one pair, never drawn: each plan misses
  set_box("编辑框_ssc后二", "1");
  set_checked("选择框_ssc后三", false);
  server.set_reply(L::cqssc, feed_reply(L::cqssc, 80));
  select_and_wait(L::cqssc);

  struct Case {
    int row;
    int column;
    const char* said;
  };
  const Case before_any_draw[] = {
      {0, 0, "后一定位"}, {0, 1, "第081期到第083期"}, {0, 2, "0123456789"}, {0, 3, "第1期，共3期"},
      {0, 4, "0个计划"},  {0, 7, "还没有结算的计划"}, {0, 8, "100.0%"},
  };
  for (const auto& c : before_any_draw) {
    auto& cell = statistics_cell(c.row, c.column);
    EXPECT_EQ(cell.text(QAccessible::Name), QString::fromUtf8(c.said)) << c.row << "," << c.column;
    EXPECT_FALSE(cell.text(QAccessible::Description).isEmpty());
  }

  server.set_reply(L::cqssc, feed_reply(L::cqssc, 81, 50, missed_by(1003, "67890")));
  tick_and_wait();
  statistics_reset();
  const Case after_a_draw[] = {
      {0, 4, "1个计划"}, {0, 5, "1个计划"}, {0, 7, "100.0%"}, {2, 6, "1个计划"}, {2, 9, "1个计划"},
  };
  for (const auto& c : after_a_draw)
    EXPECT_EQ(statistics_cell(c.row, c.column).text(QAccessible::Name), QString::fromUtf8(c.said))
        << c.row << "," << c.column;

  // A screen reader names a cell's column by its header.
  const struct {
    int column;
    const char* header;
  } headers[] = {{0, "计划类型"}, {5, "中的计划数"}, {6, "挂的计划数"}, {7, "成功率"}};
  for (const auto& h : headers) {
    auto* cell = statistics_cell(0, h.column).tableCellInterface();
    ASSERT_NE(cell, nullptr);
    const auto column_headers = cell->columnHeaderCells();
    ASSERT_EQ(column_headers.size(), 1) << h.column;
    EXPECT_EQ(column_headers[0]->text(QAccessible::Name), QString::fromUtf8(h.header));
    EXPECT_FALSE(column_headers[0]->text(QAccessible::Description).isEmpty());
    // Qt makes the header cells anew at each question and leaves them to
    // the asker: handed to its cache, they are deleted as any other.
    for (QAccessibleInterface* header : column_headers)
      QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
  }
}

}  // namespace
}  // namespace plandesk::testing
