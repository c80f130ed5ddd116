#include "machine/ui/operator_commands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include "machine/ploter.h"

namespace vm::ui {

namespace {

class OperatorCommandWatch : public QObject {
 public:
  explicit OperatorCommandWatch(QObject* owner) : QObject(owner) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~OperatorCommandWatch() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    bool input = false;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // Every key press is first offered to the shortcuts in this form,
        // also one that a menu command takes (F2, F5) and that then comes no
        // further. A held key's repeats continue the command it began.
        input = !static_cast<QKeyEvent*>(event)->isAutoRepeat();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        input = event->spontaneous();
        break;
      default:
        break;
    }
    // The key or click that closes a message box answers it: the command
    // that raised the box goes on and is not a new one.
    (void)watched;
    if (input &&
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) == nullptr) {
      NewOperatorCommand();
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void WatchOperatorCommands(QObject* owner) { new OperatorCommandWatch(owner); }

}  // namespace vm::ui
