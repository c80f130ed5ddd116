/*
 * Builds a fixed-size dialog of caption and value label pairs, and fills them from a project. The
 * texts themselves come from `form_`: `FormPaint` computes them from the project, and `showTexts`
 * copies them into the labels found by object name. `ShowInfoForm` reuses one dialog, creating it
 * on first use, then fills it and shows it modally. If filling throws an `Error`, a message box
 * appears instead and the dialog is not shown.
 */
#include "project/ui/info_form.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "drawing/errors.h"
#include "project/okno_plt.h"
#include "shell/interfejs.h"
#include "shell/messages.h"

namespace vm::ui {

namespace {
constexpr int kLabelHeight = 13;
constexpr int kLabelFontPixels = 11;
}  // namespace

InfoForm::InfoForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("infoform"));
  setFixedSize(488, 156);
  // The form's fixed geometry holds one line of 13 pixels per label: the
  // text is set at a size whose line fits that height.
  QFont small = font();
  small.setPixelSize(kLabelFontPixels);
  setFont(small);
  // Must run before `RightToLeft` is read on the next line and before `showTexts` reads the texts.
  form_.FormCreate();
  if (form_.RightToLeft) setLayoutDirection(Qt::RightToLeft);
  addLabel("Labelfile", 0, 6, 150, true);
  addLabel("fname", 160, 6, 313, false);
  addLabel("Labelkonf", 0, 24, 150, true);
  addLabel("konfigname", 160, 24, 313, false);
  addLabel("Labelszer", 0, 40, 150, true);
  addLabel("szerokosc", 160, 40, 69, false);
  addLabel("Labelwys", 0, 58, 150, true);
  addLabel("wysokosc", 160, 58, 69, false);
  addLabel("Labeldlug", 0, 76, 150, true);
  // A width of 0 falls back to 313 in `addLabel`, the same width as `fname`.
  addLabel("totlen", 160, 76, 0, false);
  addLabel("Labeltime", 0, 94, 150, true);
  addLabel("total_time", 160, 94, 105, false);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setGeometry(64, 120, 85, 29);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  showTexts();
}

QLabel* InfoForm::addLabel(const char* name, int left, int top, int width, bool caption) {
  auto* l = new QLabel(this);
  l->setObjectName(QString::fromLatin1(name));
  // Numbers and names read left to right even in a right-to-left form.
  l->setLayoutDirection(Qt::LeftToRight);
  l->setTextFormat(Qt::PlainText);
  if (caption) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setGeometry(left, top, width > 0 ? width : 313, kLabelHeight);
  return l;
}

// Looks the label up by object name; `showTexts` skips any name that finds no label.
QLabel* InfoForm::label(const QString& name) const { return findChild<QLabel*>(name); }

void InfoForm::showTexts() {
  setWindowTitle(form_.Caption);
  const std::pair<const char*, const QString*> texts[] = {
      {"Labelfile", &form_.Labelfile}, {"Labelkonf", &form_.Labelkonf},
      {"Labelszer", &form_.Labelszer}, {"Labelwys", &form_.Labelwys},
      {"Labeldlug", &form_.Labeldlug}, {"Labeltime", &form_.Labeltime},
      {"fname", &form_.fname},         {"konfigname", &form_.konfigname},
      {"szerokosc", &form_.szerokosc}, {"wysokosc", &form_.wysokosc},
      {"totlen", &form_.totlen},       {"total_time", &form_.total_time}};
  for (const auto& [name, text] : texts) {
    QLabel* l = label(QString::fromLatin1(name));
    if (l == nullptr) continue;
    l->setText(*text);
    // A value longer than its label's width grows the label to the right
    // rather than losing its unit.
    const int needed = l->sizeHint().width();
    // Only value labels grow; the right-aligned captions keep their width.
    if (l->alignment() & Qt::AlignRight) continue;
    // The growth is capped at the dialog's right edge: a value at x 160 needing 350 pixels gets
    // 488 - 160 = 328.
    if (needed > l->width()) l->resize(std::min(needed, width() - l->x()), kLabelHeight);
  }
}

void InfoForm::fill(const TMDIChild& project) {
  form_.FormPaint(InfoInputFrom(project));
  showTexts();
}

namespace {

QPointer<InfoForm>& Instance() {
  // The `QPointer` becomes null once the dialog is destroyed, so the next call builds a new one.
  static QPointer<InfoForm> form;
  return form;
}

}  // namespace

void CreateInfoForm(QWidget* parent) {
  QPointer<InfoForm>& form = Instance();
  // Only the first call's parent counts; its top-level window owns the dialog, and later parents
  // are ignored.
  if (!form) form = new InfoForm(parent ? parent->window() : nullptr);
}

void ShowInfoForm(const TMDIChild& project, QWidget* parent) {
  CreateInfoForm(parent);
  QPointer<InfoForm>& form = Instance();
  try {
    form->fill(project);
  } catch (const Error& e) {
    // Returns before `exec`, so a failed fill never shows a half-filled dialog.
    ShowMessageBox(Tr("Info", "bladObliczen") + QString::fromStdString(e.what()), true);
    return;
  }
  form->exec();
}

}  // namespace vm::ui
