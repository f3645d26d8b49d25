// Where the main window opens: where the user left it, kept across starts,
// and back on a screen when the saved place is on none.

#include <QGuiApplication>
#include <QScreen>

#include "settings/preferences.h"
#include "shell/window_fixture.h"
#include "shell/window_placement.h"

namespace plandesk::testing {
namespace {

TEST(ReachablePosition, KeepsAGrabbablePlaceAndMovesTheRestOntoTheNearestScreen) {
  // The window's fixed size, which the expected positions below are computed against.
  const QSize size(800, 565);
  // The second screen stands to the right of the first, from x 1920 to 3200, with a shorter
  // height.
  const QList<QRect> two_screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    QList<QRect> screens;
    QPoint saved;
    QPoint expected;
  } cases[] = {
      {"on the first screen", two_screens, {100, 100}, {100, 100}},
      {"on the second screen", two_screens, {2000, 500}, {2000, 500}},
      {"across both", two_screens, {1700, 300}, {1700, 300}},
      {"a sliver left of the desktop", two_screens, {-790, 100}, {0, 100}},
      {"right of every screen", two_screens, {5000, 100}, {2400, 100}},
      {"above the top, a few rows showing", two_screens, {100, -560}, {100, 0}},
      {"below the bottom, too little showing", two_screens, {100, 1050}, {100, 515}},
      {"a screen to the left holds it",
       {{-1280, 0, 1280, 1024}, {0, 0, 1920, 1080}},
       {-790, 100},
       {-790, 100}},
      {"a screen smaller than the window", {{0, 0, 640, 480}}, {3000, 3000}, {0, 0}},
      {"a task bar at the top", {{0, 40, 1920, 1040}}, {100, -600}, {100, 40}},
      {"no screen at all", {}, {5000, 5000}, {5000, 5000}},
  };
  // Worked cases: 5000 to the right is pulled to 3200 - 800 = 2400, the second screen's right
  // edge; 1050 down becomes 1080 - 565 = 515; with no screens the saved place is kept as it is.
  for (const auto& c : cases) EXPECT_EQ(reachable_position(c.saved, size, c.screens), c.expected) << c.what;
}

using MainWindowPlace = WindowTest;

TEST_F(MainWindowPlace, ReopensWhereTheUserLeftIt) {
  // With no saved place, the window opens at its default corner.
  EXPECT_EQ(window->pos(), QPoint(50, 50)) << "first start";
  window->move(120, 80);
  // Kept once the window is at rest, without waiting for it to close.
  ASSERT_TRUE(wait_until([&] { return Preferences(dir.path()).main_window_position() == QPoint(120, 80); }));

  // A second start over the same folder must read the position saved above.
  build_window();
  EXPECT_EQ(window->pos(), QPoint(120, 80));
  EXPECT_EQ(window->size(), QSize(800, 565));

  // Closing keeps the last place at once.
  window->move(140, 90);
  window->close();
  // Read straight after close with no wait, so close itself must have written the place.
  EXPECT_EQ(Preferences(dir.path()).main_window_position(), QPoint(140, 90));
  build_window();
  EXPECT_EQ(window->pos(), QPoint(140, 90));
}

TEST_F(MainWindowPlace, ASavedPlaceOnNoScreenComesBackOntoOne) {
  // The first window is dropped before its saved place is overwritten, so only the planted value
  // is read at the next start.
  window.reset();
  Preferences(dir.path()).set_main_window_position({30000, -30000});
  build_window();
  // The available geometry leaves out areas such as task bars, so the check demands a place the
  // user can actually reach.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(window->pos())) << window->pos().x() << "," << window->pos().y();
  EXPECT_EQ(window->size(), QSize(800, 565));
}

TEST_F(MainWindowPlace, AWindowNeverMovedWritesNoPlace) {
  window->close();
  window.reset();
  // A window that never moved and then closed must leave no preferences file in the folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "plandesk-preferences.ini"));
}

}  // namespace
}  // namespace plandesk::testing
