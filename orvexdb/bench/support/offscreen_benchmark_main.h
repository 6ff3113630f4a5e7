// The main of a benchmark that drives windows: Qt draws them offscreen, so that a run
// needs no display.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace orvex::bench {

inline int offscreen_benchmark_main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace orvex::bench
