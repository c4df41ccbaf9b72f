// A soak, not a timing: the busiest level (the hideout) restarted through its restart button
// every 30 frames for 100,000 frames, as a player who keeps retrying would. It reports the
// resident size after the first restart and the peak at the end, and the heap held after the
// first restart, half way and at the end. What a level makes once in a run (caches that fill
// on the first restarts) lands before half way, so the heap's growth per restart over the
// second half is the leak: a few hundred bytes per restart show well above zero.
//
//   build/release/bench/bench_soak [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

#include "Hideout.h"

namespace {

constexpr int kFrames = 100000;
constexpr int kFramesPerRestart = 30;

// Kilobytes from /proc/self/status: VmRSS (now) or VmHWM (the peak so far).
double StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
  }
  return 0.0;
}

double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

void BM_RestartSoak(benchmark::State& state) {
  for (auto _ : state) {
    const auto hideout = bench::StartHideout();
    engine::Harness& h = *hideout;
    double rssFirst = 0.0;
    double heapFirst = 0.0;
    double heapHalfWay = 0.0;
    int restarts = 0;
    int restartsHalfWay = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
      if (frame % kFramesPerRestart == 0) {
        h.GetInput().QueueClick("RestartButton");
        ++restarts;
      }
      h.Step();
      // Measured once the first restart is through, so what every level load makes once
      // (caches, pools, the driver's first frame) is in the starting figure.
      if (frame == kFramesPerRestart + 1) {
        rssFirst = StatusKilobytes("VmRSS");
        heapFirst = HeapInUse();
      }
      if (frame == kFrames / 2) {
        heapHalfWay = HeapInUse();
        restartsHalfWay = restarts;
      }
    }
    const double heapLast = HeapInUse();
    state.counters["restarts"] = restarts;
    state.counters["rss_first_kb"] = rssFirst;
    state.counters["rss_peak_kb"] = StatusKilobytes("VmHWM");
    state.counters["rss_end_kb"] = StatusKilobytes("VmRSS");
    state.counters["heap_first_kb"] = heapFirst / 1024.0;
    state.counters["heap_half_way_kb"] = heapHalfWay / 1024.0;
    state.counters["heap_end_kb"] = heapLast / 1024.0;
    state.counters["heap_bytes_per_restart"] = (heapLast - heapHalfWay) / (restarts - restartsHalfWay);
  }
}
BENCHMARK(BM_RestartSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
