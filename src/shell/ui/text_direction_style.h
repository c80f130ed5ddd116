// Texts keep their own reading direction inside a right-to-left layout.
//
// A right-to-left language without a language file of its own reads the
// English texts of the fallback file. Laid out right to left, a text such as
// "Move by..." would show its trailing punctuation at its left ("...Move
// by") and "Working power [%]" would read "[%] Working power": the layout
// direction decides where neutral characters go. The style below draws each
// text that holds no right-to-left letter as one left-to-right run, placed
// where the right-to-left layout puts it: labels and buttons, group boxes,
// menus, grid and list cells, and the project windows' title bars.
#pragma once

#include <QProxyStyle>
#include <QString>

namespace vm::ui {

// `text` with its own direction kept in a right-to-left paragraph: a text
// without right-to-left letters is enclosed in left-to-right marks; any other
// text is returned as it is.
QString KeepTextDirection(const QString& text);

class TextDirectionStyle : public QProxyStyle {
 public:
  TextDirectionStyle();

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                    bool enabled, const QString& text,
                    QPalette::ColorRole textRole = QPalette::NoRole) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Makes the application draw its texts through TextDirectionStyle.
void InstallTextDirectionStyle();

}  // namespace vm::ui
