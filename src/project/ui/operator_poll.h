// The operator's poll of long work on the GUI thread (the path preparation,
// the simulation replay). While the work runs the other windows do not react:
// each poll takes what waits in the queue and discards the operator's input
// (every key and mouse event, so a right click opens no window and no menu key
// starts another command) and the timers' ticks (the timers fire again once
// the work is over, so no poll of another window opens a box in the middle
// of it). A key press or a left-button press stops the work. Painting and the
// window system's own events go on, and closing the program stops the work
// too. A modal window that does open inside a poll (an error box of queued
// work) is the operator's: its own event loop gets every key and click.
#pragma once

#include <QObject>
#include <chrono>

#include "machine/abort_probe.h"

namespace vm::ui {

class OperatorPoll : public QObject, public AbortProbe {
 public:
  OperatorPoll();
  ~OperatorPoll() override;
  OperatorPoll(const OperatorPoll&) = delete;
  OperatorPoll& operator=(const OperatorPoll&) = delete;

  // True once the operator pressed a key or the left button, or the program
  // is closing. The queue is taken every few milliseconds at most, the first
  // time a few milliseconds after the work began: a key is still seen at
  // once, and a loop may ask after every small step.
  bool aborted() override;

  // Number of queue passes made (tests count them).
  int passes() const { return passes_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool aborted_ = false;
  bool polling_ = false;
  int loopLevel_ = 0;
  int passes_ = 0;
  std::chrono::steady_clock::time_point next_{};
};

// Makes the plain-cutting preparation poll the operator through an
// OperatorPoll that lives as long as one preparation.
void InstallPreparationPoll();

}  // namespace vm::ui
