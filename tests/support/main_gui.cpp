// Test entry for the widget suites: a home of the process's own, the
// program's own application object (offscreen, or xcb under Xvfb for the GL
// suite), then every test.
#include <gtest/gtest.h>

#include "shell/ui/application.h"
#include "support/test_home.h"

int main(int argc, char** argv) {
  vm::test::ScopedTestHome home;
  vm::ui::TApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  home.KeepIfFailed(result);
  return result;
}
