// The transform driver (TRSD through its exported entry) on an upward continuation (code
// 101) of an n x n grid padded to a 2n x 2n transform, against its floor in the same
// run: the forward and the inverse FOURN of that size on the same data. Both after a
// first run that makes the plans; alternated in each iteration, the counters give the
// median of each and their ratio. gmt grdfft -C, the outside reference, is timed by hand
// on the same grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "qelmath.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path scratch_folder() { return qelmath_bench::scratch_folder("qelmath_transform_bench"); }

// An n x n Geosoft grid of single reals, 10 m cells: a buried mass on a gentle slope.
fs::path field_grid(int32_t n) {
  const fs::path path = scratch_folder() / ("field_" + std::to_string(n) + ".grd");
  unsigned char h[512] = {};
  const int32_t ints[5] = {4, 2, n, n, 1};  // element size, reals, columns, rows, sense
  std::memcpy(h, ints, sizeof ints);
  const double reals[7] = {10, 10, 0, 0, 0, 0, 1};  // spacings, origin, rotation, base, scale
  std::memcpy(h + 20, reals, sizeof reals);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(h), sizeof h);
  std::vector<float> row(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      const double x = i - n / 2.0, y = j - n / 3.0;
      row[static_cast<size_t>(i)] =
          static_cast<float>(27000.0 / std::pow(x * x + y * y + 900.0, 1.5) + 0.001 * i);
    }
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(n * 4));
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

double continuation(const fs::path& grid, const fs::path& output) {
  const std::string in = grid.string(), out = output.string();
  auto [ih, dh] = qelmath_bench::read_grid_records(in);
  int32_t status = 0;
  const int32_t keep = 0, filter = 101, padding = 10, window = 1, options = 2, mode = 1;
  const float hf = 0, lf = 0, azimuth = 0;
  const int32_t iparams[3] = {};
  const float rparams[8] = {50};  // metres up: 5 cells
  float lo = 0, hi = 0;
  const auto t0 = Clock::now();
  TRSD(in.data(), static_cast<int32_t>(in.size()), ih, dh, out.data(),
       static_cast<int32_t>(out.size()), &keep, "", 0, &filter, &padding, &window, &options, &mode,
       &hf, &lf, &azimuth, iparams, rparams, &lo, &hi, &status);
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  if (status != 0) throw std::runtime_error("TRSD failed");
  return s;
}

double two_transforms(std::vector<float>& data, int32_t n) {
  const int32_t ndim = 2, nn[2] = {n, n}, forward = 1, inverse = -1;
  const auto t0 = Clock::now();
  FOURN(data.data(), &ndim, nn, &forward);
  FOURN(data.data(), &ndim, nn, &inverse);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void TransformContinuation(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0)), nn = 2 * n;
  const fs::path grid = field_grid(n), output = scratch_folder() / "continued.grd";
  std::vector<float> data(2 * static_cast<size_t>(nn) * static_cast<size_t>(nn), 0.0f);
  for (size_t k = 0; k < data.size(); k += 2) data[k] = static_cast<float>(k % 977) * 1e-3f;
  continuation(grid, output);  // makes the plans of both directions
  two_transforms(data, nn);
  qelmath_bench::alternate(
      state, "driver", [&] { return continuation(grid, output); }, "two_ffts",
      [&] { return two_transforms(data, nn); });
}

BENCHMARK(TransformContinuation)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
