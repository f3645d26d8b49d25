// The frame of the main window: controls by name and place, the pictures,
// tab switching, minimise, close and dragging by the background.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>

#include "account/account_tab.h"
#include "shell/window_fixture.h"
#include "ui/skin.h"

namespace plandesk::testing {
namespace {

using MainWindowLayout = WindowTest;

// The main window shows the skin's one green: its buttons beside the check
// boxes, no sheet of its own in another colour.
TEST_F(MainWindowLayout, TheSkinDressesTheWholeWindowInOneGreen) {
  // The skin is set on the whole application here and taken off again at the end of the test,
  // since qApp outlives this test and a sheet left on it would restyle every test after.
  attach_skin(*qApp);
  build_window();  // after the skin, as start-up does
  const QColor green(0x51, 0xae, 0x51);
  // Row 0 of the grabbed image is the button's top edge, so its middle pixel samples the border.
  const QImage save = find<QAbstractButton>("按钮3")->grab().toImage();
  EXPECT_EQ(save.pixelColor(save.width() / 2, 0), green) << "the button's border";
  auto* check = find<QCheckBox>("选择框_ssc后一定位");
  // The box must start checked: only then is the green fill drawn where the next check samples it.
  ASSERT_TRUE(check->isChecked());
  const QImage box = check->grab().toImage();
  // The fill above the tick's short stroke, left of its long one.
  EXPECT_EQ(box.pixelColor(6, check->height() / 2 - 5), green) << "the checked box";
  qApp->setStyleSheet(QString());
}

TEST_F(MainWindowLayout, IsAFramelessWindowOfItsOwnSize) {
  // 800 by 565 is also the size of the background picture checked in
  // PicturesAreCarriedAsResources, so the picture fills the window exactly.
  EXPECT_EQ(window->size(), QSize(800, 565));
  EXPECT_EQ(window->pos(), QPoint(50, 50));
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(MainWindowLayout, ControlsCarryTheirNamesAndPlaces) {
  struct Case {
    const char* name;
    const char* class_name;
    QRect geometry;
  } cases[] = {
      {"图片框1", "plandesk::BackgroundBox", {0, 0, 800, 565}},
      {"图形按钮6", "plandesk::PictureButton", {239, 22, 64, 84}},
      {"图形按钮3", "plandesk::PictureButton", {324, 22, 64, 84}},
      {"图形按钮4", "plandesk::PictureButton", {409, 22, 64, 84}},
      {"图形按钮5", "plandesk::PictureButton", {495, 22, 64, 84}},
      {"图形按钮1", "plandesk::PictureButton", {744, -2, 28, 20}},
      {"图形按钮2", "plandesk::PictureButton", {772, -2, 28, 20}},
      {"选择夹1", "QTabWidget", {8, 120, 784, 435}},
      {"按钮2", "QPushButton", {584, 56, 180, 30}},
      {"编辑框2", "QPlainTextEdit", {16, 12, 736, 88}},
  };
  // The class name is matched against the namespaced meta-object name, and geometry is relative to
  // each control's parent, so the caption buttons at y = -2 reach two pixels above their parent's
  // top edge.
  for (const auto& c : cases) {
    auto* widget = find<QWidget>(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), c.class_name) << c.name;
    EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
  }
  // The feed timer named 时钟1 fires every 5000 ms.
  EXPECT_EQ(feed_timer("时钟1")->interval(), 5000);
}

TEST_F(MainWindowLayout, CaptionsAreThoseOfTheDesign) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"单选框1", "和盛时时彩"},
      {"单选框2", "重庆时时彩"},
      {"单选框3", "江西时时彩"},
      {"单选框4", "北京PK10"},
      {"单选框5", "山东11选5"},
      {"按钮2", "清空计划重新开始"},
      {"按钮3", "保存设置"},
      {"按钮4", "修改密码"},
      {"按钮5", "绑定"},
      {"选择框_ssc后一定位", "开启后一定位计划"},
      {"选择框_ssc后一大小", "开启后一大小计划"},
      {"选择框_ssc后二", "开启后二计划"},
      {"选择框_ssc后三", "开启后三计划"},
      {"选择框_PK第一名", "开启第一名定位"},
      {"选择框_PK第三名", "开启第三名定位"},
      {"选择框_11x5万位", "开启万位定位"},
      {"选择框_11x5百位", "开启百位定位"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(find<QAbstractButton>(c.name)->text(), QString::fromUtf8(c.text)) << c.name;

  EXPECT_EQ(label_text("标签3"), "当前期号：");
  EXPECT_EQ(label_text("标签4"), "00000");
  EXPECT_EQ(numbers_point_size(), 42);
  EXPECT_TRUE(find<QLabel>("标签4")->font().bold());
  EXPECT_EQ(label_text("标签1"), "用户名：");
  // Setting the name appends it to the fixed prefix of 标签1: "用户名：" becomes "用户名：demo".
  window->account_tab().set_user_name("demo");
  EXPECT_EQ(label_text("标签1"), "用户名：demo");

  auto* tabs = find<QTabWidget>("选择夹1");
  ASSERT_EQ(tabs->count(), 5);
  const char* titles[] = {"计划", "设置", "账号", "推广", "统计"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i), QString::fromUtf8(titles[i]));

  // These names are only looked up through find; nothing beyond their lookup is checked.
  for (const auto* name : {"分组框4", "分组框5", "分组框6", "分组框_用户信息", "编辑框_zhifubao",
                           "编辑框_zhifubaoname", "编辑框_ssc后一大小", "编辑框_11x5千位注数"})
    find<QWidget>(name);
  // findChild is called directly here so that a missing control gives nullptr, which is the
  // expected result.
  EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("编辑框_ssc后一大小注数")), nullptr)
      << "the big/small kind has no bet count";
}

