#include "project/ui/project_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStatusBar>
#include <exception>
#include <functional>
#include <utility>

#include "drawing/errors.h"
#include "drawing/matma.h"
#include "project/ciecie.h"
#include "project/prepare_mode.h"
#include "project/replay.h"
#include "project/simulation_command.h"
#include "project/ui/info_form.h"
#include "project/ui/operator_poll.h"
#include "project/view_settings.h"
#include "shell/interfejs.h"
#include "shell/messages.h"

namespace vm::ui {

namespace {

QColor ToQColor(TColour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The replay's canvas: the window's back buffer. The dots drawn since the
// last flush are shown together, about sixty times a second: showing every
// dot at once would cost a flush to the display per pixel of path. The waits
// keep to a schedule from the start of the replay, so the time the flushes
// and the polls take comes out of the waits and the replay keeps its pace.
class BufferCanvas : public TReplayCanvas {
 public:
  using Clock = std::chrono::steady_clock;

  BufferCanvas(QImage& buffer, QWidget& widget)
      : buffer_(buffer), widget_(widget), due_(Clock::now()), flushed_(due_) {}
  ~BufferCanvas() override { Flush(); }
  BufferCanvas(const BufferCanvas&) = delete;
  BufferCanvas& operator=(const BufferCanvas&) = delete;

  void SetPen(TColour colour, TPenMode mode) override {
    colour_ = ToQColor(colour);
    mode_ = mode;
  }

  void Dot(QPoint p) override {
    QPainter painter(&buffer_);
    painter.setCompositionMode(mode_ == TPenMode::Merge ? QPainter::RasterOp_SourceOrDestination
                                                        : QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(colour_, 1));
    // A circle of radius 1 pixel: the centre and its four neighbours.
    const QPoint dots[] = {p, p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1),
                           p - QPoint(0, 1)};
    painter.drawPoints(dots, 5);
    dirty_ |= QRect(p - QPoint(1, 1), QSize(3, 3));
  }

  void Wait(std::int32_t ms) override {
    Clock::time_point now = Clock::now();
    if (now - flushed_ >= kFlushInterval) {
      Flush();
      now = Clock::now();
    }
    if (ms <= 0) return;
    // A replay held up for long (the window system was busy) goes on from
    // now rather than hurrying to catch up.
    if (now - due_ > kMaxLag) due_ = now;
    due_ += std::chrono::milliseconds(ms);
    while (Clock::now() < due_) {
    }
  }

  void RecalibrateWait() override {
    RecalibrateDelay();
    due_ = Clock::now();
  }

  // Shows the dots drawn since the last flush.
  void Flush() {
    flushed_ = Clock::now();
    if (dirty_.isEmpty()) return;
    widget_.repaint(dirty_.boundingRect());
    dirty_ = QRegion();
  }

 private:
  static constexpr std::chrono::milliseconds kFlushInterval{16};
  static constexpr std::chrono::milliseconds kMaxLag{100};

  QImage& buffer_;
  QWidget& widget_;
  QColor colour_ = Qt::red;
  TPenMode mode_ = TPenMode::Copy;
  QRegion dirty_;
  Clock::time_point due_;      // when the waits asked so far are over
  Clock::time_point flushed_;  // the last flush
};

// An error of the drawing or the replay (a tree or a value out of range): a
// translated message keeps its own text, any other follows the window's text.
void ShowDrawingError(const Error& e) {
  if (const auto* m = dynamic_cast<const MessageError*>(&e)) {
    ShowMessageError(*m);
    return;
  }
  ShowMessageBox(Tr("Project_window", "bladRysowania") + QString::fromStdString(e.what()), true);
}

TShiftState ShiftOf(Qt::KeyboardModifiers m) {
  TShiftState s;
  s.Shift = m.testFlag(Qt::ShiftModifier);
  s.Ctrl = m.testFlag(Qt::ControlModifier);
  s.Alt = m.testFlag(Qt::AltModifier);
  return s;
}

}  // namespace

ProjectWindow::ProjectWindow(QWidget* parent) : QWidget(parent), project_(new TMDIChild) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the back buffer covers the whole window
  setMinimumSize(200, 150);
  setMouseTracking(false);
  project_->TntFormCreate();
  if (project_->RightToLeft) setLayoutDirection(Qt::RightToLeft);
  status_ = new QStatusBar(this);
  status_->setObjectName(QStringLiteral("StatusBar"));
  status_->setSizeGripEnabled(false);
}

ProjectWindow::~ProjectWindow() = default;

namespace {

// While a load or a preparation runs, its progress reports go to the window.
class PreparationScope {
 public:
  explicit PreparationScope(std::function<void(TMDIChild&)> progress) {
    SetPlainCuttingProgress(std::move(progress));
  }
  ~PreparationScope() { SetPlainCuttingProgress({}); }
  PreparationScope(const PreparationScope&) = delete;
  PreparationScope& operator=(const PreparationScope&) = delete;
};

constexpr std::chrono::milliseconds kProgressInterval{250};

}  // namespace

template <typename F>
bool ProjectWindow::prepare(F&& work) {
  bool ok = false;
  {
    PreparationScope scope([this](TMDIChild& w) {
      if (&w == project_.get()) showProgress();
    });
    // Paints meanwhile show what the window showed before (or its background).
    preparing_ = true;
    // A short preparation shows no progress at all.
    lastProgress_ = std::chrono::steady_clock::now();
    struct TDone {
      bool& flag;
      ~TDone() { flag = false; }
    } done{preparing_};
    ok = work();
  }
  syncStatus();
  // The project is drawn once, at once.
  rendered_ = false;
  if (isVisible()) {
    repaint();
  } else {
    update();
  }
  emit projectChanged();
  return ok && !project_->CloseRequested;
}

