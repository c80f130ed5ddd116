// One serial-cut step of a large model: a sphere of 1000 mm in 1,000,000
// triangles turned, rasterised into the silhouette grid and traced, at 1, 2,
// 4 and 8 threads, next to the plain single-threaded rasterising; and reading
// the same model from its ".RAW" file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <numbers>

#include "drawing/definicje.h"
#include "model3d/outline_trace.h"
#include "model3d/parallel_raster.h"
#include "model3d/rasterise_thread.h"
#include "model3d/raw_reader.h"
#include "model3d/silhouette_grid.h"

namespace {

// A sphere of the given diameter (mm) on its south pole at the origin, in
// 2 x stacks x slices triangles.
std::vector<vm::TRawTrojkat> Sphere(double diameter, int stacks, int slices) {
  const double r = diameter / 2;
  auto vertex = [&](int i, int j) {
    const double theta = std::numbers::pi * i / stacks;
    const double phi = 2 * std::numbers::pi * j / slices;
    return std::array<float, 3>{float(r * std::sin(theta) * std::cos(phi)),
                                float(r - r * std::cos(theta)),
                                float(r * std::sin(theta) * std::sin(phi))};
  };
  std::vector<vm::TRawTrojkat> out;
  out.reserve(std::size_t(2) * stacks * slices);
  auto add = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
    out.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
  };
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      add(vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1));
      add(vertex(i, j), vertex(i + 1, j + 1), vertex(i, j + 1));
    }
  }
  return out;
}

// A model as the reader would publish it: triangles, extents (mm), sizes,
// centre, and the grid sized for it.
void Publish(std::vector<vm::TRawTrojkat> triangles, std::array<double, 3> lo,
             std::array<double, 3> hi) {
  vm::ModelTriangles = std::move(triangles);
  vm::ModelExtents = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2], {}};
  for (int a = 0; a < 3; ++a) vm::ModelSize[a] = hi[a] - lo[a];
  vm::ModelCentreX = (lo[0] + hi[0]) / 2;
  vm::ModelCentreY = (lo[1] + hi[1]) / 2;
  vm::ModelCentreZ = (lo[2] + hi[2]) / 2;
  vm::UstawRozmiarSiatki();
}

void LoadSphere() {
  static const std::vector<vm::TRawTrojkat> sphere = Sphere(1000, 500, 1000);
  if (vm::ModelTriangles.size() == sphere.size()) return;
  Publish(sphere, {-500, 0, -500}, {500, 1000, 500});
}

// One step as the generator runs it: rasterise on `threads` threads, then
// trace. False when the step did not complete.
bool RunStep(vm::TOutlineTracer& tracer, std::int32_t threads) {
  vm::TRawDoPix step(threads, nullptr);
  step.Execute();
  if (!step.Completed()) return false;
  tracer.SledzObrys();
  return true;
}

