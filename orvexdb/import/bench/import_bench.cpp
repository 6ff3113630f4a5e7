// Imports of survey-sized files through the import window (its load with the files
// chosen, then Import Data), each repetition beside the floor of the same run: one
// prepared INSERT of the rows that import stored, into a new file with a table like
// the readings table, write-ahead journal, one transaction.
//
// Counters: floor_s (the floor's seconds), ratio (import time / floor), upkeep_s (of the
// import's time, the plot-point upkeep that ends it, over the whole survey),
// ratio_before_upkeep (the import's time without the upkeep / floor), write_floor_s and
// ratio_write (the floor of every row the import stored, its stations too: one prepared
// statement per table writing what the survey holds after the import and did not before,
// stored_changes_floor_seconds, and the import's time over it), us_per_reading,
// readings_per_s and peak_KB_per_reading (the most memory the import held at once beyond
// what it started with, per reading: the program's own allocations and the database
// engine's). The label holds the digest of the stored rows; a case whose digest
// differs from the one recorded for it fails. The Res2dinv cases name their floor
// write_floor_s and, into a survey that holds readings, add ratio_to_empty.
//
// Run interleaved, on fixed cores, taking medians:
//   taskset -c 2,3 build/bin/orvexdb_import_bench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true --benchmark_filter='Prosys'
#include "bench/support/allocation_peak.h"
#include "bench/support/bench_program.h"
#include "bench/support/case_digest.h"
#include "bench/support/stored_rows.h"
#include "bench/support/synthetic_instrument_files.h"

#include "debuglog/profiling_timers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using orvex::bench::ColumnShape;
using orvex::bench::Positions;

enum class FileKind { Prosys, Column };

// The column files with elevations, on one line and on 50, and the same 50 lines without.
constexpr ColumnShape kOneLine{.lines = 1, .elevations = false};
constexpr ColumnShape kOneLineElevations{.lines = 1, .elevations = true};
constexpr ColumnShape kFiftyLines{.lines = 50, .elevations = false};
constexpr ColumnShape kFiftyLinesElevations{.lines = 50, .elevations = true};

