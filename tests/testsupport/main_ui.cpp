#include <gtest/gtest.h>

#include <QApplication>

#include "app/gridrights.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallGridRights();  // as the program does: the grids ask the operator's rights
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
