// Loading a drawing into a project window: reading, joining and
// de-duplication, the project box, the working-area check and the
// preparation for the current work mode; also the first entry position.
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <climits>
#include <exception>
#include <new>

#include "drawing/definicje.h"
#include "drawing/errors.h"
#include "drawing/hpgl.h"
#include "drawing/matma.h"
#include "drawing/rounding.h"
#include "project/drawing_errors.h"
#include "project/figure_collector.h"
#include "project/okno_plt.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/messages.h"

namespace vm {

namespace {

constexpr int kHpglMode = 1;
constexpr int kDxfMode = 2;
// Result code of an open that failed because another process uses the file.
constexpr int kFileInUse = 32;

void ShowMainStatus(const QString& text) {
  if (const auto& show = ProjectHooks().ShowMainStatus) show(text);
}

// What a drawing holds that is not in the project, for the operator.
struct TLeftOut {
  std::int32_t blockRefs = 0;   // block references (INSERT) of the model
  std::int32_t meshes = 0;      // polyface and polygon meshes
  std::int32_t paperSpace = 0;  // entities of the sheet layout
  std::int32_t encoded = 0;     // HPGL encoded polylines
  std::int32_t dots = 0;        // figures without extent
  std::array<std::int32_t, kHpglDrawingInstructions.size()> drawingInstructions{};
  bool scaleIgnored = false;  // HPGL "SC" is not applied

  // "AA 3, CI 529": the drawing instructions left out, by kind.
  QString DrawingInstructions() const {
    QStringList kinds;
    for (std::size_t i = 0; i < drawingInstructions.size(); ++i)
      if (drawingInstructions[i] > 0)
        kinds << QLatin1String(kHpglDrawingInstructions[i]) + QLatin1Char(' ') +
                     QString::number(drawingInstructions[i]);
    return kinds.join(QStringLiteral(", "));
  }

  // One line per kind of thing left out from a project that has figures.
  QStringList Notes() const {
    QStringList out;
    if (blockRefs > 0) out << Tr("Project_window", "pominieteBloki") + QString::number(blockRefs);
    if (meshes > 0) out << Tr("Project_window", "pominieteSiatki") + QString::number(meshes);
    if (encoded > 0)
      out << Tr("Project_window", "pominieteLinieKodowane") + QString::number(encoded);
    const QString drawn = DrawingInstructions();
    if (!drawn.isEmpty()) out << Tr("Project_window", "pominieteInstrukcjeRysujace") + drawn;
    if (dots > 0) out << Tr("Project_window", "pominieteKropki") + QString::number(dots);
    if (scaleIgnored) out << Tr("Project_window", "skalaPominieta");
    return out;
  }