// The digests of the rows each case stored before the imports were made fast for
// survey-sized files (the import of the same files, same program otherwise), taken again
// for the Prosys files once each reading kept the total chargeability its file gives, and
// for the column files once a file without window columns got no window set made of the
// import's Mx window; a case without one reports its digest only. The column files of
// other shapes (elevations, 50 lines) were recorded before their import was made fast.
struct RecordedDigest {
  FileKind kind;
  int32_t readings;
  Positions positions;
  const char* digest;
  ColumnShape shape = kOneLine;
};
constexpr RecordedDigest kRecordedDigests[] = {
    {FileKind::Prosys, 10'000, Positions::Distinct, "081687441b2ed488"},
    {FileKind::Prosys, 10'000, Positions::Repeated, "98e515a8df73815b"},
    {FileKind::Column, 10'000, Positions::Distinct, "f41ae70df9b73ac2"},
    {FileKind::Column, 10'000, Positions::Repeated, "cb585edf28a2e7fc"},
    {FileKind::Prosys, 100'000, Positions::Distinct, "a406075276241a08"},
    {FileKind::Prosys, 100'000, Positions::Repeated, "1e491812914ed3ef"},
    {FileKind::Column, 100'000, Positions::Distinct, "c426e9021cd6e211"},
    {FileKind::Column, 100'000, Positions::Repeated, "2c60f0185a42555e"},
    {FileKind::Prosys, 300'000, Positions::Distinct, "ae331bbf87649ebf"},
    {FileKind::Prosys, 300'000, Positions::Repeated, "8228518d3feedb15"},
    {FileKind::Column, 300'000, Positions::Distinct, "acd2440483b369ee"},
    {FileKind::Column, 300'000, Positions::Repeated, "4c28bb374805e32f"},
    {FileKind::Column, 10'000, Positions::Distinct, "6916cc3001658c4e", kOneLineElevations},
    {FileKind::Column, 100'000, Positions::Distinct, "771bd714b308d109", kOneLineElevations},
    {FileKind::Column, 300'000, Positions::Distinct, "73810d5e30e17e5c", kOneLineElevations},
    {FileKind::Column, 10'000, Positions::Distinct, "c4dbd3892abc4615", kFiftyLines},
    {FileKind::Column, 100'000, Positions::Distinct, "6f91931a2f557f74", kFiftyLines},
    {FileKind::Column, 300'000, Positions::Distinct, "ec12ea6feb2f589a", kFiftyLines},
    {FileKind::Column, 10'000, Positions::Distinct, "5443721b5f643448", kFiftyLinesElevations},
    {FileKind::Column, 100'000, Positions::Distinct, "dc3f7d7f7c1bf92a", kFiftyLinesElevations},
    {FileKind::Column, 300'000, Positions::Distinct, "2ad10e888a922fa6", kFiftyLinesElevations},
};

bool same_shape(ColumnShape a, ColumnShape b) {
  return a.lines == b.lines && a.elevations == b.elevations;
}

const char* recorded_digest(FileKind kind, int32_t readings, Positions positions,
                            ColumnShape shape) {
  for (const RecordedDigest& r : kRecordedDigests)
    if (r.kind == kind && r.readings == readings && r.positions == positions &&
        same_shape(r.shape, shape))
      return r.digest;
  return "";
}

std::filesystem::path input_file(FileKind kind, int32_t readings, Positions positions,
                                 ColumnShape shape) {
  return kind == FileKind::Prosys ? orvex::bench::prosys_file(readings, positions)
                                  : orvex::bench::column_file(readings, positions, shape);
}

void BM_Import(benchmark::State& state, FileKind kind, Positions positions,
               ColumnShape shape = kOneLine) {
  const auto readings = static_cast<int32_t>(state.range(0));
  const std::filesystem::path file = input_file(kind, readings, positions, shape);
  const std::filesystem::path survey = orvex::bench::run_folder() / "import_case.mdb";
  const std::filesystem::path scratch = orvex::bench::run_folder() / "import_floor.mdb";
  // What a survey holds before an import: the write floor's rows are those after it and
  // not in this one.
  const std::filesystem::path empty = orvex::bench::run_folder() / "import_empty.mdb";
  orvex::bench::reset_bench_program();
  orvex::bench::create_survey(empty);
  orvex::bench::close_survey();
  double import_seconds = 0, floor_seconds = 0, write_floor_seconds = 0, upkeep_seconds = 0;
  std::size_t peak_bytes = 0;
  std::string digest;
  for (auto _ : state) {
    orvex::bench::reset_bench_program();
    orvex::bench::create_survey(survey);
    kestrine::debuglog::reset_timers();
    const std::size_t held_before = orvex::bench::start_allocation_peak();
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
    peak_bytes = std::max(peak_bytes, orvex::bench::allocation_peak_beyond(held_before));
    // The upkeep's own timer, in seconds once it has run.
    upkeep_seconds += kestrine::debuglog::timer_total(12);
    orvex::bench::close_survey();
    state.SetIterationTime(seconds);
    import_seconds += seconds;
    if (stored != readings) {
      state.SkipWithError(("stored " + std::to_string(stored) + " readings").c_str());
      break;
    }
    floor_seconds +=
        orvex::bench::insert_floor_seconds(orvex::bench::read_stored_readings(survey), scratch);
    write_floor_seconds += orvex::bench::stored_changes_floor_seconds(empty, survey, scratch);
    if (digest.empty()) digest = orvex::bench::stored_rows_digest(survey);
  }
  if (state.iterations() == 0 || digest.empty()) return;
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_s"] = floor_seconds / n;
  state.counters["ratio"] = import_seconds / floor_seconds;
  state.counters["upkeep_s"] = upkeep_seconds / n;
  state.counters["ratio_before_upkeep"] = (import_seconds - upkeep_seconds) / floor_seconds;
  state.counters["write_floor_s"] = write_floor_seconds / n;
  state.counters["ratio_write"] = import_seconds / write_floor_seconds;
  state.counters["us_per_reading"] = 1e6 * import_seconds / n / readings;
  state.counters["readings_per_s"] = readings * n / import_seconds;
  state.counters["peak_KB_per_reading"] = static_cast<double>(peak_bytes) / 1024.0 / readings;
  const std::string recorded = recorded_digest(kind, readings, positions, shape);
  if (!recorded.empty() && recorded != digest) {
    state.SkipWithError(("stored rows " + digest + ", recorded " + recorded).c_str());
    return;
  }
  state.SetLabel("rows " + digest + (recorded.empty() ? " (none recorded)" : ""));
}

// A statement that reads every stored reading and finds none to change: the upkeep's
// first.
constexpr const char* kSurveyPassSql =
    "SELECT C2, P2 FROM [Readings Data Table] WHERE C2 = -99999 OR C2 < -1e30 OR P2 = -99999 "
    "OR P2 < -1e30";

// The line the Res2dinv data are imported onto, typed in as its Tx line.
constexpr const char* kRes2dinvLine = "0N";

// The digests of the rows the Res2dinv cases stored while each datum's match read the
// whole table and the upkeep walked every new reading (the import of the same files,
// same program otherwise); a case without one reports its digest only.
struct RecordedRes2dinvDigest {
  int32_t data;
  int32_t survey_readings;
  const char* digest;
};
constexpr RecordedRes2dinvDigest kRecordedRes2dinvDigests[] = {
    {10'000, 0, "a498b58cd1e63943"},      {100'000, 0, "274d316e0522c768"},
    {300'000, 0, "4edffcfa9ad818ff"},     {1'000, 20'000, "a9aa601b6aed7c19"},
    {1'000, 100'000, "138234fb393c4b25"},
};

const char* recorded_res2dinv_digest(int32_t data, int32_t survey_readings) {
  for (const RecordedRes2dinvDigest& r : kRecordedRes2dinvDigests)
    if (r.data == data && r.survey_readings == survey_readings) return r.digest;
  return "";
}

// One Res2dinv import of `file` into `survey` (a copy of the survey of that many IP
// readings the Prosys import stored, or a new survey at 0); its seconds, and what the
// survey holds then in `stored`. Throws std::runtime_error when the import failed.
double timed_res2dinv_import(const std::filesystem::path& file, const std::filesystem::path& survey,
                             int32_t survey_readings, int64_t& stored, std::size_t& peak_bytes) {
  orvex::bench::reset_bench_program();
  if (survey_readings > 0) {
    orvex::bench::copy_of_imported_survey(survey_readings, Positions::Distinct, survey);
    orvex::bench::open_survey(survey);
  } else {
    orvex::bench::create_survey(survey);
  }
  const std::size_t held_before = orvex::bench::start_allocation_peak();
  const auto start = std::chrono::steady_clock::now();
  stored = orvex::bench::import_res2dinv_file(file, kRes2dinvLine);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peak_bytes = std::max(peak_bytes, orvex::bench::allocation_peak_beyond(held_before));
  orvex::bench::close_survey();
  return seconds;
}

// A Res2dinv general-array file of distinct positions (range 0: its data) through the
// inversion import, into an empty survey or (range 1 above 0) a copy of the survey of
// that many IP readings the Prosys import stored. Each datum is matched against the
// survey's readings before it is stored, so the survey's size is what the second form
// measures: each of its repetitions also imports the file into an empty survey, and
// ratio_to_empty is the one time over the other.
//
// write_floor_s is the floor: one prepared INSERT of the rows the import stored (into a
// survey that held readings, the rows it added, with the stored-changes floor).
//
// Into a survey that held readings, survey_pass_s is one statement that reads every
// stored reading (the upkeep's fill of second electrodes, which finds nothing to change
// there), on the survey as it stood before the import: the upkeep ending every import
// brings each stored reading up to date with whole-table statements and walks, so
// passes_over_empty tells how many such passes the time beyond the empty survey's is.
void BM_Res2dinvImport(benchmark::State& state) {
  const auto data = static_cast<int32_t>(state.range(0));
  const auto survey_readings = static_cast<int32_t>(state.range(1));
  const std::filesystem::path file = orvex::bench::res2dinv_file(data, Positions::Distinct);
  const std::filesystem::path survey = orvex::bench::run_folder() / "import_case.mdb";
  const std::filesystem::path scratch = orvex::bench::run_folder() / "import_floor.mdb";
  const std::filesystem::path before = orvex::bench::run_folder() / "import_before.mdb";
  double import_seconds = 0, floor_seconds = 0, empty_seconds = 0, pass_seconds = 0;
  std::size_t peak_bytes = 0;
  std::string digest;
  for (auto _ : state) {
    int64_t stored = 0;
    double seconds = 0;
    try {
      if (survey_readings > 0) {
        int64_t alone = 0;
        empty_seconds += timed_res2dinv_import(file, survey, 0, alone, peak_bytes);
        if (alone != data) {
          state.SkipWithError(
              ("the empty survey holds " + std::to_string(alone) + " readings").c_str());
          break;
        }
        orvex::bench::copy_of_imported_survey(survey_readings, Positions::Distinct, before);
      }
      seconds = timed_res2dinv_import(file, survey, survey_readings, stored, peak_bytes);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    state.SetIterationTime(seconds);
    import_seconds += seconds;
    if (stored != int64_t{data} + survey_readings) {
      state.SkipWithError(("the survey holds " + std::to_string(stored) + " readings").c_str());
      break;
    }
    if (survey_readings > 0)
      pass_seconds += orvex::bench::select_floor_seconds(before, kSurveyPassSql, 0);
    floor_seconds += survey_readings > 0
                         ? orvex::bench::stored_changes_floor_seconds(before, survey, scratch)
                         : orvex::bench::insert_floor_seconds(
                               orvex::bench::read_stored_readings(survey), scratch);
    // The import stamps each datum with the time it stored it: the file gives none.
    if (digest.empty())
      digest = orvex::bench::stored_rows_digest(survey, orvex::bench::ReadingTimes::Runs);
  }
  if (state.iterations() == 0 || digest.empty()) return;
  const double n = static_cast<double>(state.iterations());
  state.counters["write_floor_s"] = floor_seconds / n;
  state.counters["ratio"] = import_seconds / floor_seconds;
  if (survey_readings > 0) {
    state.counters["empty_survey_s"] = empty_seconds / n;
    state.counters["ratio_to_empty"] = import_seconds / empty_seconds;
    state.counters["survey_pass_s"] = pass_seconds / n;
    state.counters["passes_over_empty"] = (import_seconds - empty_seconds) / pass_seconds;
  }
  state.counters["us_per_datum"] = 1e6 * import_seconds / n / data;
  state.counters["data_per_s"] = data * n / import_seconds;
  state.counters["peak_KB_per_datum"] = static_cast<double>(peak_bytes) / 1024.0 / data;
  orvex::bench::label_with_digest(state, "rows", digest,
                                  recorded_res2dinv_digest(data, survey_readings));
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
// Roll-along lines whose rows give the electrodes' elevations (each station placed in the
// stations table), beside the same rows without them; one line, then 50 lines of equal
// counts in one file.
BENCHMARK_CAPTURE(BM_Import, Column_elevations_distinct, FileKind::Column, Positions::Distinct,
                  kOneLineElevations)
    ->Apply(import_sizes);
BENCHMARK_CAPTURE(BM_Import, Column_50lines_distinct, FileKind::Column, Positions::Distinct,
                  kFiftyLines)
    ->Apply(import_sizes);
BENCHMARK_CAPTURE(BM_Import, Column_50lines_elevations_distinct, FileKind::Column,
                  Positions::Distinct, kFiftyLinesElevations)
    ->Apply(import_sizes);
// The file alone at survey sizes, then 1,000 data into surveys of 20,000 and 100,000
// readings (each beside the same into an empty survey).
BENCHMARK(BM_Res2dinvImport)
    ->Args({10'000, 0})
    ->Args({100'000, 0})
    ->Args({300'000, 0})
    ->Args({1'000, 20'000})
    ->Args({1'000, 100'000})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
