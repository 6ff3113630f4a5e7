// Delaunay construction (TRMESH8's) inserting along a space-filling curve against the
// previous construction, inserting in input order from the nearest node, on the same
// uniform random points. Alternated in each iteration; the counters give the median of
// each and their ratio. scipy.spatial.Delaunay, the outside reference, is timed by hand
// on the same points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "bench_support.h"
#include "numerics/triangulation/triangulation.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace tri = qel::tri;

struct Points {
  std::vector<double> x, y, z;
};

Points uniform_points(int32_t n) {
  Points p;
  std::mt19937 rng(13);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int32_t k = 0; k < n; ++k) {
    p.x.push_back(u(rng));
    p.y.push_back(u(rng));
  }
  p.z.assign(p.x.size(), 0.0);
  return p;
}

double build(Points& p, tri::InsertionOrder order) {
  int32_t n = static_cast<int32_t>(p.x.size()), lnew = 0;
  std::vector<int32_t> list(6 * p.x.size()), lnext(6 * p.x.size()), llast(p.x.size());
  const auto t0 = Clock::now();
  const int32_t ier = tri::build_mesh<double>(n, p.x.data(), p.y.data(), p.z.data(),
                                              tri::Lists{list.data(), lnext.data(), llast.data()},
                                              lnew, false, order);
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  if (ier != 0) throw std::runtime_error("TRMESH8 failed");
  return s;
}

void DelaunayBuild(benchmark::State& state) {
  Points p = uniform_points(static_cast<int32_t>(state.range(0)));
  qelmath_bench::alternate(
      state, "spatial", [&] { return build(p, tri::InsertionOrder::Spatial); }, "input_order",
      [&] { return build(p, tri::InsertionOrder::Input); });
}

BENCHMARK(DelaunayBuild)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
