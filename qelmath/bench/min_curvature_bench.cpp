// Minimum-curvature gridding (the whole run of MINC8) with its relaxations in bands of
// rows against the same run relaxing node by node in row order, the previous sweep:
// both write the same grid. Alternated in each iteration; the counters give the median
// of each and their ratio. gmt surface, the outside reference, is timed by hand on the
// same points (the benchmark's data file holds x, y, z as singles).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "numerics/min_curvature/min_curvature_driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qel::minc::SweepOrder;

fs::path scratch_folder() { return qelmath_bench::scratch_folder("qelmath_minc_bench"); }

// n * n / 5 points spread at random over an n x n grid of unit cells, with the values of
// a smooth surface.
fs::path scattered_points(int32_t n) {
  const fs::path path = scratch_folder() / ("points_" + std::to_string(n) + ".bin");
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(0.0f, static_cast<float>(n - 1));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int64_t k = 0; k < int64_t{n} * n / 5; ++k) {
    const float rec[3] = {u(rng), u(rng), 0.0f};
    const float z = static_cast<float>(
        100.0 * std::sin(rec[0] / (0.06 * n)) * std::cos(rec[1] / (0.08 * n)) + 0.05 * rec[0]);
    out.write(reinterpret_cast<const char*>(rec), 8);
    out.write(reinterpret_cast<const char*>(&z), 4);
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

double grid(const fs::path& points, int32_t n, SweepOrder order) {
  qel::minc::MincRequest r;
  r.grid_file = (scratch_folder() / "minc.grd").string();
  r.dx = r.dy = 1;
  r.nx = r.ny = n;
  r.data_file = points.string();
  r.sweep_order = order;
  const auto t0 = Clock::now();
  if (qel::minc::grid_min_curvature(r).status != 0) throw std::runtime_error("MINC8 failed");
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void MincGrid(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const fs::path points = scattered_points(n);
  qelmath_bench::alternate(
      state, "bands", [&] { return grid(points, n, SweepOrder::Bands); }, "row_order",
      [&] { return grid(points, n, SweepOrder::RowByRow); });
}

BENCHMARK(MincGrid)->Arg(250)->Arg(500)->Arg(1000)->UseManualTime()->Iterations(5)->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
