// Runs the GoogleTest cases of a window test inside one QApplication,
// scaled when built with PLANDESK_TEST_SCALE_FACTOR.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef PLANDESK_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", PLANDESK_TEST_SCALE_FACTOR);
#endif
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
