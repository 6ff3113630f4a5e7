// The station match of every electrode of a survey (build_location_lookup_table: the
// location lookup table rebuilt, each electrode's line and station matched against the
// line's stations, the readings' positions written back where they differ), on a survey
// of 10,000 or 100,000 readings made by the program's own import, its lookup table
// emptied first so that the build writes it again; each repetition beside the floor of
// the same run: one prepared statement per table writing what the build changed
// (stored_changes_floor_seconds).
//
// StationsFromReadings: the stations table made from the readings' electrode positions
// (add_stations_from_readings, as the merge does when the transforms differ and the user
// takes the electrodes' positions), the table emptied first.
//
// The floor of a station match adds one prepared SELECT of every electrode's line,
// station and positions (the read the match cannot do without) to the stored changes.
//
// Counters: floor_s, ratio (build time / floor), us_per_reading, readings_per_s, lookup_rows (the
// rows the build stored), stations (the rows of the survey's station table). The label holds the
// digest of the stored rows after the build; a case whose digest differs from the one recorded for
// it fails.
//
// Run interleaved, on fixed cores, taking medians:
//   taskset -c 2,3 build/bin/orvexdb_dbmaint_bench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true
#include "bench/support/bench_program.h"
#include "bench/support/case_digest.h"
#include "bench/support/stored_rows.h"
#include "bench/support/synthetic_instrument_files.h"

#include "db/survey_database.h"
#include "dbmaint/locations/location_lookup.h"
#include "dbmaint/locations/station_table.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace {

using orvex::bench::Positions;
using orvex::bench::SurveyKind;

// StationMatchOnStations: the station match of a survey whose stations table was first made
// from its readings (as StationsFromReadings makes it), so that each line's electrodes are
// matched against the line's stations.
enum class Work { StationMatch, StationMatchOnStations, StationsFromReadings };

bool matches(Work work) { return work != Work::StationsFromReadings; }

// The read a station match cannot do without: every electrode's line, station and
// positions, as the build compares them with what it would write.
std::string electrode_columns_sql() {
  std::string sql = "SELECT TxLine,Tx2Line,RxLine,Rx2Line";
  for (const char* e : {"C1", "C2", "P1", "P2"})
    for (const char* column : {"", "X", "Y", "Z"}) sql += std::string(",") + e + column;
  for (const char* e : {"C1", "C2", "P1", "P2"}) sql += std::string(",Map") + e + "X,Map" + e + "Y";
  return sql + " FROM [Readings Data Table]";
}

