// The merge of another survey database into the open one ("Import Data" > "Orvex
// database", import_database), the incoming file a survey of 10,000 or 100,000 readings
// made by the program's own import, each repetition beside the floor of the same run:
// one prepared statement per table writing what the merge changed in the open survey
// (stored_changes_floor_seconds).
//
// - IntoEmpty: into a new survey with no reading (the incoming transform is kept).
// - IntoSame: into a copy of the same survey, so every node, station and window set of
//   the incoming file is matched against one the open survey already holds.
//
// - Older_into_empty: an incoming database of the older layout (readings, mask flags, a
//   line list and the window ordinates), of lines of kOlderLineReadings readings each,
//   into a new survey: each reading finds its line in the line list and its line node,
//   and each of its electrodes is tested against the stations. Its digest leaves the
//   reading times out (the merge stamps them).
//
// Counters: floor_s, ratio (merge time / floor), us_per_reading, readings_per_s,
// stations_s (the merge log's time of its stage "copy the station locations ", where each
// incoming position is tested against the open survey's stations). The
// label holds the digest of the open survey's stored rows after the merge; a case whose
// digest differs from the one recorded for it fails.
//
// Run interleaved, on fixed cores, taking medians:
//   taskset -c 2,3 build/bin/orvexdb_mainwin_bench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true
#include "bench/support/bench_program.h"
#include "bench/support/case_digest.h"
#include "bench/support/stored_rows.h"
#include "bench/support/synthetic_instrument_files.h"

#include "db/survey_database.h"
#include "mainwin/merge/database_merge.h"

#include "dao/dao.h"
#include "dao/transaction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orvex::bench::Positions;

enum class Target { Empty, Same };

