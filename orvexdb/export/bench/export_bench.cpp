// Every export writer that a line of IP/resistivity readings can be written to, driven as
// the output window's "Output Data" runs it, for one line of 10,000 to 300,000 readings
// with distinct or repeated positions, each repetition beside its floor: the same files'
// fields written back with fprintf at the same widths (fprintf_floor.h). Then the E3D
// CSEM writer on a line of CSEM readings and the TEM text writer on every line of a TEM
// survey of as many readings. The press reports to the main window's progress bar and
// lets window messages run through the Qt event processing, both installed as the
// program installs them (drawn offscreen), so that it pays for the window as a crew's does.
//
// Counters: floor_s (the floor's seconds), ratio (press time / floor), us_per_reading, MB
// (what the press wrote), cpu_s and thread_cpu_s (the press's processor time, of all
// threads and of its own: on a shared machine they tell its cost from its waits). A writer
// that stores rows as it writes (default errors, inversion locations) reports the floors
// of its database work as well, each with the engine alone and one prepared statement
// (stored_rows.h): read_floor_s (its readings read and sorted in its order), write_floor_s
// (what the press stored, written into the survey as it was) and ratio_db (press time /
// the three floors); its "_again" cases export the survey that its first export left. A
// writer whose reading is the line walk of every 2-D writer (UBC IP 2-D, storing its
// locations) reports write_floor_s alone, and ratio_db against the fprintf floor and that
// one. The ELREC binary writer, which stores nothing, reports read_floor_s alone (the
// columns its line walk reads, in the walk's order), and ratio_db against the fprintf
// floor and that one: a press near 1 there costs what the engine's read and the file's
// writing cost, one after the other. The label holds the digests of the written files
// (the times of the press masked) and of the survey's stored rows after the press (an
// export may store default errors and locations); a case whose digests differ from those
// recorded for it fails.
//
// The surveys are made by the program's import once per run, the largest taking minutes;
// 300,000 readings (and CSEM readings above 10,000) run only with KESTRINE_BENCH_LARGE=1.
// Run interleaved, on fixed cores, taking medians:
//   taskset -c 2,3 build/bin/orvexdb_export_bench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true --benchmark_filter='Res2dinv'
#include "fprintf_floor.h"
#include "output_press.h"

#include "bench/support/bench_program.h"
#include "bench/support/offscreen_benchmark_main.h"
#include "bench/support/stored_rows.h"
#include "bench/support/written_files.h"
#include "export/exchange/elrec_binary_files.h"

#include "dao/database.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using orvex::bench::Positions;
using orvex::bench::SurveyKind;
using Code = orvex::output::OutputFormatCode;

struct WriterCase {
  const char* name;
  Code code;
  bool old_routines = false;
  // The name typed where the writer offers a pattern for its file's name.
  const char* typed_name = "";
  // The readings of the survey it writes.
  SurveyKind kind = SurveyKind::Ip;
  // Every line of the survey (a TEM survey's lines are short), not its first.
  bool all_lines = false;
  // For a writer that stores rows as it writes: its readings, led by the columns of its
  // order, and how many lead, for the floor of the database work (read_floor_s).
  const char* read_query = nullptr;
  int read_order_columns = 0;
  // A writer that stores rows without a read floor of its own: write_floor_s only.
  bool stores_rows = false;
  // A writer that only reads: read_floor_s only, and no second export.
  bool reads_only = false;

  // A writer with a read floor that stores rows as well (default errors): its second
  // export finds them stored (its "_again" cases).
  bool stores_read_rows() const { return read_query != nullptr && !reads_only; }
  // Whether the press stores rows, timed in write_floor_s.
  bool write_floor() const { return stores_read_rows() || stores_rows; }
};

