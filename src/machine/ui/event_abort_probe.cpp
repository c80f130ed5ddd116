#include "machine/ui/event_abort_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "drawing/definicje.h"

namespace vm::ui {

EventAbortProbe::EventAbortProbe() { QCoreApplication::instance()->installEventFilter(this); }

EventAbortProbe::~EventAbortProbe() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool EventAbortProbe::aborted() {
  QCoreApplication::processEvents();
  // The program is being closed: nothing may go on moving the machine.
  return aborted_ || AppClosing;
}

bool EventAbortProbe::eventFilter(QObject* watched, QEvent* event) {
  // A window closed while the loop runs (its close box, Alt+F4, the window
  // manager) ends the loop as a key would; the window still closes.
  if (event->type() == QEvent::Close && watched->isWidgetType()) {
    const auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType type = w->windowType();
    if (w->isWindow() && type != Qt::ToolTip && type != Qt::Popup) aborted_ = true;
    return QObject::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress ||
      (event->type() == QEvent::MouseButtonPress &&
       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)) {
    aborted_ = true;
    return true;  // taken off the queue, not delivered
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vm::ui