// One step: rasterise (on `threads` threads) and trace, as the generator does.
void BM_SphereStep(benchmark::State& state) {
  LoadSphere();
  vm::ModelAngle = 30;
  vm::TOutlineTracer tracer;
  for (auto _ : state) {
    if (!RunStep(tracer, std::int32_t(state.range(0)))) state.SkipWithError("step not completed");
    benchmark::DoNotOptimize(vm::TracedFigures.size());
  }
  state.counters["threads"] = double(state.range(0));
  state.counters["cols"] = vm::GridCols;
  state.counters["rows"] = vm::GridRows;
}
BENCHMARK(BM_SphereStep)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// A whole run of 18 steps (0 to 170 degrees) on 8 threads.
void BM_SphereEighteenSteps(benchmark::State& state) {
  LoadSphere();
  vm::TOutlineTracer tracer;
  for (auto _ : state) {
    for (int k = 0; k < 18; ++k) {
      vm::ModelAngle = 10.0 * k;
      if (!RunStep(tracer, 8)) state.SkipWithError("step not completed");
      benchmark::DoNotOptimize(vm::TracedFigures.size());
    }
  }
}
BENCHMARK(BM_SphereEighteenSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same step by the plain algorithm on one thread (the reference).
void BM_SphereStepPlain(benchmark::State& state) {
  LoadSphere();
  vm::ModelAngle = 30;
  vm::TOutlineTracer tracer;
  for (auto _ : state) {
    vm::TRawDoPix step(1, nullptr);
    if (!step.RasteryzujJednowatkowo()) state.SkipWithError("step not completed");
    tracer.SledzObrys();
    benchmark::DoNotOptimize(vm::TracedFigures.size());
  }
}
BENCHMARK(BM_SphereStepPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Two boxes 450 mm wide and 900 mm high standing 100 mm apart, seen side by
// side: the base row holds two runs, so opening the base finds out which
// body each run belongs to.
void LoadTwoBoxes() {
  const auto box = [](float x0, float x1) {
    const float y0 = 0, y1 = 900, z0 = 0, z1 = 450;
    const std::array<std::array<float, 3>, 8> v = {{{x0, y0, z0},
                                                    {x1, y0, z0},
                                                    {x1, y1, z0},
                                                    {x0, y1, z0},
                                                    {x0, y0, z1},
                                                    {x1, y0, z1},
                                                    {x1, y1, z1},
                                                    {x0, y1, z1}}};
    const int faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {3, 2, 6}, {3, 6, 7}, {0, 3, 7}, {0, 7, 4}, {1, 2, 6}, {1, 6, 5}};
    std::vector<vm::TRawTrojkat> out;
    for (const auto& f : faces)
      out.push_back({v[f[0]][0], v[f[0]][1], v[f[0]][2], v[f[1]][0], v[f[1]][1], v[f[1]][2],
                     v[f[2]][0], v[f[2]][1], v[f[2]][2]});
    return out;
  };
  std::vector<vm::TRawTrojkat> both = box(0, 450);
  for (const vm::TRawTrojkat& t : box(550, 1000)) both.push_back(t);
  Publish(std::move(both), {0, 0, 0}, {1000, 900, 450});
}

// One step of the two boxes on 8 threads, traced into one outline.
void BM_TwoBodiesStep(benchmark::State& state) {
  LoadTwoBoxes();
  vm::ModelAngle = 0;
  vm::TOutlineTracer tracer;
  for (auto _ : state) {
    if (!RunStep(tracer, 8)) state.SkipWithError("step not completed");
    if (vm::TracedFigures.size() != 1) state.SkipWithError("not one outline");
  }
  state.counters["cols"] = vm::GridCols;
  state.counters["rows"] = vm::GridRows;
}
BENCHMARK(BM_TwoBodiesStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Opening the base of that step alone: the part of the step that follows
// the two bodies through the grid.
void BM_TwoBodiesOpenBase(benchmark::State& state) {
  LoadTwoBoxes();
  vm::ModelAngle = 0;
  vm::TRawDoPix step(8, nullptr);
  step.Execute();
  std::vector<std::size_t> opened;
  for (std::size_t c = 0; c < vm::SilhouetteGrid.size(); ++c)
    if (vm::SilhouetteGrid[c][0] == vm::CellInterior) opened.push_back(c);
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t c : opened) vm::SilhouetteGrid[c][0] = vm::CellOutline;
    state.ResumeTiming();
    vm::OtworzPodstawe();
  }
}
BENCHMARK(BM_TwoBodiesOpenBase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Reading the sphere's ".RAW" file (about 1,000,000 lines).
void BM_ReadSphereRaw(benchmark::State& state) {
  static QTemporaryDir dir;
  const QString path = dir.filePath("sphere.raw");
  if (!QFile::exists(path)) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the model");
    for (const vm::TRawTrojkat& t : Sphere(1000, 500, 1000)) {
      const float v[9] = {t.X1, t.Y1, t.Z1, t.X2, t.Y2, t.Z2, t.X3, t.Y3, t.Z3};
      QByteArray line;
      for (int k = 0; k < 9; ++k) {
        if (k) line += ' ';
        line += QByteArray::number(v[k], 'f', 4);
      }
      f.write(line + "\r\n");
    }
  }
  state.counters["MB"] = double(QFile(path).size()) / 1048576.0;
  for (auto _ : state) {
    vm::ModelExtents.FileName = path;
    vm::TRAWodczytWatek reader(0, nullptr);
    reader.Execute();
    if (reader.Outcome() != vm::TRAWodczytWatek::TOutcome::Read) state.SkipWithError("not read");
    benchmark::DoNotOptimize(vm::ModelTriangles.size());
  }
}
BENCHMARK(BM_ReadSphereRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