struct RecordedDigest {
  Target target;
  int32_t readings;
  Positions positions;
  const char* digest;
};
// The digests of the open survey's rows after each case's merge, before the merge tested
// the incoming stations in memory (the merge of the same files, same program otherwise).
constexpr RecordedDigest kRecordedDigests[] = {
    {Target::Empty, 10'000, Positions::Distinct, "07f7276f7c7363c1"},
    {Target::Empty, 100'000, Positions::Distinct, "4011744c4e16c32c"},
    {Target::Empty, 10'000, Positions::Repeated, "7c5cd98410b8fa1a"},
    {Target::Empty, 100'000, Positions::Repeated, "f10c03615b8afe90"},
    {Target::Same, 10'000, Positions::Distinct, "8a05f2504904e88c"},
    {Target::Same, 100'000, Positions::Distinct, "fc04c101cd19a7b6"},
    {Target::Same, 10'000, Positions::Repeated, "45cdf75a8637578e"},
    {Target::Same, 100'000, Positions::Repeated, "00567f4023a6ed03"},
};

const char* recorded_digest(Target target, int32_t readings, Positions positions) {
  for (const RecordedDigest& r : kRecordedDigests)
    if (r.target == target && r.readings == readings && r.positions == positions) return r.digest;
  return "";
}

// The seconds the merge log gives the stage `name` ("<name><seconds> s"); 0 when it has none.
double logged_stage_seconds(const std::filesystem::path& log, const std::string& name) {
  std::ifstream in(log, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name, 0) != 0) continue;
    double seconds = 0;
    const char* first = line.data() + name.size();
    std::from_chars(first, line.data() + line.size(), seconds);
    return seconds;
  }
  return 0;
}

// The readings the merge stored: "The data has been imported" among the texts shown, or
// the last text shown as the error.
void expect_imported(std::size_t shown_before) {
  const std::vector<std::string> texts = orvex::bench::prompt_texts();
  for (std::size_t i = shown_before; i < texts.size(); ++i)
    if (texts[i].rfind("The data has been imported", 0) == 0) return;
  throw std::runtime_error(texts.size() > shown_before ? "the merge said: " + texts.back()
                                                       : "the merge said nothing");
}

void BM_ImportDatabase(benchmark::State& state, Target target, Positions positions) {
  const auto readings = static_cast<int32_t>(state.range(0));
  const std::filesystem::path folder = orvex::bench::run_folder();
  const std::filesystem::path survey = folder / "merge_case.mdb";
  const std::filesystem::path before = folder / "merge_before.mdb";
  const std::filesystem::path incoming = folder / "merge_incoming.mdb";
  const std::filesystem::path scratch = folder / "merge_floor.mdb";
  const std::filesystem::path log = folder / "merge_incoming_import.log";
  double merge_seconds = 0, floor_seconds = 0, station_seconds = 0;
  std::string digest;
  for (auto _ : state) {
    try {
      orvex::bench::copy_of_imported_survey(readings, positions, incoming);
      orvex::bench::reset_bench_program();
      if (target == Target::Empty) {
        orvex::bench::create_survey(survey);
        orvex::bench::close_survey();
      } else {
        orvex::bench::copy_of_imported_survey(readings, positions, survey);
      }
      orvex::bench::copy_survey_file(survey, before);
      orvex::bench::open_survey(survey);
      const int64_t held = orvex::bench::survey_reading_count();
      const std::size_t shown_before = orvex::bench::prompt_texts().size();
      const auto start = std::chrono::steady_clock::now();
      orvex::mainwin::import_database(incoming.string());
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      expect_imported(shown_before);
      station_seconds += logged_stage_seconds(log, "copy the station locations ");
      const int64_t stored = orvex::bench::survey_reading_count() - held;
      orvex::bench::close_survey();
      if (stored != readings)
        throw std::runtime_error("stored " + std::to_string(stored) + " readings");
      state.SetIterationTime(seconds);
      merge_seconds += seconds;
      floor_seconds += orvex::bench::stored_changes_floor_seconds(before, survey, scratch);
      if (digest.empty()) digest = orvex::bench::stored_rows_digest(survey);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  if (state.iterations() == 0 || digest.empty()) return;
  orvex::bench::floor_counters(state, merge_seconds, floor_seconds, readings, "reading");
  state.counters["stations_s"] = station_seconds / static_cast<double>(state.iterations());
  orvex::bench::label_with_digest(state, "rows", digest,
                                  recorded_digest(target, readings, positions));
}

constexpr int32_t kOlderLineReadings = 200;

// The digests (reading times left out) of the rows the older layout's merge stored before
// the merge tested the incoming stations in memory.
const char* older_recorded_digest(int32_t readings) {
  switch (readings) {
    case 10'000:
      return "d5e8005105615f14";
    case 100'000:
      return "7cfb0ad7e8d03cc1";
    default:
      return "";
  }
}

// An incoming database of the older layout at `path`: the lines 100N, 200N, ... with
// kOlderLineReadings dipole-dipole readings each, the electrodes rolling along the line.
void write_older_database(const std::filesystem::path& path, int32_t readings) {
  orvex::bench::remove_survey_file(path);
  namespace dao = kestrine::dao;
  using dao::Value;
  dao::Database db = dao::Database::Create(path.string());
  db.Execute("CREATE TABLE [Survey Header] (CorvelVersion TEXT(20))");
  db.Execute("CREATE TABLE [Readings Ordinate Table] (ordinate SINGLE)");
  db.Execute("CREATE TABLE [Line List Table] (Line TEXT(50), DataType LONG, ArrayType TEXT(50))");
  db.Execute(
      "CREATE TABLE [Readings Data Table] (ReadingID COUNTER, SurveyLine TEXT(50), C1 DOUBLE, "
      "C2 DOUBLE, P1 DOUBLE, P2 DOUBLE, Mx DOUBLE, M0 SINGLE, M1 SINGLE, M2 SINGLE)");
  db.Execute("CREATE TABLE [Mask Flag Table] (ID LONG, Mask_D TEXT(10))");
  dao::Transaction transaction(db);
  for (float v : {10.0f, 20.0f, 40.0f, 20.0f, 5.0f, 95.0f, 0.0f, 0.0f})
    db.Execute("INSERT INTO [Readings Ordinate Table] VALUES (?)", {Value(v)});
  for (int32_t i = 0; i < readings; ++i) {
    const std::string line = std::to_string(100 * (i / kOlderLineReadings + 1)) + "N";
    if (i % kOlderLineReadings == 0)
      db.Execute("INSERT INTO [Line List Table] VALUES (?, 1, 'Dipole-Dipole')", {Value(line)});
    const double c1 = 25.0 * (i % kOlderLineReadings);
    const float m = static_cast<float>(i % 97);
    db.Execute(
        "INSERT INTO [Readings Data Table] (SurveyLine, C1, C2, P1, P2, Mx, M0, M1, M2) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {Value(line), Value(c1), Value(c1 + 25), Value(c1 + 75), Value(c1 + 100),
         Value(8.0 + m / 10), Value(m), Value(m / 2), Value(m / 4)});
    db.Execute("INSERT INTO [Mask Flag Table] VALUES (?, 'RAW')", {Value(i + 1)});
  }
  transaction.commit();
  db.Close();
}

void BM_ImportOlderDatabase(benchmark::State& state) {
  const auto readings = static_cast<int32_t>(state.range(0));
  const std::filesystem::path folder = orvex::bench::run_folder();
  const std::filesystem::path survey = folder / "older_case.mdb";
  const std::filesystem::path before = folder / "older_before.mdb";
  const std::filesystem::path source = folder / "older_source.mdb";
  const std::filesystem::path incoming = folder / "older_incoming.mdb";
  const std::filesystem::path scratch = folder / "older_floor.mdb";
  double merge_seconds = 0, floor_seconds = 0;
  std::string digest;
  for (auto _ : state) {
    try {
      write_older_database(source, readings);
      orvex::bench::reset_bench_program();
      orvex::bench::create_survey(survey);
      orvex::bench::close_survey();
      orvex::bench::copy_survey_file(survey, before);
      orvex::bench::copy_survey_file(source, incoming);
      orvex::bench::open_survey(survey);
      const std::size_t shown_before = orvex::bench::prompt_texts().size();
      const auto start = std::chrono::steady_clock::now();
      orvex::mainwin::import_database(incoming.string());
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      expect_imported(shown_before);
      const int64_t stored = orvex::bench::survey_reading_count();
      orvex::bench::close_survey();
      if (stored != readings)
        throw std::runtime_error("stored " + std::to_string(stored) + " readings");
      state.SetIterationTime(seconds);
      merge_seconds += seconds;
      floor_seconds += orvex::bench::stored_changes_floor_seconds(before, survey, scratch);
      // The survey's file row names the incoming file in the run's own folder: the digest
      // reads it by its name alone.
      orvex::bench::open_survey(survey);
      orvex::db::survey_database().database.Execute(
          "UPDATE [Survey Data Files] SET SurveyFile = ? WHERE SurveyFile = ?",
          {kestrine::dao::Value(incoming.filename().string()),
           kestrine::dao::Value(incoming.string())});
      orvex::bench::close_survey();
      // The older layout gives no reading times: the merge stamps its own.
      if (digest.empty())
        digest = orvex::bench::stored_rows_digest(survey, orvex::bench::ReadingTimes::Runs);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  if (state.iterations() == 0 || digest.empty()) return;
  orvex::bench::floor_counters(state, merge_seconds, floor_seconds, readings, "reading");
  orvex::bench::label_with_digest(state, "rows", digest, older_recorded_digest(readings));
}

void merge_sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10'000, 100'000}) b->Arg(n);
  b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
}

BENCHMARK_CAPTURE(BM_ImportDatabase, IntoEmpty_distinct, Target::Empty, Positions::Distinct)
    ->Apply(merge_sizes);
BENCHMARK_CAPTURE(BM_ImportDatabase, IntoEmpty_repeated, Target::Empty, Positions::Repeated)
    ->Apply(merge_sizes);
BENCHMARK_CAPTURE(BM_ImportDatabase, IntoSame_distinct, Target::Same, Positions::Distinct)
    ->Apply(merge_sizes);
BENCHMARK_CAPTURE(BM_ImportDatabase, IntoSame_repeated, Target::Same, Positions::Repeated)
    ->Apply(merge_sizes);
BENCHMARK(BM_ImportOlderDatabase)->Name("BM_ImportDatabase/Older_into_empty")->Apply(merge_sizes);

}  // namespace

BENCHMARK_MAIN();