// The digests of the written files and the stored rows recorded for each case, on the
// surveys the import of the commit that recorded them makes; the export as it was before
// it was made fast wrote the same files. When the import comes to store other rows, the
// surveys change and these are recorded anew from the labels of a run.
struct RecordedDigest {
  const char* writer;
  int32_t readings;
  Positions positions;
  bool average;
  const char* digest;
  // Of the second export of the survey (its "_again" case).
  bool again = false;
};
constexpr RecordedDigest kRecordedDigests[] = {
    // The column text files (Geosoft/AMIRA, ASEG GDF, ASEG ESF, E3D CSEM) recorded again
    // when their positions came to be written to the centimetre and the current in A to six
    // significant digits.
    {"GeosoftAmira", 10'000, Positions::Distinct, false, "ae1108eb4b0cff38/e4aecbecc496ffe0"},
    {"GeosoftAmira", 10'000, Positions::Repeated, false, "12c8a82f3f26ad32/f5e1fe4d4efbe063"},
    {"GeosoftAmira", 10'000, Positions::Repeated, true, "20403e87f3a8995e/f5e1fe4d4efbe063"},
    // UBC IP 2-D recorded again when the month and year of its section grid files came to
    // be masked: its files are byte for byte those of the first record but for "December,
    // 2026" there, at both sizes.
    {"UbcIp2d", 10'000, Positions::Distinct, false, "021b904ab6757cb3/d7278a3a4214daec"},
    {"UbcIp2d", 10'000, Positions::Repeated, false, "d4fb4af827184f90/2e998972ccbfa048"},
    {"UbcIp2d", 10'000, Positions::Repeated, true, "1a657f52cf809b41/2e998972ccbfa048"},
    {"UbcIp3d", 10'000, Positions::Distinct, false, "95896c0b715a73e9/9d8d511d56a55b30"},
    {"UbcIp3d", 10'000, Positions::Repeated, false, "f7a22bce771387f0/608b4243de121e55"},
    {"UbcIp3d", 10'000, Positions::Repeated, true, "be1958185209e08e/e7f07bd7749d0221"},
    {"UbcIp3dOld", 10'000, Positions::Distinct, false, "95896c0b715a73e9/9d8d511d56a55b30"},
    {"UbcIp3dOld", 10'000, Positions::Repeated, false, "f7a22bce771387f0/608b4243de121e55"},
    {"UbcIp3dOld", 10'000, Positions::Repeated, true, "be1958185209e08e/e7f07bd7749d0221"},
    {"Res2dinv", 10'000, Positions::Distinct, false, "4b2bf1e54f30d144/e4aecbecc496ffe0"},
    {"Res2dinv", 10'000, Positions::Repeated, false, "6427c8a60b567b99/f5e1fe4d4efbe063"},
    {"Res2dinv", 10'000, Positions::Repeated, true, "4c921d4760cda3e1/f5e1fe4d4efbe063"},
    // The current Res3dinv writer's files recorded again when a datum whose IP is unusable
    // came to keep its resistivity, with the null IP, at every size.
    {"Res3dinv", 10'000, Positions::Distinct, false, "1cb7a0641012b2af/42c4fcad61630988"},
    {"Res3dinv", 10'000, Positions::Repeated, false, "3f1c797ade4407b0/15caa8e1f3a8c6b7"},
    {"Res3dinv", 10'000, Positions::Repeated, true, "5c3bcd023407d54b/157ad05bbd3904c3"},
    {"Res3dinvOld", 10'000, Positions::Distinct, false, "29fc14c49c283bf1/42c4fcad61630988"},
    {"Res3dinvOld", 10'000, Positions::Repeated, false, "a79c5ee161eb4628/15caa8e1f3a8c6b7"},
    {"Res3dinvOld", 10'000, Positions::Repeated, true, "16a3df546684d5e0/157ad05bbd3904c3"},
    // Exported again, the survey as the first export left it: the same files, and nothing
    // more stored.
    {"Res3dinv", 10'000, Positions::Distinct, false, "1cb7a0641012b2af/42c4fcad61630988", true},
    {"Res3dinv", 10'000, Positions::Repeated, false, "3f1c797ade4407b0/15caa8e1f3a8c6b7", true},
    {"Res3dinvOld", 10'000, Positions::Distinct, false, "29fc14c49c283bf1/42c4fcad61630988", true},
    {"Res3dinvOld", 10'000, Positions::Repeated, false, "a79c5ee161eb4628/15caa8e1f3a8c6b7", true},
    // At 100,000 as well, recorded on the writers unchanged since the digests above.
    {"Res3dinv", 100'000, Positions::Distinct, false, "431b7689fb711b2f/8a7c937a7414b006"},
    {"Res3dinv", 100'000, Positions::Repeated, false, "7eacf18c7cc11792/79af9166ec5fdec9"},
    {"Res3dinv", 100'000, Positions::Repeated, true, "5c3bcd023407d54b/ca983f40e33aed01"},
    {"Res3dinv", 100'000, Positions::Distinct, false, "431b7689fb711b2f/8a7c937a7414b006", true},
    {"Res3dinv", 100'000, Positions::Repeated, false, "7eacf18c7cc11792/79af9166ec5fdec9", true},
    {"Res3dinvOld", 100'000, Positions::Distinct, false, "10ea798d66da1426/8a7c937a7414b006"},
    {"Res3dinvOld", 100'000, Positions::Repeated, false, "a0fefe8648d18a4f/79af9166ec5fdec9"},
    {"Res3dinvOld", 100'000, Positions::Repeated, true, "86cd86ea7fbb0f30/ca983f40e33aed01"},
    {"Res3dinvOld", 100'000, Positions::Distinct, false, "10ea798d66da1426/8a7c937a7414b006", true},
    {"Res3dinvOld", 100'000, Positions::Repeated, false, "a0fefe8648d18a4f/79af9166ec5fdec9", true},
    // UBC IP 2-D at 100,000, recorded when its location rows came to be stored through one
    // prepared statement: the files and rows of the writer before and after agree (the files
    // recorded again with the month masked, as at 10,000).
    {"UbcIp2d", 100'000, Positions::Distinct, false, "0679cef598d3bfa6/08e5c44b1acacf23"},
    {"UbcIp2d", 100'000, Positions::Repeated, false, "4858daa22e7e48f9/a72c1376fac72b8c"},
    {"UbcIp2d", 100'000, Positions::Repeated, true, "f8bd302395d94249/a72c1376fac72b8c"},
    // UBC IP 3-D at 100,000, recorded when its location rows came to be stored through one
    // prepared statement: the files and rows of the writers before and after agree. The
    // averaged files again when a DC datum came to be the mean Vp / current of its usable
    // repeats instead of their summed voltage over their summed current.
    {"UbcIp3d", 100'000, Positions::Distinct, false, "fc76889b06713fb5/06b394970a81fc0a"},
    {"UbcIp3d", 100'000, Positions::Repeated, false, "1ce3fc0cbc147b27/f1f70f78007ec83f"},
    {"UbcIp3d", 100'000, Positions::Repeated, true, "01ddd60138bcb1b4/d04af1403211680b"},
    {"UbcIp3dOld", 100'000, Positions::Distinct, false, "fc76889b06713fb5/06b394970a81fc0a"},
    {"UbcIp3dOld", 100'000, Positions::Repeated, false, "1ce3fc0cbc147b27/f1f70f78007ec83f"},
    {"UbcIp3dOld", 100'000, Positions::Repeated, true, "01ddd60138bcb1b4/d04af1403211680b"},
    {"Zonge", 10'000, Positions::Distinct, false, "6ceffcec655f823d/e4aecbecc496ffe0"},
    {"Zonge", 10'000, Positions::Repeated, false, "1b17c96ed06f563b/f5e1fe4d4efbe063"},
    {"Zonge", 10'000, Positions::Repeated, true, "fe956ad9ab907141/f5e1fe4d4efbe063"},
    {"Gpx", 10'000, Positions::Distinct, false, "190c74bb982c7bb1/e4aecbecc496ffe0"},
    {"Gpx", 10'000, Positions::Repeated, false, "7767c7c10112f417/f5e1fe4d4efbe063"},
    {"Gpx", 10'000, Positions::Repeated, true, "710c2197ab7c584d/f5e1fe4d4efbe063"},
    {"ElrecBinary", 10'000, Positions::Distinct, false, "c8b75ef8b7707233/e4aecbecc496ffe0"},
    {"ElrecBinary", 10'000, Positions::Repeated, false, "b81dc2876f3473a8/f5e1fe4d4efbe063"},
    {"ElrecBinary", 10'000, Positions::Repeated, true, "65da2ec529af1977/f5e1fe4d4efbe063"},
    {"AsegGdf", 10'000, Positions::Distinct, false, "7cd12d384721866a/e4aecbecc496ffe0"},
    {"AsegGdf", 10'000, Positions::Repeated, false, "d266a78b423e7dc8/f5e1fe4d4efbe063"},
    {"AsegGdf", 10'000, Positions::Repeated, true, "4f2a1884b5be81f0/f5e1fe4d4efbe063"},
    {"AsegEsf", 10'000, Positions::Distinct, false, "3f20eafcc9a7ee2d/e4aecbecc496ffe0"},
    {"AsegEsf", 10'000, Positions::Repeated, false, "135b4109d7c80f0d/f5e1fe4d4efbe063"},
    {"AsegEsf", 10'000, Positions::Repeated, true, "d5c26eb036df9b2c/f5e1fe4d4efbe063"},
    // The writers of the exchange export's line walk at 100,000 as well, recorded on the
    // walk and writers before their entries came to hold only the fields they write; the
    // column text files again with their positions to the centimetre and their currents to
    // six significant digits.
    {"GeosoftAmira", 100'000, Positions::Distinct, false, "b81fbeb909678096/7f366fe50c17d610"},
    {"GeosoftAmira", 100'000, Positions::Repeated, false, "6131a8cf9fb3cbf1/5d6b59c282509077"},
    {"GeosoftAmira", 100'000, Positions::Repeated, true, "76931d3436992dbc/5d6b59c282509077"},
    {"Zonge", 100'000, Positions::Distinct, false, "7a492eb083430c8e/7f366fe50c17d610"},
    {"Zonge", 100'000, Positions::Repeated, false, "ee2be51c149d7b10/5d6b59c282509077"},
    {"Zonge", 100'000, Positions::Repeated, true, "8bbe737ca76a6aee/5d6b59c282509077"},
    {"Gpx", 100'000, Positions::Distinct, false, "178bd2ca42e1a3ad/7f366fe50c17d610"},
    {"Gpx", 100'000, Positions::Repeated, false, "cb539e2167f0ac2f/5d6b59c282509077"},
    {"Gpx", 100'000, Positions::Repeated, true, "8491d122bbdd5775/5d6b59c282509077"},
    {"ElrecBinary", 100'000, Positions::Distinct, false, "bc4a562f32140cbf/7f366fe50c17d610"},
    {"ElrecBinary", 100'000, Positions::Repeated, false, "705d9fd4edd75f6a/5d6b59c282509077"},
    {"ElrecBinary", 100'000, Positions::Repeated, true, "811c0ed6bfa024e6/5d6b59c282509077"},
    {"AsegGdf", 100'000, Positions::Distinct, false, "dc76e129a78a0900/7f366fe50c17d610"},
    {"AsegGdf", 100'000, Positions::Repeated, false, "7bb425bbdb770c6b/5d6b59c282509077"},
    {"AsegGdf", 100'000, Positions::Repeated, true, "e6e336267e6d5f22/5d6b59c282509077"},
    {"AsegEsf", 100'000, Positions::Distinct, false, "750e153536820a71/7f366fe50c17d610"},
    {"AsegEsf", 100'000, Positions::Repeated, false, "70497c1b5d097d80/5d6b59c282509077"},
    {"AsegEsf", 100'000, Positions::Repeated, true, "0facfb9d566cfdb6/5d6b59c282509077"},
    // Res2dinv at 100,000, recorded on the writer before its station order came to take its
    // tree nodes from one buffer.
    {"Res2dinv", 100'000, Positions::Distinct, false, "80a2bb6c553cc582/7f366fe50c17d610"},
    {"Res2dinv", 100'000, Positions::Repeated, false, "a18c1238e27ab810/5d6b59c282509077"},
    {"Res2dinv", 100'000, Positions::Repeated, true, "e6a3493970377902/5d6b59c282509077"},
    // Recorded before each TEM line was found by an index, at 100,000 as well; the stored
    // rows without the readings' times, which these imports take from the run's clock (at
    // 10,000 the rows of the code before and after the index agree in every other column; at
    // 100,000 the rows are those of the code after it).
    {"E3dCsem", 10'000, Positions::Distinct, false, "548d2859d6444107/67dce57db7611020"},
    // TemText recorded again once a station's stored elevation was no longer replaced by the
    // survey's lookup: the lines keep the RL their files give (0 was written for every one).
    {"TemText", 10'000, Positions::Distinct, false, "99f69d5fe4aa6353/f5a2ed6f3ee236ed"},
    {"TemText", 10'000, Positions::Repeated, false, "882d8043afbb9b5e/126bce677fe5388a"},
    {"TemText", 10'000, Positions::Repeated, true, "509a4a9e3f6de191/126bce677fe5388a"},
    {"TemText", 100'000, Positions::Distinct, false, "4b8368be0202ae95/cb2476e7f41b8aef"},
    {"TemText", 100'000, Positions::Repeated, false, "4e4c79dcdce15c68/697fb93f0ba0fca5"},
    {"TemText", 100'000, Positions::Repeated, true, "90b49d3d21c44048/697fb93f0ba0fca5"},
};

std::string recorded_digest(const WriterCase& w, int32_t readings, Positions positions,
                            bool average, bool again) {
  for (const RecordedDigest& r : kRecordedDigests)
    if (w.name == std::string_view(r.writer) && r.readings == readings &&
        r.positions == positions && r.average == average && r.again == again)
      return r.digest;
  return "";
}

// An ELREC binary record's values, field by field (elrec_binary_files.cpp).
orvex::bench::BinaryLayout elrec_layout() {
  using orvex::output::kElrecWindowSlots;
  return {static_cast<std::size_t>(orvex::output::kElrecPreambleBytes),
          {{2, 2}, {4, 2}, {2, 2}, {4, 8 + 4 + 6 + 2 * kElrecWindowSlots}, {2, 8}, {4, 4}}};
}

// What the press said last, where it did not say it finished; empty when it did. The
// end message's first line says so; the lines after it name the folder.
std::string unfinished(const orvex::bench::PressedOutput& pressed) {
  if (!pressed.said.empty()) {
    const std::string_view last = pressed.said.back();
    const std::string_view first_line = last.substr(0, last.find('\n'));
    if (first_line == "Data output complete" || first_line == "Processing complete") return {};
  }
  std::string said = "the press did not finish:";
  for (const std::string& s : pressed.said) said += " | " + s;
  return said;
}

// The survey as an export of it left it, for a case that exports it again: a copy
// beside the press's own.
fs::path exported_once(const orvex::bench::OutputPress& press, const fs::path& survey,
                       const fs::path& out) {
  const orvex::bench::PressedOutput first = orvex::bench::press_output_data(press, survey, out);
  if (const std::string why = unfinished(first); !why.empty())
    throw std::runtime_error("the first export: " + why);
  kestrine::dao::Database::CheckpointFile(first.survey);
  const fs::path copy = orvex::bench::run_folder() / "exported_once.mdb";
  orvex::bench::copy_survey_file(first.survey, copy);
  return copy;
}

void BM_Export(benchmark::State& state, WriterCase writer, Positions positions, bool average,
               bool again) {
  const auto readings = static_cast<int32_t>(state.range(0));
  const fs::path out = orvex::bench::run_folder() / "export_case";
  const fs::path floor = orvex::bench::run_folder() / "export_floor";
  double press_seconds = 0, press_cpu_seconds = 0, press_thread_cpu_seconds = 0, floor_seconds = 0,
         read_floor_seconds = 0, write_floor_seconds = 0, megabytes = 0;
  std::string digest;
  try {
    const orvex::bench::OutputPress press{.format = writer.code,
                                          .average = average,
                                          .old_routines = writer.old_routines,
                                          .typed_name = writer.typed_name,
                                          .all_lines = writer.all_lines};
    const fs::path& made = orvex::bench::export_survey(readings, positions, writer.kind);
    const fs::path survey = again ? exported_once(press, made, out) : made;
    for (auto _ : state) {
      const orvex::bench::PressedOutput pressed =
          orvex::bench::press_output_data(press, survey, out);
      state.SetIterationTime(pressed.seconds);
      press_seconds += pressed.seconds;
      press_cpu_seconds += pressed.cpu_seconds;
      press_thread_cpu_seconds += pressed.thread_cpu_seconds;
      if (const std::string why = unfinished(pressed); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
      }
      floor_seconds += orvex::bench::fprintf_floor_seconds(pressed.files, floor, elrec_layout());
      if (writer.read_query)
        read_floor_seconds += orvex::bench::select_floor_seconds(survey, writer.read_query,
                                                                 writer.read_order_columns);
      if (writer.write_floor())
        write_floor_seconds += orvex::bench::stored_changes_floor_seconds(
            survey, pressed.survey, orvex::bench::run_folder() / "changes_floor.mdb");
      megabytes = 0;
      for (const fs::path& f : pressed.files)
        megabytes += static_cast<double>(fs::file_size(f)) / 1e6;
      // What the press wrote, and what it left in the survey (stored errors, locations).
      if (digest.empty())
        digest = orvex::bench::written_files_digest(pressed.files, out, pressed.time) + "/" +
                 orvex::bench::stored_rows_digest(pressed.survey,
                                                  writer.kind == SurveyKind::Ip
                                                      ? orvex::bench::ReadingTimes::Instruments
                                                      : orvex::bench::ReadingTimes::Runs);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (state.iterations() == 0) return;
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_s"] = floor_seconds / n;
  state.counters["ratio"] = press_seconds / floor_seconds;
  if (writer.read_query) state.counters["read_floor_s"] = read_floor_seconds / n;
  if (writer.write_floor()) state.counters["write_floor_s"] = write_floor_seconds / n;
  if (writer.read_query || writer.write_floor()) {
    state.counters["ratio_db"] =
        press_seconds / (floor_seconds + read_floor_seconds + write_floor_seconds);
  }
  state.counters["cpu_s"] = press_cpu_seconds / n;
  state.counters["thread_cpu_s"] = press_thread_cpu_seconds / n;
  state.counters["us_per_reading"] = 1e6 * press_seconds / n / readings;
  state.counters["MB"] = megabytes;
  const std::string recorded = recorded_digest(writer, readings, positions, average, again);
  if (!recorded.empty() && recorded != digest) {
    state.SkipWithError(("written files " + digest + ", recorded " + recorded).c_str());
    return;
  }
  state.SetLabel("files " + digest + (recorded.empty() ? " (none recorded)" : ""));
}

bool large_sizes() {
  const char* large = std::getenv("KESTRINE_BENCH_LARGE");
  return large && *large == '1';
}

void export_sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10'000, 100'000, 300'000})
    if (n < 300'000 || large_sizes()) b->Arg(n);
  b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
}

// The import stores each CSEM row by searching the stored readings for the one it adds a
// frequency to, a search of the whole table a row: its survey of 100,000 readings takes
// hours to make, so the sizes above 10,000 come with the large ones.
void csem_sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000);
  if (large_sizes()) b->Arg(100'000)->Arg(300'000);
  b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
}

// The reads of the floors of the Res3dinv writers: the columns each writer reads of the
// readings (those a line's reading, its chargeability over its own windows and its
// stored errors take), led by those of its order; a row's other columns it never reads.
const char* const kRes3dinvRead =
    "SELECT SurveyType,C1X,C1Y,C1Depth,C2X,C2Y,C2Depth,P1X,P1Y,P1Depth,P2X,P2Y,P2Depth,"
    "ReadingID,UseReading,UseRes,UseIP,Owner,TransmitterCurrent,ApparentResistivity,"
    "PrimaryVoltage,C1,C1Z,C2,C2Z,P1,P1Z,P2,P2Z,TxLine,TxLineNumber,Tx2Line,Tx2LineNumber,"
    "RxLine,RxLineNumber,Rx2Line,Rx2LineNumber,DataType,DownholeDataType,"
    "ApparentResistivityError,MxStart,MxEnd,SamplesPerSecond,NumSamples,ReadingData,Mx,MxError "
    "FROM [Readings Data Table]";
const char* const kRes3dinvOldRead =
    "SELECT TxLineNumber,C1,C2,RxLineNumber,P1,P2,"
    "UseReading,UseRes,UseIP,Owner,TransmitterCurrent,PrimaryVoltage,ApparentResistivity,"
    "PlotPoint,PlotPointX,PlotPointY,C1X,C1Y,C1Z,C2X,C2Y,C2Z,P1X,P1Y,P1Z,P2X,P2Y,P2Z,"
    "SurveyType,DataType,Tx2LineNumber,Rx2LineNumber,C1Depth,P1Depth,ReadingSense,"
    "DownholeDataType,TxLine,RxLine,Tx2Line,Rx2Line,TxDipole,RxDipole,NLevel,MapPlotPointX,"
    "MapPlotPointY,C2Depth,P2Depth,ApparentResistivityError,MxStart,MxEnd,SamplesPerSecond,"
    "NumSamples,ReadingData,Mx,MxError,ReadingID,TotalChargeability FROM [Readings Data Table]";

// The read of the ELREC binary writer's floor: the columns its line walk reads of the
// survey's one line, led by C1, the walk's order (one dipole length).
const char* const kElrecRead =
    "SELECT C1,P2,P1,NumSamples,SamplesPerSecond,MxEnd,MxStart,TimeWindows,UseReading,UseRes,"
    "UseIP,Owner,TransmitterCurrent,PrimaryVoltage,ApparentResistivity,C1X,C1Y,C1Depth,"
    "C1electrodeID,C1Z,C2,C2X,C2Y,C2Depth,C2electrodeID,C2Z,P1X,P1Y,P1Depth,P1electrodeID,P1Z,"
    "P2X,P2Y,P2Depth,P2electrodeID,P2Z,TxLine,TxLineNumber,RxLine,RxLineNumber,Tx2Line,"
    "Tx2LineNumber,Rx2Line,Rx2LineNumber,PlotPointX,PlotPointY,MapPlotPointX,MapPlotPointY,"
    "DataType,SurveyType,SD,SelfPotential,ReadingData,Mx,TotalChargeability "
    "FROM [Readings Data Table]";

// Every format of the output window that takes a surface line of IP readings, then the
// writers of the other readings a line can hold: E3D CSEM of CSEM readings, and the TEM
// text files that take the place of any format's lines for TEM readings (here the
// Geosoft/AMIRA format's), for every line of a TEM survey of short lines: the window's
// upkeep of the EM averages, as it loads, compares each reading with the line's others.
// Ondrel R2 and ResistivityImager2D need a section between
// drillholes.
const WriterCase kWriters[] = {
    {"GeosoftAmira", Code::GeosoftAmira},
    {"UbcIp2d", Code::UbcIp2d, false, "", SurveyKind::Ip, false, nullptr, 0, true},
    {"UbcIp3d", Code::UbcIp3d},
    {"UbcIp3dOld", Code::UbcIp3d, true},
    {"Res2dinv", Code::Res2dinv},
    {"Res3dinv", Code::Res3dinv, false, "", SurveyKind::Ip, false, kRes3dinvRead, 13},
    {"Res3dinvOld", Code::Res3dinv, true, "Line_0N_res3d.dat", SurveyKind::Ip, false,
     kRes3dinvOldRead, 6},
    {"Zonge", Code::Zonge},
    {"Gpx", Code::Gpx},
    {.name = "ElrecBinary",
     .code = Code::ElrecBinary,
     .read_query = kElrecRead,
     .read_order_columns = 1,
     .reads_only = true},
    {"AsegGdf", Code::AsegGdf},
    {"AsegEsf", Code::AsegEsf},
    {"E3dCsem", Code::E3dCsem, false, "", SurveyKind::Csem},
    {"TemText", Code::GeosoftAmira, false, "", SurveyKind::Tem, true},
};

const int registered = [] {
  for (const WriterCase& w : kWriters)
    for (const Positions p : {Positions::Distinct, Positions::Repeated})
      for (const bool average : {false, true}) {
        // Distinct positions have no repeats to average; a CSEM line has no repeats.
        if (average && p == Positions::Distinct) continue;
        if (w.kind == SurveyKind::Csem && p != Positions::Distinct) continue;
        const std::string name = std::string("BM_Export/") + w.name + "_" +
                                 orvex::bench::positions_name(p) + (average ? "_averaged" : "");
        benchmark::RegisterBenchmark(name.c_str(), BM_Export, w, p, average, false)
            ->Apply(w.kind == SurveyKind::Csem ? csem_sizes : export_sizes);
        // A writer that stores rows, again on the survey its first export left: what it
        // stores then is there already.
        if (w.stores_read_rows() && !average)
          benchmark::RegisterBenchmark((name + "_again").c_str(), BM_Export, w, p, average, true)
              ->Apply(export_sizes);
      }
  return 0;
}();

}  // namespace

// The window's progress bar is drawn offscreen.
int main(int argc, char** argv) { return orvex::bench::offscreen_benchmark_main(argc, argv); }
