// Right to left with the English fallback texts: each text keeps its own
// reading direction (its punctuation stays where it was written), placed
// where the right-to-left layout puts it. Drawn on a real display: the
// offscreen platform lays such texts out left to right in any case.
#include "shell/ui/text_direction_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>

namespace vm::ui {
namespace {

// A button (its text centred) as a right-to-left window shows it, and the
// same button in a left-to-right window: the same picture when the text
// keeps its own direction.
std::pair<QImage, QImage> Buttons(const QString& text, QStyle* style) {
  const auto grab = [&](Qt::LayoutDirection direction) {
    // As the main window sets it for a right-to-left language.
    qApp->setLayoutDirection(direction);
    QPushButton button(text);
    button.setLayoutDirection(direction);
    if (style != nullptr) button.setStyle(style);
    button.resize(240, 30);
    return button.grab().toImage();
  };
  const QImage rtl = grab(Qt::RightToLeft);
  const QImage ltr = grab(Qt::LeftToRight);
  return {rtl, ltr};
}

TEST(TextDirection, FallbackTextsKeepTheirPunctuationInARightToLeftLayout) {
  TextDirectionStyle style;
  for (const char* text : {"Move by...", "Working power [%]", "/home/cuts/part.plt"}) {
    SCOPED_TRACE(text);
    const auto [rtl, ltr] = Buttons(QString::fromLatin1(text), &style);
    EXPECT_EQ(rtl, ltr);
    // Without the style the punctuation moves: the comparison sees it.
    const auto [plainRtl, plainLtr] = Buttons(QString::fromLatin1(text), nullptr);
    EXPECT_NE(plainRtl, plainLtr);
  }
}

TEST(TextDirection, RightToLeftTextsAreLeftAsTheyAre) {
  const QString arabic = QString::fromUtf8("تحريك...");
  EXPECT_EQ(KeepTextDirection(arabic), arabic);
  EXPECT_EQ(KeepTextDirection(QString()), QString());
  EXPECT_EQ(KeepTextDirection(QStringLiteral("a.")).size(), 4);
}

}  // namespace
}  // namespace vm::ui
