// The station-location import ("Import Data" of the location dialog) of a column text
// file of 10,000 or 100,000 points, each repetition beside the floor of the same run:
// one prepared statement per table writing what the import changed in the survey
// (stored_changes_floor_seconds).
//
// The file holds lines of kStationsPerLine stations 25 m apart, one point a station, the
// lines 100 m apart, so a larger file has more lines of the same length, as a larger
// survey has.
// - LineStation_new: matched by line and station into a survey with no station: every
//   point adds one.
// - LineStation_again: into the survey that import left, a file of the same stations
//   surveyed again (map positions 0.5 m on, other elevations): every point matches its
//   station and updates it.
// - MapPosition_new: matched by map position into a survey with no station.
//
// Counters: floor_s, ratio (import time / floor), us_per_point, points_per_s. The label
// holds the digest of the survey's stored rows after the import; a case whose digest
// differs from the one recorded for it fails.
//
// Run interleaved, on fixed cores, taking medians:
//   taskset -c 2,3 build/bin/orvexdb_location_bench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true
#include "bench/support/bench_program.h"
#include "bench/support/case_digest.h"
#include "bench/support/stored_rows.h"
#include "bench/support/synthetic_instrument_files.h"

#include "import/locations/location_import_dialog.h"
#include "import/locations/location_import_run.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using orvex::import::LocationImportDialog;
using orvex::import::LocationImportRun;

constexpr int32_t kStationsPerLine = 200;

enum class Case { LineStationNew, LineStationAgain, MapPositionNew };

// The digests of the rows each case stored before the import read only the entries of
// each point's line or cell (the import of the same files, same program otherwise).
struct RecordedDigest {
  Case kind;
  int32_t points;
  const char* digest;
};
constexpr RecordedDigest kRecordedDigests[] = {
    {Case::LineStationNew, 10'000, "d33078ce6aaaf047"},
    {Case::LineStationNew, 100'000, "21934c23ef16a1c3"},
    {Case::LineStationAgain, 10'000, "df1b7f4a904a7091"},
    {Case::LineStationAgain, 100'000, "3f9b366226587a0f"},
    {Case::MapPositionNew, 10'000, "304f75d6d0ac7173"},
    {Case::MapPositionNew, 100'000, "3441affce0d6e46d"},
};

const char* recorded_digest(Case kind, int32_t points) {
  for (const RecordedDigest& r : kRecordedDigests)
    if (r.kind == kind && r.points == points) return r.digest;
  return "";
}

void append_number(std::string& out, double v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  out.append(buffer, end);
}

// "<line>N <station> <map x> <map y> <elevation>" a point, written once per run; the
// stations surveyed again lie `moved` m further east and as far higher.
std::filesystem::path location_file(int32_t points, double moved = 0) {
  const std::filesystem::path file =
      orvex::bench::run_folder() /
      ("locations_" + std::to_string(points) + (moved != 0 ? "_again" : "") + ".dat");
  if (std::filesystem::exists(file)) return file;
  std::string text;
  for (int32_t i = 0; i < points; ++i) {
    const int32_t line = 100 * (i / kStationsPerLine + 1);
    const double station = 25.0 * (i % kStationsPerLine);
    text += std::to_string(line) + "N ";
    append_number(text, station);
    text += ' ';
    append_number(text, 500000 + station + 0.25 * line + moved);
    text += ' ';
    append_number(text, 7000000 + line - 0.125 * station);
    text += ' ';
    append_number(text, 300 + 0.01 * station + 0.001 * line + moved);
    text += '\n';
  }
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

// The import of the file into the open survey as the dialog's Import button runs it.
void import_locations(const std::filesystem::path& file, Case kind) {
  LocationImportDialog dialog;
  dialog.load();
  dialog.location_file_name = file.string();
  dialog.data_locations_box = file.string();
  if (kind == Case::MapPositionNew) {
    dialog.import_style = 1;
    dialog.display_topography = true;
    dialog.map_x_column = 3;
    dialog.map_y_column = 4;
    dialog.elevation_column = 5;
  }
  if (LocationImportRun(dialog).run(LocationImportRun::kImport) !=
      LocationImportRun::Outcome::completed)
    throw std::runtime_error("the location import did not complete");
}

void BM_LocationImport(benchmark::State& state, Case kind) {
  const auto points = static_cast<int32_t>(state.range(0));
  const std::filesystem::path first = location_file(points);
  const std::filesystem::path file =
      kind == Case::LineStationAgain ? location_file(points, 0.5) : first;
  const std::filesystem::path folder = orvex::bench::run_folder();
  const std::filesystem::path survey = folder / "location_case.mdb";
  const std::filesystem::path before = folder / "location_before.mdb";
  const std::filesystem::path scratch = folder / "location_floor.mdb";
  double import_seconds = 0, floor_seconds = 0;
  std::string digest;
  for (auto _ : state) {
    try {
      orvex::bench::reset_bench_program();
      orvex::bench::create_survey(survey);
      if (kind == Case::LineStationAgain) import_locations(first, Case::LineStationNew);
      orvex::bench::close_survey();
      orvex::bench::copy_survey_file(survey, before);
      orvex::bench::open_survey(survey);
      const auto start = std::chrono::steady_clock::now();
      import_locations(file, kind);
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      orvex::bench::close_survey();
      state.SetIterationTime(seconds);
      import_seconds += seconds;
      floor_seconds += orvex::bench::stored_changes_floor_seconds(before, survey, scratch);
      if (digest.empty()) digest = orvex::bench::stored_rows_digest(survey);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  if (state.iterations() == 0 || digest.empty()) return;
  orvex::bench::floor_counters(state, import_seconds, floor_seconds, points, "point");
  orvex::bench::label_with_digest(state, "rows", digest, recorded_digest(kind, points));
}

void location_sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10'000, 100'000}) b->Arg(n);
  b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
}

BENCHMARK_CAPTURE(BM_LocationImport, LineStation_new, Case::LineStationNew)->Apply(location_sizes);
BENCHMARK_CAPTURE(BM_LocationImport, LineStation_again, Case::LineStationAgain)
    ->Apply(location_sizes);
BENCHMARK_CAPTURE(BM_LocationImport, MapPosition_new, Case::MapPositionNew)->Apply(location_sizes);

}  // namespace

BENCHMARK_MAIN();
