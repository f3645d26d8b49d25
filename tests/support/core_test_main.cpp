// Runs the GoogleTest cases of a test below the windows inside one
// QCoreApplication: an event loop, no display and no window library.

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
