// A home of its own for each test process. HOME, the XDG folders and TMPDIR
// point into a fresh temporary folder before the application object exists,
// so that what Qt (the file dialog's history in QtProject.conf), Mesa (its
// shader cache) and the tests themselves write never reaches the user's own
// home or a name in the shared temporary folder that another user's run would
// meet. The folder goes when the process ends; after a failed test it stays,
// and its path is printed, for a look at what the test left.
#pragma once

#include <QTemporaryDir>

namespace vm::test {

class ScopedTestHome {
 public:
  ScopedTestHome();
  ScopedTestHome(const ScopedTestHome&) = delete;
  ScopedTestHome& operator=(const ScopedTestHome&) = delete;

  // Called with the result of RUN_ALL_TESTS: a failed run keeps the folder.
  void KeepIfFailed(int result);

 private:
  QTemporaryDir root_;
};

}  // namespace vm::test
