// The File > Open road of DXF drawings, stage by stage: reading the file into
// figures, joining and de-duplication, the plain-cutting preparation, and the
// whole load with the preparation.
//
// Drawings:
// - "squares": 5,000 closed 20 x 20 mm squares drawn as 100,000 LINE pieces
//   (five per side), written in random order and direction, as CAD programs
//   export exploded drawings. Goal: under 250 ms with the preparation.
// - "polylines": 2,000 closed LWPOLYLINEs of 1,000 vertices each, 67 MB with
//   CR LF line ends and right-aligned group codes. Goal: under 600 ms with the
//   preparation, peak memory under twice the file size.
//
// Peak memory (the process's resident maximum, counter "peak_MB") is only
// meaningful for one benchmark run alone, for example
//   bench_drawing_open --benchmark_filter=BM_Open/drawing:1
// It counts everything the process holds at its fullest, the libraries and
// the generator's write buffer included; the reader takes the file through a
// buffer of its own, so the file's text is never held whole.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_drawings.h"
#include "drawing/hpgl.h"
#include "project/ciecie.h"
#include "project/figure_collector.h"
#include "project/okno_plt.h"

namespace {

using bench::Drawing;
using bench::Polylines;
using bench::Squares;

const Drawing& Pick(int which) { return which == 0 ? Squares() : Polylines(); }

double PeakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::vector<std::unique_ptr<vm::tfigura>> ReadAll(const QString& path) {
  std::vector<std::unique_ptr<vm::tfigura>> out;
  vm::Thpgl reader;
  if (reader.Open(path, 2) != 0) return out;
  auto figure = std::make_unique<vm::tfigura>();
  while (!reader.AtEof) {
    reader.ReadFigure(*figure);
    if (!figure->Valid) continue;
    out.push_back(std::move(figure));
    figure = std::make_unique<vm::tfigura>();
  }
  reader.Close();
  return out;
}

vm::TPlainCutEnv PlainCutting() {
  vm::TPlainCutEnv env;
  env.Settings.Mode = 2;
  env.Settings.AddFrame = true;
  return env;
}

void SetCounters(benchmark::State& state, const Drawing& d, std::size_t figures) {
  state.counters["figures"] = static_cast<double>(figures);
  state.counters["file_MB"] = static_cast<double>(d.bytes) / (1 << 20);
  state.counters["peak_MB"] = PeakMb();
}

// Reading alone: the figures as the reader delivers them.
void BM_Read(benchmark::State& state) {
  const Drawing& d = Pick(static_cast<int>(state.range(0)));
  std::size_t figures = 0;
  for (auto _ : state) figures = ReadAll(d.path).size();
  if (figures == 0) state.SkipWithError("the drawing was not read");
  SetCounters(state, d, figures);
}

// Joining the pieces and dropping duplicates, on figures already read.
void BM_JoinAndDeduplicate(benchmark::State& state) {
  const Drawing& d = Pick(static_cast<int>(state.range(0)));
  const auto read = ReadAll(d.path);
  std::size_t figures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<vm::tfigura>> copies;
    copies.reserve(read.size());
    for (const auto& f : read) copies.push_back(std::make_unique<vm::tfigura>(*f));
    state.ResumeTiming();
    vm::TFigureCollector collector;
    for (auto& f : copies) collector.Add(std::move(f));
    figures = collector.Take().size();
  }
  SetCounters(state, d, figures);
}

// The plain-cutting preparation of the loaded project.
void BM_Prepare(benchmark::State& state) {
  const Drawing& d = Pick(static_cast<int>(state.range(0)));
  const vm::TPlainCutEnv env = PlainCutting();
  std::size_t figures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<vm::TMDIChild>();
    if (!w->Load(d.path)) {
      state.SkipWithError("load failed");
      return;
    }
    state.ResumeTiming();
    const vm::TPlainCutResult r = vm::PrepareCiecie(*w, env);
    benchmark::DoNotOptimize(r);
    figures = w->Figures.size();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  SetCounters(state, d, figures);
}

// The whole road: the project window's load, then the preparation.
void BM_Open(benchmark::State& state) {
  const Drawing& d = Pick(static_cast<int>(state.range(0)));
  const vm::TPlainCutEnv env = PlainCutting();
  std::size_t figures = 0;
  for (auto _ : state) {
    auto w = std::make_unique<vm::TMDIChild>();
    if (!w->Load(d.path)) {
      state.SkipWithError("load failed");
      return;
    }
    const vm::TPlainCutResult r = vm::PrepareCiecie(*w, env);
    benchmark::DoNotOptimize(r);
    figures = w->Figures.size();
  }
  SetCounters(state, d, figures);
}

// The load alone (reading, joining, de-duplication, box), for comparison.
void BM_Load(benchmark::State& state) {
  const Drawing& d = Pick(static_cast<int>(state.range(0)));
  std::size_t figures = 0;
  for (auto _ : state) {
    vm::TMDIChild w;
    if (!w.Load(d.path)) {
      state.SkipWithError("load failed");
      return;
    }
    figures = w.Figures.size();
  }
  SetCounters(state, d, figures);
}

void Drawings(benchmark::internal::Benchmark* b) {
  b->ArgName("drawing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

BENCHMARK(BM_Read)->Apply(Drawings);
BENCHMARK(BM_JoinAndDeduplicate)->Apply(Drawings);
BENCHMARK(BM_Load)->Apply(Drawings);
BENCHMARK(BM_Prepare)->Apply(Drawings);
BENCHMARK(BM_Open)->Apply(Drawings);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
