// File > Open as the operator uses it: the drawing opened through the real
// main window and project window (offscreen unless QT_QPA_PLATFORM names
// another platform), with the preparation, its poll of the operator and its
// progress reports installed as the program installs them; beside it, in the
// same run, the same load without a window and one paint of the prepared
// project. Goal: through the window within 1.5 times the load without a
// window plus one paint.
//
// Counters (medians): headless_ms (the load without a window), paint_ms (one
// paint), window_ms (the open through the window until the project is shown),
// ratio = window / (headless + paint).
//
// The settings benchmark closes the settings dialog over the prepared plate of
// letters: in cutting a complete project is only drawn again.
//
// The replay benchmark runs the simulation of a long path through the project
// window and compares its time with 2 ms a pixel of cut and 1 ms a pixel of
// travel (ratio). Run it under Xvfb with QT_QPA_PLATFORM=xcb to include the
// cost of showing the replay on a display.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QStatusBar>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench_drawings.h"
#include "drawing/definicje.h"
#include "drawing/matma.h"
#include "project/ciecie.h"
#include "project/cut_path.h"
#include "project/okno_plt.h"
#include "project/replay.h"
#include "project/ui/operator_poll.h"
#include "project/ui/project_view_commands.h"
#include "project/ui/project_window.h"
#include "project/view_settings.h"
#include "shell/konfig.h"
#include "shell/messages.h"
#include "shell/ui/main_window.h"

