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

#include "numerics/min_curvature/min_curvature_driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qel::minc::SweepOrder;

fs::path scratch_folder() {
  const char* t = std::getenv("TMPDIR");
  fs::path dir = fs::path(t != nullptr && *t != '\0' ? t : "/tmp") / "qelmath_minc_bench";
  fs::create_directories(dir);
  return dir;
}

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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

void MincGrid(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const fs::path points = scattered_points(n);
  std::vector<double> bands, rows;
  bool rows_first = false;
  for (auto _ : state) {
    if (rows_first) rows.push_back(grid(points, n, SweepOrder::RowByRow));
    bands.push_back(grid(points, n, SweepOrder::Bands));
    if (!rows_first) rows.push_back(grid(points, n, SweepOrder::RowByRow));
    rows_first = !rows_first;
    state.SetIterationTime(bands.back());
  }
  const double b = median(bands), r = median(rows);
  state.counters["bands_ms"] = 1e3 * b;
  state.counters["row_order_ms"] = 1e3 * r;
  state.counters["ratio"] = b / r;
}

BENCHMARK(MincGrid)->Arg(250)->Arg(500)->Arg(1000)->UseManualTime()->Iterations(5)->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
