// A message box shown from inside running work and answered from the
// keyboard, for the tests of the operator's poll.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "shell/messages.h"

namespace vm::test {

struct KeyedBox {
  bool shown = false;        // the box was the active modal window
  bool closedByKey = false;  // the key closed it (else it was closed after 5 s)
};

// Shows a message box through the installed handler; once its own loop runs,
// `key` is typed into the active modal window.
inline KeyedBox ShowBoxAndType(Qt::Key key, const QString& text) {
  KeyedBox result;
  bool forced = false;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    result.shown = box != nullptr;
    if (box) QTest::keyClick(box, key);
  });
  // Should the key not close it, the test goes on all the same.
  QTimer fallback;
  fallback.setSingleShot(true);
  QObject::connect(&fallback, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      forced = true;
      box->close();
    }
  });
  fallback.start(5000);
  ShowMessageBox(text, true);
  result.closedByKey = result.shown && !forced;
  return result;
}

}  // namespace vm::test
