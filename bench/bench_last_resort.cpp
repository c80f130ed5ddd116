// The last-resort search of plain cutting, on drawings where figures can be
// reached by no clear cut and every pair is tried: two plates of 30 letters,
// one of them drawn as four overshooting lines that cage its letters; and
// 15 figures of 2,000 points, eleven round outlines caged by four such lines
// of 2,000 points each. Goal (release build): each prepares (and is refused)
// in under 1 s. The abort benchmark asks the preparation to stop 20 ms after
// it started and reports the time from that request until it returns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "drawing/figury.h"
#include "plain_cut_drawings.h"
#include "project/ciecie.h"
#include "project/okno_plt.h"

namespace {

using bench::Polyline;
using bench::Ring;
using Clock = std::chrono::steady_clock;

// A straight line of n points from a to b past the box it cages, its points
// on its outer 10 mm at either end (none where it passes the box).
Polyline Line(int x0, int y0, int x1, int y1, int n) {
  Polyline p;
  const double len = std::hypot(double(x1 - x0), double(y1 - y0));
  const double stub = 400 / len;
  for (int k = 0; k < n; ++k) {
    const int half = n / 2;
    const double t = k < half ? stub * k / std::max(1, half - 1)
                              : 1 - stub * (n - 1 - k) / std::max(1, n - half - 1);
    p.push_back(
        {x0 + int(std::lround(double(x1 - x0) * t)), y0 + int(std::lround(double(y1 - y0) * t))});
  }
  return p;
}

// Four lines crossing like "#" round the box (x0, y0)-(x1, y1), reaching 20 mm
// past its corners.
void Cage(std::vector<Polyline>& figs, int x0, int y0, int x1, int y1, int points) {
  const int o = 800;
  figs.push_back(Line(x0 - o, y0, x1 + o, y0, points));
  figs.push_back(Line(x1, y0 - o, x1, y1 + o, points));
  figs.push_back(Line(x1 + o, y1, x0 - o, y1, points));
  figs.push_back(Line(x0, y1 + o, x0, y0 - o, points));
}

std::vector<Polyline> CagedPlates() {
  std::vector<Polyline> figs;
  // 30 letters (an outline of 30 points with a hole of 10) in 6 columns.
  auto letters = [&](int x0, int y0) {
    for (int k = 0; k < 30; ++k) {
      const int cx = x0 + 1200 + (k % 6) * 1600, cy = y0 + 1200 + (k / 6) * 1600;
      figs.push_back(Ring(cx, cy, 600, 0.15, 30, 0.1 * (k % 7)));
      figs.push_back(Ring(cx + 40, cy - 30, 200, 0.0, 10, 0.1 * (k % 7)));
    }
  };
  const int w = 6 * 1600 + 800, h = 5 * 1600 + 800;
  figs.push_back({{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}});
  letters(0, 0);
  const int x = w + 4000;
  Cage(figs, x, 0, x + w, h, 2);
  letters(x, 0);
  return figs;
}

std::vector<Polyline> CagedRings() {
  std::vector<Polyline> figs;
  const int side = 20000;
  Cage(figs, 0, 0, side, side, 2000);
  for (int k = 0; k < 11; ++k) {
    const int cx = 2500 + (k % 4) * 5000, cy = 2500 + (k / 4) * 6000;
    figs.push_back(Ring(cx, cy, 2000, 0.1, 1999, 0.3 * k));
  }
  return figs;
}

std::unique_ptr<vm::TMDIChild> Project(const std::vector<Polyline>& figs) {
  auto w = std::make_unique<vm::TMDIChild>();
  for (const auto& pts : figs) {
    auto f = std::make_unique<vm::tfigura>();
    f->Points = pts;
    w->AddFigure(std::move(f));
  }
  w->Ustaw_PPiPK();
  w->Width = w->MaxX - w->MinX;
  w->Height = w->MaxY - w->MinY;
  return w;
}

std::vector<Polyline> DrawingOf(std::int64_t which) {
  return which == 0 ? CagedPlates() : CagedRings();
}

void BM_LastResort(benchmark::State& state) {
  const auto figs = DrawingOf(state.range(0));
  vm::TPlainCutEnv env;
  env.Settings.Mode = 2;
  env.Settings.AddFrame = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = Project(figs);
    state.ResumeTiming();
    const vm::TPlainCutResult r = vm::PrepareCiecie(*w, env);
    benchmark::DoNotOptimize(r);
    state.counters["unreached"] = double(r.UnreachedFigures.size());
  }
  state.counters["figures"] = double(figs.size());
}

void BM_LastResortAbort(benchmark::State& state) {
  const auto figs = DrawingOf(state.range(0));
  double latencyMs = 0;
  for (auto _ : state) {
    auto w = Project(figs);
    vm::TPlainCutEnv env;
    env.Settings.Mode = 2;
    env.Settings.AddFrame = false;
    const Clock::time_point request = Clock::now() + std::chrono::milliseconds(20);
    env.Aborted = [&] { return Clock::now() >= request; };
    const vm::TPlainCutResult r = vm::PrepareCiecie(*w, env);
    const Clock::time_point back = Clock::now();
    latencyMs =
        back < request ? 0.0 : std::chrono::duration<double, std::milli>(back - request).count();
    if (!r.Aborted) state.SkipWithError("the preparation ended before the stop was asked for");
    state.SetIterationTime(latencyMs / 1000.0);
  }
  state.counters["latency_ms"] = latencyMs;
}

BENCHMARK(BM_LastResort)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_LastResortAbort)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
