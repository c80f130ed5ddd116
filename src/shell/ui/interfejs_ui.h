// The toolkit's side of the localisation: its own translation, and the
// right-to-left layout helpers for the windows of a right-to-left language.
#pragma once

class QMenuBar;
class QString;
class QWidget;

namespace vm::ui {

// Installs the toolkit's own translation (the buttons and labels of file
// dialogs and message boxes) for the language file in use, in place of any
// installed before; "US" or a language without one leaves the toolkit in
// English. Returns whether a translation is installed.
bool InstallToolkitTranslation(const QString& loadedLanguageCode);

// Reverses the order of the top-level items of a menu bar; submenus keep
// their order. The menu bar first takes its parent's layout direction.
void ReverseMenu(QMenuBar* menu);

// Mirrors the direct children of `control` horizontally: each child's left
// edge becomes control's width minus its left minus its width. Deeper
// descendants are not moved.
void MirrorControls(QWidget* control);

}  // namespace vm::ui
