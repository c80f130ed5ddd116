// The operator's poll of long work (see operator_poll.h).
#include "project/ui/operator_poll.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QThread>
#include <functional>
#include <memory>

#include "drawing/definicje.h"
#include "project/ciecie.h"

namespace vm::ui {

namespace {
// How often the queue is taken at most: often enough that a key or a click
// stops the work without a noticeable delay.
constexpr std::chrono::milliseconds kPollInterval{10};
}  // namespace

OperatorPoll::OperatorPoll() : next_(std::chrono::steady_clock::now() + kPollInterval) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

OperatorPoll::~OperatorPoll() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool OperatorPoll::aborted() {
  if (aborted_ || AppClosing) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return false;
  next_ = now + kPollInterval;
  polling_ = true;
  loopLevel_ = QThread::currentThread()->loopLevel();
  ++passes_;
  QCoreApplication::processEvents();
  polling_ = false;
  return aborted_ || AppClosing;
}

bool OperatorPoll::eventFilter(QObject* watched, QEvent* event) {
  // Outside a poll, and inside a modal window's own loop opened during one,
  // everything goes where it is sent.
  if (!polling_ || QThread::currentThread()->loopLevel() != loopLevel_)
    return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      aborted_ = true;
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) aborted_ = true;
      return true;
    case QEvent::ShortcutOverride:
      // Taken as the focus widget's own key, so no menu shortcut fires; the
      // key press that follows stops the work.
      event->accept();
      return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Shortcut:
    case QEvent::Timer:
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

void InstallPreparationPoll() {
  SetPlainCuttingProbeFactory([] {
    auto poll = std::make_shared<OperatorPoll>();
    return std::function<bool()>([poll] { return poll->aborted(); });
  });
}

}  // namespace vm::ui
