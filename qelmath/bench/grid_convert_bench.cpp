// The conversion of a Surfer 7 grid of doubles into the working grid (GRDRDH and
// GRDRDG through their exported entries) against its floor: a copy of the same file
// through user space in 4 MiB blocks. Both run from the page cache, alternating in each
// iteration; the counters give the median of each and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "qelmath.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path scratch_folder() { return qelmath_bench::scratch_folder("qelmath_convert_bench"); }

void put32(std::vector<unsigned char>& b, int32_t v) {
  unsigned char c[4];
  std::memcpy(c, &v, 4);
  b.insert(b.end(), c, c + 4);
}
void put64(std::vector<unsigned char>& b, double v) {
  unsigned char c[8];
  std::memcpy(c, &v, 8);
  b.insert(b.end(), c, c + 8);
}

// An n x n Surfer 7 grid of a smooth surface with some blanked cells, written once.
fs::path surfer7_grid(int32_t n) {
  const fs::path path = scratch_folder() / ("surfer7_" + std::to_string(n) + ".grd");
  const uint64_t bytes = 100 + 8 * static_cast<uint64_t>(n) * static_cast<uint64_t>(n);
  std::error_code ec;
  if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes) return path;
  constexpr double kBlank = 1.70141e38;
  std::vector<unsigned char> head;
  head.insert(head.end(), {'D', 'S', 'R', 'B'});
  put32(head, 4);
  put32(head, 1);
  head.insert(head.end(), {'G', 'R', 'I', 'D'});
  put32(head, 72);
  put32(head, n);
  put32(head, n);
  for (double v : {1000.0, 2000.0, 10.0, 10.0, -500.0, 500.0, 0.0, kBlank}) put64(head, v);
  head.insert(head.end(), {'D', 'A', 'T', 'A'});
  put32(head, 8 * n * n);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path.string());
  std::fwrite(head.data(), 1, head.size(), f);
  std::vector<double> row(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i)
      row[static_cast<size_t>(i)] = 300.0 * std::sin(i * 0.01) * std::cos(j * 0.013) + 0.001 * i;
    if (j % 97 == 0)
      for (int32_t i = 0; i < n; i += 13) row[static_cast<size_t>(i)] = kBlank;
    std::fwrite(row.data(), 8, row.size(), f);
  }
  std::fclose(f);
  return path;
}

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The floor: read and write the whole file in 4 MiB blocks.
double copy_in_blocks(const fs::path& from, const fs::path& to) {
  const auto t0 = Clock::now();
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) throw std::runtime_error("copy: cannot open");
  static std::vector<char> block(4 << 20);
  for (;;) {
    const ssize_t n = ::read(in, block.data(), block.size());
    if (n < 0) throw std::runtime_error("copy: read failed");
    if (n == 0) break;
    if (::write(out, block.data(), static_cast<size_t>(n)) != n)
      throw std::runtime_error("copy: write failed");
  }
  ::close(in);
  ::close(out);
  return seconds_since(t0);
}

double convert(const fs::path& from, const fs::path& to) {
  const auto t0 = Clock::now();
  const std::string in = from.string(), out = to.string();
  auto [ih, dh] = qelmath_bench::read_grid_records(in);
  double x0 = dh[0], x1 = dh[1], y0 = dh[2], y1 = dh[3];
  int32_t xstep = 1, ystep = 1, status = 0;
  GRDRDG(in.data(), static_cast<int32_t>(in.size()), out.data(), static_cast<int32_t>(out.size()),
         ih, dh, &x0, &x1, &xstep, &y0, &y1, &ystep, &status);
  if (status != 0) throw std::runtime_error("GRDRDG failed");
  return seconds_since(t0);
}

void ConvertSurfer7(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const fs::path grid = surfer7_grid(n);
  const fs::path working = scratch_folder() / "working.grd", copy = scratch_folder() / "copy.grd";
  copy_in_blocks(grid, copy);  // into the page cache
  convert(grid, working);
  qelmath_bench::alternate(
      state, "convert", [&] { return convert(grid, working); }, "copy",
      [&] { return copy_in_blocks(grid, copy); });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 8 * int64_t{n} * n);
  std::error_code ec;
  fs::remove(working, ec);
  fs::remove(copy, ec);
}

BENCHMARK(ConvertSurfer7)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
