#include "shell/ui/text_direction_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace vm::ui {

namespace {

constexpr QChar kLeftToRightMark(0x200E);

bool HasRightToLeftLetters(const QString& text) {
  for (const QChar c : text) {
    switch (c.direction()) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

QString KeepTextDirection(const QString& text) {
  if (text.isEmpty() || HasRightToLeftLetters(text)) return text;
  // Between two left-to-right marks every neutral character (dots, brackets,
  // slashes, blanks) resolves to left to right: the text reads as written.
  return kLeftToRightMark + text + kLeftToRightMark;
}

TextDirectionStyle::TextDirectionStyle() = default;

void TextDirectionStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                      const QPalette& pal, bool enabled, const QString& text,
                                      QPalette::ColorRole textRole) const {
  const bool rightToLeft = painter != nullptr && painter->layoutDirection() == Qt::RightToLeft;
  QProxyStyle::drawItemText(painter, rect, flags, pal, enabled,
                            rightToLeft ? KeepTextDirection(text) : text, textRole);
}

void TextDirectionStyle::drawControl(ControlElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
  // Menu items draw their texts directly.
  if ((element == CE_MenuItem || element == CE_MenuBarItem) && option != nullptr &&
      option->direction == Qt::RightToLeft) {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      QStyleOptionMenuItem copy(*item);
      // The shortcut follows a tab in the item's text: each part keeps its
      // own direction.
      const qsizetype tab = copy.text.indexOf(QLatin1Char('\t'));
      copy.text = tab < 0 ? KeepTextDirection(copy.text)
                          : KeepTextDirection(copy.text.left(tab)) + QLatin1Char('\t') +
                                KeepTextDirection(copy.text.mid(tab + 1));
      QProxyStyle::drawControl(element, &copy, painter, widget);
      return;
    }
  }
  // The cells of grids and lists (file names, point lines).
  if (element == CE_ItemViewItem && option != nullptr && option->direction == Qt::RightToLeft) {
    if (const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
      QStyleOptionViewItem copy(*cell);
      copy.text = KeepTextDirection(copy.text);
      QProxyStyle::drawControl(element, &copy, painter, widget);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TextDirectionStyle::drawComplexControl(ComplexControl control,
                                            const QStyleOptionComplex* option, QPainter* painter,
                                            const QWidget* widget) const {
  // The title bars of the project windows (file names with their slashes).
  if (control == CC_TitleBar && option != nullptr && option->direction == Qt::RightToLeft) {
    if (const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
      QStyleOptionTitleBar copy(*bar);
      copy.text = KeepTextDirection(copy.text);
      QProxyStyle::drawComplexControl(control, &copy, painter, widget);
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void InstallTextDirectionStyle() {
  if (dynamic_cast<TextDirectionStyle*>(QApplication::style()) != nullptr) return;
  // The proxy makes its own copy of the platform's style to draw with.
  QApplication::setStyle(new TextDirectionStyle);
}

}  // namespace vm::ui