  // Why a drawing without figures is refused: what it holds in their place
  // first, then the rest of what was left out.
  QStringList Refusal() const {
    TLeftOut rest = *this;
    QString reason;
    if (blockRefs > 0) {
      reason = Tr("Project_window", "tylkoBloki") + QString::number(blockRefs);
      rest.blockRefs = 0;
    } else if (encoded > 0) {
      reason = Tr("Project_window", "tylkoLinieKodowane") + QString::number(encoded);
      rest.encoded = 0;
    } else if (!DrawingInstructions().isEmpty()) {
      reason = Tr("Project_window", "tylkoInstrukcjeRysujace") + DrawingInstructions();
      rest.drawingInstructions.fill(0);
    } else if (paperSpace > 0) {
      reason = Tr("Project_window", "tylkoPapier") + QString::number(paperSpace);
    } else if (dots > 0) {
      reason = Tr("Project_window", "tylkoKropki") + QString::number(dots);
      rest.dots = 0;
    } else {
      reason = Tr("Project_window", "zbiorPusty");
    }
    QStringList out = rest.Notes();
    out.prepend(reason);
    return out;
  }
};

std::unique_ptr<tfigura> NewLoadFigure() {
  auto f = std::make_unique<tfigura>();
  f->TurnParent = -1;
  return f;
}

}  // namespace

int ReaderModeFor(const QString& fileName, int fileType) {
  const QString suffix = QFileInfo(fileName).suffix();
  if (suffix.compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0) return kDxfMode;
  if (suffix.compare(QLatin1String("plt"), Qt::CaseInsensitive) == 0) return kHpglMode;
  return fileType;
}

bool TMDIChild::Load(const QString& fileName) {
  FrameAdded = false;
  ConnectorsDone = false;
  PlainCutPath = false;
  PreparationAborted = false;
  const int catDir = Dlgkonfig().CatDir.ItemIndex();
  if (catDir == 0 || catDir == 2) FeedDirection = LoadFeedDirection = 1;
  if (catDir == 1) FeedDirection = LoadFeedDirection = 255;

  ShowMainStatus(Tr("Project_window", "otwieranyPlik") + fileName);
  Caption = fileName;
  TWaitCursor cursor;

  // Every failure leaves the window empty, without a reader, with the cursor
  // restored and its close requested.
  auto fail = [&](const QString& message) {
    Reader.reset();
    Figures.clear();
    cursor.Restore();
    ShowMainStatus(QString());
    ShowMessageBox(message, true);
    RequestClose();
    return false;
  };

  Figures.clear();
  drawing_ = TKeptDrawing{};
  // The file's extension decides the reader where it names one, so a DXF
  // file is never read as HPGL whatever filter the open dialog had.
  FileType = ReaderModeFor(fileName, FileType);
  Reader = std::make_unique<Thpgl>();
  TLeftOut left;
  try {
    const int rc = Reader->Open(fileName, FileType);
    if (rc != 0) {
      if (rc == kFileInUse) return fail(Tr("Project_window", "zbioruUzywaInnyProces"));
      return fail(Tr("Universal", "zbioruNieMoznaOtworzyc") + fileName);
    }
    TFigureCollector collector;
    auto figure = NewLoadFigure();
    while (!Reader->AtEof) {
      Reader->ReadFigure(*figure);
      // A figure without points is reused for the next read.
      if (!figure->Valid) continue;
      if (figure->Width == 0 && figure->Height == 0) {
        // A point (a line of zero length, an arc of radius 0, a polyline of
        // one vertex, a pen put down without a move) has nothing to cut; as
        // a figure it would be linked and cut to like any other.
        left.dots = CheckedAdd<std::int32_t>(left.dots, 1);
        figure = NewLoadFigure();
        continue;
      }
      collector.Add(std::move(figure));
      figure = NewLoadFigure();
    }
    figure.reset();
    PassAngle = 0;
    left.blockRefs = Reader->SkippedBlockRefs;
    left.meshes = Reader->SkippedMeshes;
    left.paperSpace = Reader->SkippedPaperSpace;
    left.encoded = Reader->SkippedEncodedPolylines;
    left.drawingInstructions = Reader->SkippedDrawingInstructions;
    left.scaleIgnored = Reader->ScaleIgnored;
    Reader->Close();
    Reader.reset();
    Figures = collector.Take();
  } catch (const MessageError& e) {
    return fail(MessageErrorText(e));
  } catch (const OverflowError&) {
    // Pieces that each fit, joined into a figure wider than the largest
    // coordinate.
    return fail(Tr("Project_window", "figuraPozaZakresem"));
  } catch (const std::bad_alloc&) {
    return fail(Tr("Universal", "brakPamieci"));
  } catch (const std::exception& e) {
    return fail(DrawingErrorText(fileName, e, "bladOdczytuZbioru"));
  }

  // What the drawing holds but the reader leaves out is told; a drawing
  // that holds nothing else is refused with that reason rather than as an
  // empty file.
  if (Figures.empty()) return fail(left.Refusal().join(QStringLiteral("\r\n")));
  const QStringList leftOut = left.Notes();

  Ustaw_PPiPK();
  // The project box of figures that each fit may still be wider than the
  // largest coordinate.
  if (std::int64_t{MaxX} - MinX > INT32_MAX || std::int64_t{MaxY} - MinY > INT32_MAX)
    return fail(Tr("Project_window", "figuraPozaZakresem"));
  Width = MaxX - MinX;
  Height = MaxY - MinY;
  MaxDepth = 0;
  SelectedFigure = -1;
  // Every later preparation (the settings changed) starts again from here.
  KeepDrawing();
  cursor.Restore();

  StatusBar.SimpleText = Tr("Project_window", "iloscFigur") + QString::number(FigureCount());
  ShowMainStatus(QString());
  if (!leftOut.isEmpty()) ShowMessageBox(leftOut.join(QStringLiteral("\r\n")), false);

  if (PlotterUnitsToMm(Width) > WorkingAreaLimits.X ||
      PlotterUnitsToMm(Height) > WorkingAreaLimits.Y)
    ShowMessageBox(Tr("Main_window", "projektZaDuzy"), true);

  JakiKierunek(-1);
  bool prepared = true;
  try {
    switch (Dlgkonfig().Mode.ItemIndex()) {
      case 0:
        prepared = Dlgkonfig().StolikSwitch.ItemIndex() == 2 ? ciecie() : toczenie();
        break;
      case 1:
        prepared = ciecie_obrotowe();
        break;
      case 2:
      case 3:
        prepared = ciecie();
        break;
      default:
        break;
    }
  } catch (const MessageError& e) {
    return fail(MessageErrorText(e));
  } catch (const std::bad_alloc&) {
    return fail(Tr("Universal", "brakPamieci"));
  } catch (const std::exception& e) {
    return fail(DrawingErrorText(fileName, e));
  }
  if (!prepared) {
    // The preparation has shown its reason; the window closes.
    Figures.clear();
    RequestClose();
    return false;
  }
  return true;
}

double TMDIChild::DajPoz1szegoWjazduWmat() const {
  const tfigura* first = nullptr;
  for (std::int32_t i = 0; i < FigureCount(); ++i) {
    if (i == AxisFigure) continue;
    first = Figures[static_cast<std::size_t>(i)].get();
    break;
  }
  if (first == nullptr || first->Points.empty()) return 0;
  switch (Dlgkonfig().StolikSwitch.ItemIndex()) {
    case 0:
      return PlotterUnitsToMm(first->Points.front().X);
    case 1:
      return PlotterUnitsToMm(first->Points.front().Y);
    default:
      return 0;
  }
}

}  // namespace vm
