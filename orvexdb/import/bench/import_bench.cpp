// Imports of survey-sized files through the import window (its load with the files
// chosen, then Import Data), each repetition beside the floor of the same run: one
// prepared INSERT of the rows that import stored, into a new file with a table like
// the readings table, write-ahead journal, one transaction.
//
// Counters: floor_s (the floor's seconds), ratio (import time / floor), us_per_reading,
// readings_per_s and peak_KB_per_reading (the growth of the resident set over the
// import, per reading). The label holds the digest of the stored rows; a case whose
// digest differs from the one recorded for it fails with the first differing row.
//
// Run interleaved, on fixed cores, taking medians:
//   taskset -c 2,3 build/bin/orvexdb_import_bench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true --benchmark_filter='Prosys'
#include "bench/support/bench_program.h"
#include "bench/support/stored_rows.h"
#include "bench/support/synthetic_instrument_files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using orvex::bench::Positions;

enum class FileKind { Prosys, Column };

// The digests of the stored rows recorded for each case ("" while none is recorded).
struct RecordedDigest {
  FileKind kind;
  int32_t readings;
  Positions positions;
  const char* digest;
};
constexpr RecordedDigest kRecordedDigests[] = {
    {FileKind::Prosys, 0, Positions::Distinct, ""},
};

const char* recorded_digest(FileKind kind, int32_t readings, Positions positions) {
  for (const RecordedDigest& r : kRecordedDigests)
    if (r.kind == kind && r.readings == readings && r.positions == positions) return r.digest;
  return "";
}

// kB of the resident set: the peak since the last reset, or now.
long status_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  return 0;
}

// The peak of the resident set starts again from what it is now.
void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::filesystem::path input_file(FileKind kind, int32_t readings, Positions positions) {
  return kind == FileKind::Prosys ? orvex::bench::prosys_file(readings, positions)
                                  : orvex::bench::column_file(readings, positions);
}

void BM_Import(benchmark::State& state, FileKind kind, Positions positions) {
  const auto readings = static_cast<int32_t>(state.range(0));
  const std::filesystem::path file = input_file(kind, readings, positions);
  const std::filesystem::path survey = orvex::bench::run_folder() / "import_case.mdb";
  const std::filesystem::path scratch = orvex::bench::run_folder() / "import_floor.mdb";
  double import_seconds = 0, floor_seconds = 0;
  long peak_kb = 0;
  std::string digest;
  for (auto _ : state) {
    orvex::bench::reset_bench_program();
    orvex::bench::create_survey(survey);
    reset_peak_rss();
    const long rss_before = status_kb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    int64_t stored = 0;
    try {
      stored = orvex::bench::import_files({file});
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak_kb = std::max(peak_kb, status_kb("VmHWM") - rss_before);
    orvex::bench::close_survey();
    state.SetIterationTime(seconds);
    import_seconds += seconds;
    if (stored != readings) {
      state.SkipWithError(("stored " + std::to_string(stored) + " readings").c_str());
      break;
    }
    floor_seconds +=
        orvex::bench::insert_floor_seconds(orvex::bench::read_stored_readings(survey), scratch);
    if (digest.empty()) digest = orvex::bench::stored_rows_digest(survey);
  }
  if (state.iterations() == 0 || digest.empty()) return;
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_s"] = floor_seconds / n;
  state.counters["ratio"] = import_seconds / floor_seconds;
  state.counters["us_per_reading"] = 1e6 * import_seconds / n / readings;
  state.counters["readings_per_s"] = readings * n / import_seconds;
  state.counters["peak_KB_per_reading"] = static_cast<double>(peak_kb) / readings;
  const std::string recorded = recorded_digest(kind, readings, positions);
  if (!recorded.empty() && recorded != digest) {
    state.SkipWithError(("stored rows " + digest + ", recorded " + recorded).c_str());
    return;
  }
  state.SetLabel("rows " + digest + (recorded.empty() ? " (none recorded)" : ""));
}

void import_sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10'000, 100'000, 300'000}) b->Arg(n);
  b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
}

BENCHMARK_CAPTURE(BM_Import, Prosys_distinct, FileKind::Prosys, Positions::Distinct)
    ->Apply(import_sizes);
BENCHMARK_CAPTURE(BM_Import, Prosys_repeated, FileKind::Prosys, Positions::Repeated)
    ->Apply(import_sizes);
BENCHMARK_CAPTURE(BM_Import, Column_distinct, FileKind::Column, Positions::Distinct)
    ->Apply(import_sizes);
BENCHMARK_CAPTURE(BM_Import, Column_repeated, FileKind::Column, Positions::Repeated)
    ->Apply(import_sizes);

}  // namespace

BENCHMARK_MAIN();
