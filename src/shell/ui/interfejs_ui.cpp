/*
 * Localisation helpers on the toolkit side: one swaps the installed toolkit translation for the
 * one matching the loaded language file, one reverses a menu bar's top-level items, and one
 * mirrors a widget's direct children. The translator lives in a function-local static, so each
 * call first removes and deletes the one installed before.
 */
#include "shell/ui/interfejs_ui.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include "shell/interfejs.h"

namespace vm::ui {

bool InstallToolkitTranslation(const QString& loadedLanguageCode) {
  // QPointer turns null if the translator is destroyed elsewhere, for example with the application
  // object that parents it, so the removal below never touches a dead object.
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  const QString name = ToolkitLanguageOf(loadedLanguageCode);
  // The previous translator is already gone at this point, so a language without a toolkit name
  // leaves no translation installed.
  if (name.isEmpty()) return false;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_") + name,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

void ReverseMenu(QMenuBar* menu) {
  if (menu == nullptr) return;
  const QList<QAction*> items = menu->actions();
  if (items.isEmpty()) return;
  if (QWidget* parent = menu->parentWidget()) menu->setLayoutDirection(parent->layoutDirection());
  // For i = 0 .. n-1 the item that is currently last moves to position i.
  const qsizetype n = items.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QList<QAction*> now = menu->actions();
    QAction* last = now.back();
    // Trace for [A,B,C]: i=0 moves C before A giving [C,A,B]; i=1 moves B before A giving [C,B,A];
    // i=2 finds A already at index 2 and skips.
    if (now.indexOf(last) == i) continue;
    menu->removeAction(last);
    menu->insertAction(menu->actions().at(i), last);
  }
}

void MirrorControls(QWidget* control) {
  if (control == nullptr) return;
  const int width = control->width();
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    // Example: width 100, child at x=10 and 20 wide lands at x=70.
    child->move(width - child->x() - child->width(), child->y());
  }
}

}  // namespace vm::ui
