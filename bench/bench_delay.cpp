// The busy waits against the steady clock: each wait of `ms` milliseconds is
// timed, and the counter "ratio" is the time it took over the time asked
// (1.0 is exact; below 1 the warm-up, heater test or simulation pause comes
// out short). A wait is never shorter than asked: "short" counts the ones
// that were.
#include <benchmark/benchmark.h>

#include <chrono>

#include "drawing/matma.h"

namespace {

template <void (*Wait)(double)>
void BM_Wait(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const double ms = static_cast<double>(state.range(0));
  double asked = 0, took = 0;
  int shortWaits = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Wait(ms);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(elapsed / 1000.0);
    asked += ms;
    took += elapsed;
    if (elapsed < ms) ++shortWaits;
  }
  state.counters["ratio"] = took / asked;
  state.counters["short"] = shortWaits;
}

void BM_Delay(benchmark::State& state) { BM_Wait<vm::Delay>(state); }
void BM_WaitTime(benchmark::State& state) { BM_Wait<vm::WaitTime>(state); }

}  // namespace

BENCHMARK(BM_Delay)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Arg(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaitTime)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