namespace {

using bench::Drawing;
using bench::DrawingFile;

std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A closed polyline as one pen-down run.
std::string Outline(const std::vector<std::pair<int, int>>& pts) {
  std::string s = "PU" + Point(pts[0].first, pts[0].second) + ";PD";
  for (std::size_t k = 1; k < pts.size(); ++k) {
    if (k > 1) s += ",";
    s += Point(pts[k].first, pts[k].second);
  }
  return s + ";PU;\n";
}

std::vector<std::pair<int, int>> Square(int x, int y, int side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

// n separate 10 mm squares on a 15 mm grid.
Drawing SeparateSquares(int n, const char* name) {
  DrawingFile f(name);
  f.Add("IN;SP1;\n");
  const int cols = static_cast<int>(std::ceil(std::sqrt(double(n))));
  for (int k = 0; k < n; ++k) f.Add(Outline(Square((k % cols) * 600, (k / cols) * 600, 400)));
  const QString path = f.Close();
  return {path, f.Bytes()};
}

// A plate (a drawn rectangle) with 1,800 letters, each an outline of 20
// points around a hole of 8.
Drawing LettersPlate() {
  DrawingFile f("letters.plt");
  f.Add("IN;SP1;\n");
  const int cols = 60, rows = 30, pitch = 600;
  f.Add(Outline({{-400, -400},
                 {cols * pitch + 400, -400},
                 {cols * pitch + 400, rows * pitch + 400},
                 {-400, rows * pitch + 400},
                 {-400, -400}}));
  for (int k = 0; k < cols * rows; ++k) {
    const int x = (k % cols) * pitch, y = (k / cols) * pitch;
    std::vector<std::pair<int, int>> outer;
    for (int i = 0; i <= 20; ++i) {
      const double a = 2 * bench::kPi * (i % 20) / 20;
      outer.emplace_back(x + 200 + int(200 * std::cos(a)), y + 200 + int(240 * std::sin(a)));
    }
    f.Add(Outline(outer));
    std::vector<std::pair<int, int>> hole;
    for (int i = 0; i <= 8; ++i) {
      const double a = 2 * bench::kPi * (i % 8) / 8;
      hole.emplace_back(x + 200 + int(80 * std::cos(a)), y + 200 + int(110 * std::sin(a)));
    }
    f.Add(Outline(hole));
  }
  const QString path = f.Close();
  return {path, f.Bytes()};
}

// 5,000 squares of 10 mm drawn as 20,000 single strokes in shuffled order and
// direction: the load joins them into the squares.
Drawing ShuffledStrokes() {
  struct Stroke {
    int x1, y1, x2, y2;
  };
  std::vector<Stroke> strokes;
  for (int k = 0; k < 5000; ++k) {
    const auto sq = Square((k % 100) * 600, (k / 100) * 600, 400);
    for (int s = 0; s < 4; ++s)
      strokes.push_back({sq[s].first, sq[s].second, sq[s + 1].first, sq[s + 1].second});
  }
  std::mt19937 rng(28);
  std::shuffle(strokes.begin(), strokes.end(), rng);
  DrawingFile f("strokes.plt");
  f.Add("IN;SP1;\n");
  for (Stroke s : strokes) {
    if (rng() % 2) s = {s.x2, s.y2, s.x1, s.y1};
    f.Add("PU" + Point(s.x1, s.y1) + ";PD" + Point(s.x2, s.y2) + ";PU;\n");
  }
  const QString path = f.Close();
  return {path, f.Bytes()};
}

struct Named {
  const char* name;
  const Drawing& (*make)();
};

const Drawing& Squares625() {
  static const Drawing d = SeparateSquares(625, "squares625.plt");
  return d;
}
const Drawing& Squares2500() {
  static const Drawing d = SeparateSquares(2500, "squares2500.plt");
  return d;
}
const Drawing& Letters() {
  static const Drawing d = LettersPlate();
  return d;
}
const Drawing& Strokes() {
  static const Drawing d = ShuffledStrokes();
  return d;
}

const Named kDrawings[] = {
    {"625 separate squares", Squares625},
    {"2,500 separate squares", Squares2500},
    {"plate with 1,800 letters with holes", Letters},
    {"20,000 shuffled strokes making 5,000 squares", Strokes},
    {"5,000 squares of 100,000 DXF lines", bench::Squares},
    {"2,000 DXF polylines of 1,000 vertices", bench::Polylines},
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The program's main window with the project hooks of the program.
vm::ui::TMainForm& MainForm() {
  static vm::ui::TMainForm* form = [] {
    auto* f = new vm::ui::TMainForm;
    if (!f->FormCreate()) std::fprintf(stderr, "no language file beside the benchmark\n");
    vm::ui::InstallProjectViewCommands(*f);
    vm::ProjectHooks().SetWaitCursor = [] { QApplication::setOverrideCursor(Qt::WaitCursor); };
    vm::ProjectHooks().RestoreCursor = [] { QApplication::restoreOverrideCursor(); };
    vm::ProjectHooks().ShowMainStatus = [f](const QString& text) {
      f->statusBar()->showMessage(text);
      f->statusBar()->repaint();
    };
    vm::InstallPlainCutting();
    f->resize(1280, 1000);
    f->show();
    QApplication::processEvents();
    // A first drawing opened and closed untimed: fonts, styles and the first
    // window's set-up are not counted against the first benchmark.
    DrawingFile first("first.plt");
    first.Add("IN;SP1;" + Outline(Square(0, 0, 400)) + Outline(Square(600, 0, 400)));
    const QString path = first.Close();
    vm::ui::ProjectWindow alone;
    alone.project().Load(path);
    alone.grab();
    vm::ui::InstallPreparationPoll();
    f->OpenProjectFile(path, 1, false);
    QApplication::processEvents();
    f->CloseAllClick();
    QApplication::processEvents();
    return f;
  }();
  return *form;
}

void BM_OpenThroughTheWindow(benchmark::State& state) {
  const Named& named = kDrawings[state.range(0)];
  const Drawing& d = named.make();
  vm::ui::TMainForm& form = MainForm();
  const int filterIndex = d.path.endsWith(".dxf") ? 2 : 1;
  std::vector<double> headless, paint, window;
  std::size_t figures = 0;
  for (auto _ : state) {
    // The load without a window: no poll, no progress reports.
    vm::SetPlainCuttingProbeFactory({});
    QElapsedTimer t;
    vm::ui::ProjectWindow alone;
    alone.resize(form.mdiArea()->viewport()->size() * 2 / 3);
    t.start();
    const bool loaded = alone.project().Load(d.path);
    headless.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!loaded) {
      state.SkipWithError("load failed");
      return;
    }
    t.start();
    alone.grab();
    paint.push_back(double(t.nsecsElapsed()) / 1e6);

    // Through the windows, as File > Open does it, until the project shows.
    vm::ui::InstallPreparationPoll();
    t.start();
    form.OpenProjectFile(d.path, filterIndex, false);
    QApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    window.push_back(ms);
    state.SetIterationTime(ms / 1000);
    if (vm::ui::ProjectWindow* w = form.ActiveProject()) {
      figures = w->project().Figures.size();
      if (w->project().PreparationAborted) state.SkipWithError("the preparation was stopped");
    }
    form.CloseAllClick();
    QApplication::processEvents();
  }
  const double h = Median(headless), p = Median(paint), w = Median(window);
  state.counters["headless_ms"] = h;
  state.counters["paint_ms"] = p;
  state.counters["window_ms"] = w;
  state.counters["ratio"] = w / (h + p);
  state.counters["figures"] = double(figures);
  state.SetLabel(named.name);
}

// Closing the settings dialog with the plate of letters open in cutting: the
// complete project is not prepared again, only drawn (paint_ms: one paint).
void BM_SettingsClosed(benchmark::State& state) {
  vm::ui::TMainForm& form = MainForm();
  vm::ui::InstallPreparationPoll();
  form.OpenProjectFile(Letters().path, 1, false);
  QApplication::processEvents();
  vm::ui::ProjectWindow* w = form.ActiveProject();
  if (w == nullptr || !w->project().ConnectorsDone) {
    state.SkipWithError("the plate was not prepared");
    return;
  }
  std::vector<double> times, paints;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    form.ReprepareProjects();
    QApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    times.push_back(ms);
    state.SetIterationTime(ms / 1000);
    t.start();
    w->paintNow();
    paints.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  state.counters["settings_ms"] = Median(times);
  state.counters["paint_ms"] = Median(paints);
  form.CloseAllClick();
  QApplication::processEvents();
}

// One replay of a project of long straight cuts through the project window.
void BM_Replay(benchmark::State& state) {
  vm::ui::TMainForm& form = MainForm();
  vm::Dlgkonfig().Pauza_w_kacie.SetValue(0);
  vm::Dlgkonfig().CatDir.SetItemIndex(0);
  DrawingFile f("replay.plt");
  // A zigzag of four cuts across the window, entered at its left end.
  f.Add("IN;SP1;PU0,0;PD8000,0,0,1500,8000,3000,0,4500;PU;\n");
  const QString path = f.Close();
  vm::SetPlainCuttingProbeFactory({});
  form.OpenProjectFile(path, 1, false);
  vm::ui::ProjectWindow* w = form.ActiveProject();
  if (w == nullptr) {
    state.SkipWithError("open failed");
    return;
  }
  if (QWidget* sub = w->parentWidget()) sub->resize(1000, 700);
  QApplication::processEvents();
  w->grab();
  // The time the replay should take: 2 ms a pixel of cut, 1 ms of travel.
  struct Canvas : vm::TReplayCanvas {
    double ms = 0;
    void SetPen(vm::TColour, vm::TPenMode) override {}
    void Dot(QPoint) override {}
    void Wait(std::int32_t m) override { ms += m; }
  } plan;
  struct Never : vm::AbortProbe {
    bool aborted() override { return false; }
  } never;
  vm::TReplay(w->project(), w->view().Transform(), vm::ViewSettingsFromKonfig(), plan, never).Run();
  std::vector<double> times;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    w->simulate();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    times.push_back(ms);
    state.SetIterationTime(ms / 1000);
    QApplication::processEvents();
  }
  state.counters["planned_ms"] = plan.ms;
  state.counters["replay_ms"] = Median(times);
  state.counters["ratio"] = Median(times) / plan.ms;
  state.SetLabel(QApplication::platformName().toStdString());
  form.CloseAllClick();
}

// The small drawings open in a few milliseconds: more runs steady their medians.
void SmallDrawings(benchmark::internal::Benchmark* b) {
  b->ArgName("drawing")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
  b->Arg(0)->Arg(1);
}
void LargeDrawings(benchmark::internal::Benchmark* b) {
  b->ArgName("drawing")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
  for (int i = 2; i < static_cast<int>(std::size(kDrawings)); ++i) b->Arg(i);
}

BENCHMARK(BM_OpenThroughTheWindow)->Apply(SmallDrawings);
BENCHMARK(BM_OpenThroughTheWindow)->Apply(LargeDrawings);
BENCHMARK(BM_SettingsClosed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Boxes (figures left unreached, a project larger than the working area)
  // answer at once.
  vm::SetMessageHandler([](const vm::MessageRequest&) { return vm::ModalResult::OK; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