struct RecordedDigest {
  Work work;
  SurveyKind kind;
  int32_t readings;
  Positions positions;
  const char* digest;
};
// The digests of the rows each case stored, on the surveys the import of the commit that
// recorded them makes (the match rebuilds the lookup the import made: the import's own
// digests). The TEM survey's reading times are the run's: its digest leaves them out.
constexpr RecordedDigest kRecordedDigests[] = {
    {Work::StationMatch, SurveyKind::Ip, 10'000, Positions::Distinct, "081687441b2ed488"},
    {Work::StationMatch, SurveyKind::Ip, 100'000, Positions::Distinct, "a406075276241a08"},
    {Work::StationMatch, SurveyKind::Ip, 10'000, Positions::Repeated, "98e515a8df73815b"},
    {Work::StationMatch, SurveyKind::Ip, 100'000, Positions::Repeated, "1e491812914ed3ef"},
    {Work::StationMatchOnStations, SurveyKind::Ip, 10'000, Positions::Distinct, "73b8e33b33e6ca34"},
    {Work::StationMatchOnStations, SurveyKind::Ip, 100'000, Positions::Distinct,
     "8c1e7c623e09eb5d"},
    {Work::StationsFromReadings, SurveyKind::Ip, 10'000, Positions::Distinct, "dde1878ba34a0ab6"},
    {Work::StationsFromReadings, SurveyKind::Ip, 100'000, Positions::Distinct, "4f4f009ea8cbc49f"},
};

const char* recorded_digest(Work work, SurveyKind kind, int32_t readings, Positions positions) {
  for (const RecordedDigest& r : kRecordedDigests)
    if (r.work == work && r.kind == kind && r.readings == readings && r.positions == positions)
      return r.digest;
  return "";
}

void BM_Upkeep(benchmark::State& state, Work work, SurveyKind kind, Positions positions) {
  const auto readings = static_cast<int32_t>(state.range(0));
  const std::filesystem::path folder = orvex::bench::run_folder();
  const std::filesystem::path survey = folder / "match_case.mdb";
  const std::filesystem::path before = folder / "match_before.mdb";
  const std::filesystem::path scratch = folder / "match_floor.mdb";
  double build_seconds = 0, floor_seconds = 0;
  int64_t lookup_rows = 0, stations = 0;
  std::string digest;
  for (auto _ : state) {
    try {
      orvex::bench::copy_of_imported_survey(readings, positions, survey, kind);
      orvex::bench::reset_bench_program();
      orvex::bench::open_survey(survey);
      if (work == Work::StationMatchOnStations) orvex::dbmaint::add_stations_from_readings();
      orvex::db::survey_database().database.Execute(matches(work)
                                                        ? "DELETE * FROM [Location Lookup Table]"
                                                        : "DELETE * FROM [Stations Table]");
      orvex::bench::close_survey();
      orvex::bench::copy_survey_file(survey, before);
      orvex::bench::open_survey(survey);
      const auto start = std::chrono::steady_clock::now();
      if (work == Work::StationsFromReadings)
        orvex::dbmaint::add_stations_from_readings();
      else if (orvex::dbmaint::build_location_lookup_table(true) != 0)
        throw std::runtime_error("the lookup build failed");
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      lookup_rows = orvex::bench::survey_row_count("Location Lookup Table");
      stations = orvex::bench::survey_row_count("Stations Table");
      orvex::bench::close_survey();
      state.SetIterationTime(seconds);
      build_seconds += seconds;
      floor_seconds += orvex::bench::stored_changes_floor_seconds(before, survey, scratch);
      if (matches(work))
        floor_seconds += orvex::bench::select_floor_seconds(before, electrode_columns_sql(), 0);
      if (digest.empty())
        digest = orvex::bench::stored_rows_digest(
            survey, kind == SurveyKind::Tem ? orvex::bench::ReadingTimes::Runs
                                            : orvex::bench::ReadingTimes::Instruments);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  if (state.iterations() == 0 || digest.empty()) return;
  orvex::bench::floor_counters(state, build_seconds, floor_seconds, readings, "reading");
  state.counters["lookup_rows"] = static_cast<double>(lookup_rows);
  state.counters["stations"] = static_cast<double>(stations);
  orvex::bench::label_with_digest(state, "rows", digest,
                                  recorded_digest(work, kind, readings, positions));
}

void match_sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10'000, 100'000}) b->Arg(n);
  b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
}

BENCHMARK_CAPTURE(BM_Upkeep, StationMatch_ip_distinct, Work::StationMatch, SurveyKind::Ip,
                  Positions::Distinct)
    ->Apply(match_sizes);
BENCHMARK_CAPTURE(BM_Upkeep, StationMatch_ip_repeated, Work::StationMatch, SurveyKind::Ip,
                  Positions::Repeated)
    ->Apply(match_sizes);
BENCHMARK_CAPTURE(BM_Upkeep, StationMatch_tem_distinct, Work::StationMatch, SurveyKind::Tem,
                  Positions::Distinct)
    ->Apply(match_sizes);
BENCHMARK_CAPTURE(BM_Upkeep, StationMatchOnStations_ip_distinct, Work::StationMatchOnStations,
                  SurveyKind::Ip, Positions::Distinct)
    ->Apply(match_sizes);
BENCHMARK_CAPTURE(BM_Upkeep, StationsFromReadings_ip_distinct, Work::StationsFromReadings,
                  SurveyKind::Ip, Positions::Distinct)
    ->Apply(match_sizes);

}  // namespace

BENCHMARK_MAIN();
