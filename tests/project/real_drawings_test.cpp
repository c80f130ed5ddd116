// Operators' drawings taken along the whole road: every ".dxf" and ".plt" file
// of the folder named by VM_REAL_DRAWINGS (without it, the small corpus of
// real drawings in tests/data/real) is opened as a project window's load
// opens it, in every work mode; the job the cut sequencer writes is decoded,
// and a plain-cutting job is laid over its drawing (every drawn figure reached,
// every drawn edge cut, nothing cut through the drawing). One line per file and
// mode tells what the operator would see and how long it took. Every DXF
// drawing's figures are also compared with an independent reading of the
// file (tests/scripts/dxf_reference.py, on ezdxf).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/definicje.h"
#include "drawing/errors.h"
#include "drawing/hpgl.h"
#include "drawing/matma.h"
#include "job_check.h"
#include "machine/job_settings.h"
#include "machine/machine_globals.h"
#include "project/ciecie.h"
#include "project/okno_plt.h"
#include "project/turning.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "sim/job_decoder.h"
#include "support/test_support.h"

namespace vm {
namespace {

struct Road {
  int mode;    // 0 turning, 1 rotary cutting, 2 cutting, 3 serial cutting
  int stolik;  // 0 spindle, 1 table, 2 none
  const char* name;
};

constexpr Road kRoads[] = {{2, 2, "cut"},         {3, 2, "serial"},    {0, 0, "turn-spindle"},
                           {0, 1, "turn-table"},  {0, 2, "turn-none"}, {1, 0, "rotary-spindle"},
                           {1, 1, "rotary-table"}};

TJobOutputMode CodeOf(const TMDIChild& w, const Road& road) {
  if (road.mode == 0 && road.stolik == 0) return JobTurningSpindle;
  if (road.mode == 0 && road.stolik == 1) return JobTurningTable;
  if (road.mode == 1) return w.HorizontalAxis ? JobRotarySpindle : JobRotaryTable;
  if (road.mode == 3) return JobSerialCutting;
  return JobPlainCutting;
}

QString OneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" / "));
  text.replace(QLatin1Char('\n'), QLatin1String(" / "));
  return text;
}

// With VM_REAL_DUMP naming a folder, the prepared figures of each drawing are
// written there as text ("F kind" then one "X Y" line per point) to be drawn
// and looked at.
void DumpFigures(const TMDIChild& w, const QString& name) {
  const QString folder = QString::fromLocal8Bit(qgetenv("VM_REAL_DUMP"));
  if (folder.isEmpty()) return;
  QFile out(folder + QStringLiteral("/") + name + QStringLiteral(".pts"));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QByteArray text;
  for (const auto& f : w.Figures) {
    text += "F " + QByteArray::number(f->Kind) + "\n";
    for (const TPointI& p : f->Points)
      text += QByteArray::number(p.X) + " " + QByteArray::number(p.Y) + "\n";
  }
  out.write(text);
}

// The folder of drawings: VM_REAL_DRAWINGS, or the corpus in the sources.
QString DrawingsFolder() {
  const QString named = QString::fromLocal8Bit(qgetenv("VM_REAL_DRAWINGS"));
  return named.isEmpty() ? test::DataPath(QStringLiteral("real")) : named;
}

// The drawings of the folder (VM_REAL_ONLY: those whose name holds it).
QFileInfoList Drawings(const QStringList& patterns) {
  const QString only = QString::fromLocal8Bit(qgetenv("VM_REAL_ONLY"));
  QFileInfoList out;
  for (const QFileInfo& f : QDir(DrawingsFolder()).entryInfoList(patterns, QDir::Files, QDir::Name))
    if (only.isEmpty() || f.fileName().contains(only)) out << f;
  return out;
}