TEST_F(MainWindowLayout, ListsHaveTheirColumns) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> columns;
    int stretched;  // the column that takes the list's spare width, at least its own; -1 for none
  } cases[] = {
      {"超级列表框2", {{"Num", 40}, {"期号", 110}, {"开奖号", 270}}, -1},
      {"超级列表框1", {{"num", 50}, {"下级用户名", 150}, {"注册时间", 220}, {"到期时间", 220}, {"", 50}}, 1},
  };
  for (const auto& c : cases) {
    // Read through the model, so a list of widget items and a view over a
    // model of its own are checked alike.
    auto* list = find<QTreeView>(c.name);
    const auto* model = list->model();
    ASSERT_EQ(model->columnCount(), static_cast<int>(c.columns.size())) << c.name;
    for (int i = 0; i < model->columnCount(); ++i) {
      EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(),
                QString::fromUtf8(c.columns[static_cast<std::size_t>(i)].first));
      const int design = c.columns[static_cast<std::size_t>(i)].second;
      // Only the stretched column may grow past its design width; in 超级列表框1 that is column 1,
      // 下级用户名, which must be at least 150 wide. Every other column must match its width exactly.
      if (i == c.stretched)
        EXPECT_GE(list->columnWidth(i), design) << c.name << " " << i;
      else
        EXPECT_EQ(list->columnWidth(i), design) << c.name << " " << i;
    }
  }
}

TEST_F(MainWindowLayout, PicturesAreCarriedAsResources) {
  EXPECT_EQ(QPixmap(":/pictures/background.png").size(), QSize(800, 565));
  // Five tabs with three states each make 15 pictures, all 64 by 84, the size of the tab picture
  // buttons in ControlsCarryTheirNamesAndPlaces.
  for (const auto* name : {"tab_plans", "tab_settings", "tab_account", "tab_promotion", "tab_statistics"})
    for (const auto* state : {"_normal", "_hover", "_down"})
      EXPECT_EQ(QPixmap(QStringLiteral(":/pictures/") + name + state + ".png").size(), QSize(64, 84))
          << name << state;
  for (const auto* name : {"minimise", "close"})
    for (const auto* state : {"_normal", "_hover", "_down"})
      EXPECT_EQ(QPixmap(QStringLiteral(":/pictures/") + name + state + ".png").size(), QSize(28, 20))
          << name << state;
}

TEST_F(MainWindowLayout, PictureButtonsSelectTheTabs) {
  auto* tabs = find<QTabWidget>("选择夹1");
  // The buttons are clicked out of tab order, so each click leaves a different tab: 图形按钮3 selects
  // tab 1, 5 selects 3, 7 selects 4, 4 selects 2, and 6 selects 0.
  const char* buttons[] = {"图形按钮3", "图形按钮5", "图形按钮7", "图形按钮4", "图形按钮6"};
  const int expected[] = {1, 3, 4, 2, 0};
  for (int i = 0; i < 5; ++i) {
    QTest::mouseClick(find<QAbstractButton>(buttons[i]), Qt::LeftButton);
    EXPECT_EQ(tabs->currentIndex(), expected[i]) << buttons[i];
    EXPECT_TRUE(find<QAbstractButton>(buttons[i])->isChecked());
  }
  // This checks the other direction: changing the tab control's index moves the checked state to
  // 图形按钮4 and clears it from 图形按钮6.
  tabs->setCurrentIndex(2);
  EXPECT_TRUE(find<QAbstractButton>("图形按钮4")->isChecked()) << "the buttons follow the tab control";
  EXPECT_FALSE(find<QAbstractButton>("图形按钮6")->isChecked());
}

TEST_F(MainWindowLayout, CaptionButtonsMinimiseAndClose) {
  QTest::mouseClick(find<QAbstractButton>("图形按钮1"), Qt::LeftButton);
  // Minimising goes through the window system, so the state is polled with wait_until rather than
  // read at once.
  EXPECT_TRUE(wait_until([&] { return window->isMinimized(); }));
  // The window is restored first so that the close button's effect is seen on a visible window.
  window->showNormal();
  QTest::mouseClick(find<QAbstractButton>("图形按钮2"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowLayout, PressingTheBackgroundDragsTheWindow) {
  auto* background = find<QWidget>("图片框1");
  // The drag moves by (700 - 650, 90 - 60) = (50, 30); added to the start position (50, 50), that
  // gives the expected (100, 80).
  QTest::mousePress(background, Qt::LeftButton, {}, QPoint(650, 60));
  QTest::mouseMove(background, QPoint(700, 90));
  QTest::mouseRelease(background, Qt::LeftButton, {}, QPoint(700, 90));
  EXPECT_EQ(window->pos(), QPoint(100, 80));
}

TEST_F(MainWindowLayout, TicksBeforeTheFirstSelectionDoNothing) {
  // With no lottery selected yet, three ticks start no poll.
  for (int i = 0; i < 3; ++i) session->feed().tick();
  EXPECT_FALSE(session->feed().poll_in_flight());
  // The one-millisecond wait lets queued events run, so a request sent later by the event loop
  // would still show up in the server's count.
  QTest::qWait(1);
  EXPECT_EQ(server.total_requests(), 0);
  EXPECT_FALSE(session->feed().selected_lottery());
  // The timer itself runs from the session's creation on, before any
  // window shows it.
  const auto other = dir.path() / "other";
  std::filesystem::create_directory(other);
  auto opened = open_store(other);
  ASSERT_TRUE(opened.store) << opened.error;
  Session second({{}, other, std::move(opened.store)});
  EXPECT_TRUE(second.feed().findChild<QTimer*>(QStringLiteral("时钟1"))->isActive());
}

}  // namespace
}  // namespace plandesk::testing
