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

// A menu item's text and its shortcut (after a tab) each keep their own
// direction.
QString MenuItemText(const QString& text);

// Draws `option` of right-to-left layout with its text through `transform`;
// false (nothing drawn) for an option of another kind or direction.
template <typename Option, typename Draw>
bool DrawWithKeptText(const QStyleOption* option, QString (*transform)(const QString&),
                      const Draw& draw) {
  if (option == nullptr || option->direction != Qt::RightToLeft) return false;
  const auto* typed = qstyleoption_cast<const Option*>(option);
  if (typed == nullptr) return false;
  Option copy(*typed);
  copy.text = transform(copy.text);
  draw(&copy);
  return true;
}

}  // namespace

QString KeepTextDirection(const QString& text) {
  if (text.isEmpty() || HasRightToLeftLetters(text)) return text;
  // Between two left-to-right marks every neutral character (dots, brackets,
  // slashes, blanks) resolves to left to right: the text reads as written.
  return kLeftToRightMark + text + kLeftToRightMark;
}

namespace {
QString MenuItemText(const QString& text) {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  if (tab < 0) return KeepTextDirection(text);
  return KeepTextDirection(text.left(tab)) + QLatin1Char('\t') +
         KeepTextDirection(text.mid(tab + 1));
}
}  // namespace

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
  const auto draw = [&](const QStyleOption* o) {
    QProxyStyle::drawControl(element, o, painter, widget);
  };
  // Menu items and the cells of grids and lists draw their texts directly.
  if (element == CE_MenuItem || element == CE_MenuBarItem) {
    if (DrawWithKeptText<QStyleOptionMenuItem>(option, MenuItemText, draw)) return;
  }
  if (element == CE_ItemViewItem) {
    if (DrawWithKeptText<QStyleOptionViewItem>(option, KeepTextDirection, draw)) return;
  }
  draw(option);
}

void TextDirectionStyle::drawComplexControl(ComplexControl control,
                                            const QStyleOptionComplex* option, QPainter* painter,
                                            const QWidget* widget) const {
  const auto draw = [&](const QStyleOption* o) {
    QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(o), painter,
                                    widget);
  };
  // The title bars of the project windows (file names with their slashes).
  if (control == CC_TitleBar &&
      DrawWithKeptText<QStyleOptionTitleBar>(option, KeepTextDirection, draw)) {
    return;
  }
  draw(option);
}

void InstallTextDirectionStyle() {
  if (dynamic_cast<TextDirectionStyle*>(QApplication::style()) != nullptr) return;
  // The proxy makes its own copy of the platform's style to draw with.
  QApplication::setStyle(new TextDirectionStyle);
}

}  // namespace vm::ui