TEST(RealDrawings, OpenRoadInEveryMode) {
  if (!QFileInfo(DrawingsFolder()).isDir()) GTEST_SKIP() << "no folder of drawings";
  ASSERT_TRUE(InstallLanguageFile(test::DataPath("../../lang/Velmarosta_US.xml")));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString job = dir.filePath(QStringLiteral("out.cn"));

  const QFileInfoList files = Drawings({"*.dxf", "*.plt"});
  ASSERT_FALSE(files.isEmpty()) << DrawingsFolder().toStdString();
  for (const QFileInfo& file : files) {
    for (const Road& road : kRoads) {
      ResetDlgkonfig();
      ResetDrawingGlobals();
      Machine.Reset();
      ResetProjectHooks();
      InstallPlainCutting();
      InstallTurning();
      Dlgkonfig().Mode.SetItemIndex(road.mode);
      Dlgkonfig().StolikSwitch.SetItemIndex(road.stolik);
      ScopedMessageRecorder messages(ModalResult::No);

      QElapsedTimer clock;
      clock.start();
      TMDIChild w;
      const bool loaded = w.Load(file.absoluteFilePath());
      const qint64 loadMs = clock.elapsed();
      QString line = QStringLiteral("%1 %2: %3 ms").arg(file.fileName(), road.name).arg(loadMs);
      if (loaded && road.mode == 2) DumpFigures(w, file.fileName());
      if (loaded) {
        std::int32_t drawn = 0, connectors = 0;
        for (const auto& f : w.Figures) (f->Kind == 0 ? drawn : connectors) += 1;
        line += QStringLiteral(", %1 figures (%2 added), %3 x %4 mm")
                    .arg(drawn)
                    .arg(connectors)
                    .arg(PlotterUnitsToMm(w.Width), 0, 'f', 1)
                    .arg(PlotterUnitsToMm(w.Height), 0, 'f', 1);
        if (road.mode >= 2 || (road.mode == 0 && road.stolik == 2)) {
          const auto unreached = UnreachedFigures(w);
          if (!unreached.empty())
            line += QStringLiteral(", unreached: ") + FigureNumbers(unreached, 8);
          EXPECT_TRUE(unreached.empty()) << file.fileName().toStdString() << " " << road.name;
        }
        QFile::remove(job);
        const TJobOutputMode code = CodeOf(w, road);
        w.CutFrame = true;
        clock.restart();
        try {
          JobSettings settings = CurrentJobSettings(code, &w, 1, false);
          settings.ReadStatus = nullptr;
          w.SaveJob(code, job, 0, w.FigureCount() - 1, road.mode == 3 ? 0.5 : 0, settings);
          const QByteArray bytes = test::ReadAll(job);
          const sim::JobDecodeResult decoded = sim::DecodeJob(bytes);
          line += QStringLiteral(", job %1 bytes in %2 ms").arg(bytes.size()).arg(clock.elapsed());
          EXPECT_TRUE(decoded.ok()) << file.fileName().toStdString() << " " << road.name << ": "
                                    << decoded.error.toStdString();
          if ((code == JobPlainCutting || code == JobSerialCutting) && bytes.size() > 0) {
            // Laid over the drawing at scale 100 %, without calibration.
            JobSettings plain;
            plain.JobOutputMode = JobPlainCutting;
            plain.Mode = road.mode;
            QFile::remove(job);
            w.save_ciecie(job, 0, 0, w.FigureCount() - 1, plain);
            const QStringList problems = test::JobProblems(w, test::ReadAll(job));
            if (!problems.isEmpty())
              line += QStringLiteral(", %1 problems: ").arg(problems.size()) +
                      problems.mid(0, 3).join(QStringLiteral("; "));
            // The job cuts every drawn edge and nothing through the drawing.
            EXPECT_TRUE(problems.isEmpty()) << file.fileName().toStdString() << " " << road.name;
          }
        } catch (const MessageError& e) {
          line += QStringLiteral(", job refused: ") + OneLine(MessageErrorText(e));
        } catch (const std::exception& e) {
          line += QStringLiteral(", job failed: ") + QString::fromLocal8Bit(e.what());
        }
      } else {
        line += QStringLiteral(", not opened");
      }
      for (const MessageRequest& r : messages.requests)
        line += QStringLiteral(" [%1: %2]")
                    .arg(r.icon == MessageIcon::Error ? QStringLiteral("error")
                                                      : QStringLiteral("info"),
                         OneLine(r.text));
      std::printf("%s\n", line.toLocal8Bit().constData());
      std::fflush(stdout);
      // Whatever the operator saw comes from the language file.
      for (const MessageRequest& r : messages.requests)
        EXPECT_FALSE(r.text.startsWith(QLatin1String("error")) ||
                     r.text.contains(QLatin1String("std::")))
            << r.text.toStdString();
    }
  }
}

