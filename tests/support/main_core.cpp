// Test entry for the headless suites: a home of the process's own, a
// QCoreApplication, then every test.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/test_home.h"

int main(int argc, char** argv) {
  vm::test::ScopedTestHome home;
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  home.KeepIfFailed(result);
  return result;
}
