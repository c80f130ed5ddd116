// Marks the operator's input as the start of a new command for the machine
// link: a lost link is reported again, and its port opened again, for every
// key press and mouse click the operator gives.
#pragma once

class QObject;

namespace vm::ui {

// Watches the application's input from now on; the watch ends with `owner`.
void WatchOperatorCommands(QObject* owner);

}  // namespace vm::ui
