/*
 * Gives the test process a home of its own under a fresh temporary folder. The constructor creates
 * that folder, or ends the process with status 1. It passes on the X cookie, then creates and
 * exports HOME, the four XDG folders and TMPDIR, and puts QStandardPaths in test mode.
 * KeepIfFailed, called after the run, turns off auto-removal when the run failed.
 */
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

namespace vm::test {
namespace {

// mkpath also creates missing parents, and the third argument of setenv replaces any value already
// set.
void SetFolder(const char* name, const QString& path) {
  QDir().mkpath(path);
  setenv(name, QFile::encodeName(path).constData(), 1);
}

}  // namespace

// The root is placed under the temporary path as it was at start, because TMPDIR is only changed
// below. QTemporaryDir replaces the XXXXXX with a unique name.
ScopedTestHome::ScopedTestHome()
    : root_(QDir::tempPath() + QStringLiteral("/velmarosta-test-XXXXXX")) {
  if (!root_.isValid()) {
    std::fprintf(stderr, "test home: cannot create a temporary folder in %s\n",
                 qPrintable(QDir::tempPath()));
    std::exit(1);
  }
  // The X server's cookie is found through the real home unless named.
  const QByteArray realHome = qgetenv("HOME");
  // This must run while HOME is still the real one; after the switch the X server's cookie would
  // be looked for in the empty new home.
  if (qEnvironmentVariableIsEmpty("XAUTHORITY") && !realHome.isEmpty() &&
      QFile::exists(QFile::decodeName(realHome) + QStringLiteral("/.Xauthority")))
    setenv("XAUTHORITY", (realHome + "/.Xauthority").constData(), 1);

  const QString home = root_.filePath(QStringLiteral("home"));
  SetFolder("HOME", home);
  SetFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
  SetFolder("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
  SetFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
  SetFolder("XDG_STATE_HOME", home + QStringLiteral("/.local/state"));
  SetFolder("TMPDIR", root_.filePath(QStringLiteral("tmp")));
  QStandardPaths::setTestModeEnabled(true);
}

void ScopedTestHome::KeepIfFailed(int result) {
  if (result == 0) return;
  root_.setAutoRemove(false);
  std::fprintf(stderr, "The test's home and temporary files are kept in %s\n",
               qPrintable(root_.path()));
}

}  // namespace vm::test