// One figure's box and closure, in plotter units.
struct TBoxFigure {
  QString kind;
  bool closed = false;
  bool fitOnly = false;  // a spline through fit points alone
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

double BoxApart(const TBoxFigure& a, const TBoxFigure& b) {
  return std::max({std::abs(a.minX - b.minX), std::abs(a.minY - b.minY), std::abs(a.maxX - b.maxX),
                   std::abs(a.maxY - b.maxY)});
}

// The independent reading: the script's figures, converted as the reader
// converts drawing units (millimetres; $LTSCALE 0.000394 marks inches).
bool ReferenceFigures(const QString& file, std::vector<TBoxFigure>& out, QString& error) {
  const QString script = test::DataPath(QStringLiteral("../scripts/dxf_reference.py"));
  // Debian's interpreter, where python3-ezdxf is installed.
  const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                             ? QStringLiteral("/usr/bin/python3")
                             : QStringLiteral("python3");
  QProcess p;
  p.start(python, {script, file});
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    error = QStringLiteral("the reference reader failed: ") +
            QString::fromLocal8Bit(p.readAllStandardError()).left(400);
    return false;
  }
  double factor = 40;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> w = line.simplified().split(' ');
    if (w.value(0) == "error") {
      error = QString::fromLocal8Bit(line);
      return false;
    }
    if (w.value(0) == "ltscale" && std::abs(w.value(1).toDouble() - 0.000394) < 0.000001)
      factor = 40 * 25.4;
    if (w.value(0) != "figure" || w.size() != 8) continue;
    TBoxFigure f;
    f.kind = QString::fromLatin1(w[1]);
    f.closed = w[2] == "1";
    f.fitOnly = w[3] == "1";
    f.minX = w[4].toDouble() * factor;
    f.minY = w[5].toDouble() * factor;
    f.maxX = w[6].toDouble() * factor;
    f.maxY = w[7].toDouble() * factor;
    out.push_back(f);
  }
  return true;
}

// Every figure the reader makes of a real DXF drawing (one per entity of the
// model space, before joining) against the independent reading: as many
// figures, each with the box of its counterpart within 0.15 mm (a spline
// through fit points alone, whose curve the two readers fit differently,
// within 2 % of its size) and the same closure.
TEST(RealDrawings, DxfFiguresMatchAnIndependentReading) {
  if (!QFileInfo(DrawingsFolder()).isDir()) GTEST_SKIP() << "no folder of drawings";
  const QFileInfoList files = Drawings({"*.dxf"});
  if (files.isEmpty()) GTEST_SKIP() << "no DXF drawings";
  constexpr double kTolerance = 6;  // plotter units: 0.15 mm
  for (const QFileInfo& file : files) {
    SCOPED_TRACE(file.fileName().toStdString());
    std::vector<TBoxFigure> reference;
    QString error;
    if (!ReferenceFigures(file.absoluteFilePath(), reference, error)) {
      ADD_FAILURE() << error.toStdString();
      continue;
    }

    ResetDrawingGlobals();
    std::vector<TBoxFigure> read;
    try {
      Thpgl reader;
      ASSERT_EQ(reader.Open(file.absoluteFilePath(), 2), 0);
      while (!reader.AtEof) {
        tfigura f;
        reader.ReadFigure(f);
        if (!f.Valid) continue;
        read.push_back({QString(), !f.Open, false, double(f.fig_pp.X), double(f.fig_pp.Y),
                        double(f.fig_pk.X), double(f.fig_pk.Y)});
      }
      reader.Close();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "refused: " << e.what();
      continue;
    }
    EXPECT_EQ(read.size(), reference.size());

    // Each reference figure with the nearest unmatched figure read.
    std::vector<char> used(read.size(), 0);
    int mismatched = 0;
    for (const TBoxFigure& r : reference) {
      std::size_t best = read.size();
      for (std::size_t i = 0; i < read.size(); ++i)
        if (!used[i] && (best == read.size() || BoxApart(read[i], r) < BoxApart(read[best], r)))
          best = i;
      const double size = std::hypot(r.maxX - r.minX, r.maxY - r.minY);
      const double tolerance = r.fitOnly ? std::max(kTolerance, 0.02 * size) : kTolerance;
      const bool found = best < read.size() && BoxApart(read[best], r) <= tolerance;
      // A figure without extent has no closure.
      const bool dot = r.maxX - r.minX < 1 && r.maxY - r.minY < 1;
      if (found) used[best] = 1;
      if (!found || (!dot && read[best].closed != r.closed)) {
        if (++mismatched <= 5)
          ADD_FAILURE() << r.kind.toStdString() << (r.closed ? " closed" : " open") << " box ("
                        << r.minX << ", " << r.minY << ") - (" << r.maxX << ", " << r.maxY << ")"
                        << (found ? (read[best].closed ? ": read closed" : ": read open")
                                  : ": no figure read with that box");
      }
    }
    EXPECT_EQ(mismatched, 0);
    std::printf("%s: %zu figures, %d unlike the independent reading\n",
                file.fileName().toLocal8Bit().constData(), reference.size(), mismatched);
  }
}

}  // namespace
}  // namespace vm
