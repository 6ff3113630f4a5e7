// FOURN through the exported entry against fftwf_execute of a plan made beforehand with
// the same flags, on the same data. Planning is timed apart (FournPlanning), once per
// shape, since the library makes each plan once.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "qelmath.h"

namespace {

std::vector<float> grid_data(int32_t n) {
  std::vector<float> data(2 * static_cast<size_t>(n) * static_cast<size_t>(n));
  for (size_t k = 0; k < data.size(); k += 2)
    data[k] = static_cast<float>((k * 7919) % 1000) * 1e-3f;
  return data;
}

// Arrays from fftwf_malloc, so both sides run FFTW's aligned plans.
struct FftwArray {
  explicit FftwArray(int32_t n)
      : size(2 * static_cast<size_t>(n) * static_cast<size_t>(n)),
        p(static_cast<float*>(fftwf_malloc(sizeof(float) * size))) {
    const auto init = grid_data(n);
    std::copy(init.begin(), init.end(), p);
  }
  ~FftwArray() { fftwf_free(p); }
  FftwArray(const FftwArray&) = delete;
  FftwArray& operator=(const FftwArray&) = delete;
  size_t size;
  float* p;
};

void FournExported(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int32_t isign = static_cast<int32_t>(state.range(1));
  FftwArray data(n);
  const int32_t ndim = 2;
  const int32_t nn[2] = {n, n};
  FOURN(data.p, &ndim, nn, &isign);  // makes the plan once
  for (auto _ : state) {
    FOURN(data.p, &ndim, nn, &isign);
    benchmark::ClobberMemory();
  }
}

void FftwDirect(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int sign = state.range(1) > 0 ? FFTW_BACKWARD : FFTW_FORWARD;
  FftwArray data(n);
  auto* a = reinterpret_cast<fftwf_complex*>(data.p);
  FftwArray scratch(n);
  auto* s = reinterpret_cast<fftwf_complex*>(scratch.p);
  const fftwf_plan plan = fftwf_plan_dft_2d(n, n, s, s, sign, FFTW_MEASURE);
  for (auto _ : state) {
    fftwf_execute_dft(plan, a, a);
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
}

// The one-time cost of a measured plan of the shape.
void FournPlanning(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int sign = state.range(1) > 0 ? FFTW_BACKWARD : FFTW_FORWARD;
  FftwArray scratch(n);
  auto* s = reinterpret_cast<fftwf_complex*>(scratch.p);
  for (auto _ : state) {
    fftwf_forget_wisdom();
    const fftwf_plan plan = fftwf_plan_dft_2d(n, n, s, s, sign, FFTW_MEASURE);
    benchmark::DoNotOptimize(plan);
    fftwf_destroy_plan(plan);
  }
}

void shapes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {256, 512, 1024, 2048, 4096}) {
    b->Args({n, 1});
    b->Args({n, -1});
  }
}

BENCHMARK(FournExported)->Apply(shapes)->Unit(benchmark::kMillisecond);
BENCHMARK(FftwDirect)->Apply(shapes)->Unit(benchmark::kMillisecond);
BENCHMARK(FournPlanning)->Apply(shapes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