void ProjectWindow::showProgress() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastProgress_ < kProgressInterval) return;
  lastProgress_ = now;
  syncStatus();
  if (status_->isVisible()) status_->repaint();
}

bool ProjectWindow::reprepare() {
  return prepare([this] {
    bool ok = true;
    ReprepareForCurrentMode(*project_, ok);
    return ok;
  });
}

bool ProjectWindow::load(const QString& fileName) {
  // The caption Load gives the project, shown from the start of the load.
  setWindowTitle(fileName);
  const bool ok = prepare([this, &fileName] { return project_->Load(fileName); });
  syncCaption();
  return ok;
}

void ProjectWindow::syncCaption() { setWindowTitle(project_->Caption); }

void ProjectWindow::syncStatus() {
  if (status_->currentMessage() != project_->StatusBar.SimpleText)
    status_->showMessage(project_->StatusBar.SimpleText);
}

void ProjectWindow::render() {
  const QSize size = this->size();
  if (buffer_.size() != size) buffer_ = QImage(size, QImage::Format_RGB32);
  const std::vector<TStroke> strokes = view_.FormPaint(*project_, size.width(), size.height(),
                                                       status_->height(), ViewSettingsFromKonfig());
  rendered_ = true;
  ++renders_;
  syncStatus();
  if (buffer_.isNull()) return;  // no area yet
  buffer_.fill(ToQColor(kColourBackground));
  QPainter painter(&buffer_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const TStroke& s : strokes) {
    painter.setPen(QPen(ToQColor(s.Colour), 0));  // cosmetic: one pixel wide
    if (s.Pixels.size() == 1) {
      painter.drawPoint(s.Pixels.front());
    } else {
      painter.drawPolyline(s.Pixels.data(), static_cast<int>(s.Pixels.size()));
    }
  }
}

void ProjectWindow::paintNow() {
  try {
    render();
  } catch (const Error& e) {
    rendered_ = false;
    ShowDrawingError(e);
    return;
  }
  repaint();
  if (project_->Simulating) replay();
}

void ProjectWindow::replay() {
  if (buffer_.isNull()) return;
  std::exception_ptr failure;
  {
    OperatorPoll probe;
    BufferCanvas canvas(buffer_, *this);
    replaying_ = true;
    try {
      TReplay(*project_, view_.Transform(), ViewSettingsFromKonfig(), canvas, probe).Run();
    } catch (const Error&) {
      failure = std::current_exception();
    }
    replaying_ = false;
  }
  // Shown once the probe is gone: under it the box would take no key or click.
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const Error& e) {
      ShowDrawingError(e);
    }
  }
}

void ProjectWindow::simulate() {
  if (replaying_) return;
  const TViewSettings s = ViewSettingsFromKonfig();
  SymulacjaClick(*project_, s.Mode, s.CatDir, [this] { paintNow(); });
  // The normal drawing replaces the replayed path.
  rendered_ = false;
  update();
}

void ProjectWindow::paintEvent(QPaintEvent* event) {
  // During a replay the buffer holds the drawing and the path so far; during
  // a preparation it keeps what it held before (the project is drawn once
  // the preparation is over). Otherwise it is drawn again only when the
  // project, its view or the window's size changed since the last drawing.
  if (preparing_ && buffer_.size() != size()) {
    buffer_ = QImage(size(), QImage::Format_RGB32);
    buffer_.fill(ToQColor(kColourBackground));
  } else if (!replaying_ && !preparing_ && (!rendered_ || buffer_.size() != size())) {
    try {
      render();
    } catch (const Error&) {
      buffer_.fill(ToQColor(kColourBackground));
    }
  }
  QPainter p(this);
  p.drawImage(event->rect(), buffer_, event->rect());
}

void ProjectWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int h = status_->sizeHint().height();
  status_->setGeometry(0, height() - h, width(), h);
  rendered_ = false;
  update();
}

void ProjectWindow::mousePressEvent(QMouseEvent* event) {
  TMouseButton button = TMouseButton::Middle;
  if (event->button() == Qt::LeftButton) button = TMouseButton::Left;
  if (event->button() == Qt::RightButton) button = TMouseButton::Right;
  const TProjectView::TAction action = view_.FormMouseDown(
      *project_, button, ShiftOf(event->modifiers()), event->position().toPoint());
  syncStatus();
  if (action == TProjectView::TAction::Repaint) {
    rendered_ = false;
    repaint();
  } else if (action == TProjectView::TAction::ShowInfo) {
    ShowInfoForm(*project_, this);
  }
}

void ProjectWindow::mouseMoveEvent(QMouseEvent* event) {
  if (view_.FormMouseMove(*project_, event->buttons().testFlag(Qt::LeftButton))) {
    rendered_ = false;
    repaint();
  }
}

void ProjectWindow::mouseReleaseEvent(QMouseEvent*) {
  view_.FormMouseUp(*project_);
  syncStatus();
}

void ProjectWindow::closeEvent(QCloseEvent* event) {
  // A window does not go away under its own replay.
  if (replaying_) {
    event->ignore();
    return;
  }
  TCloseAction action = TCloseAction::Free;
  project_->FormClose(action);
  if (action == TCloseAction::None) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace vm::ui
