// The open of a survey, the display of a node and the plot-point upkeep over surveys of
// 2,720 to 300,000 readings made by the program's own import (a roll-along line of
// distinct positions, or the same positions read again and again), the main window
// driven offscreen as a user drives it, each repetition beside its floor of the same run:
//
// - Open: "Open Database" of a copy of the survey, up to the first node shown in full
//   (the backup, the compaction, the tree, the node's working copy, lists, grid and
//   panels). Floor: the file copied once, as the backup is, and the node's rows read.
// - OpenAfterCrash: the same, with the working copy of the node left in the file by a
//   program that ended without closing it, compared with the stored rows before the open
//   goes on. Floor: the open's, and the left-over rows read as well.
// - ShowNode: the node shown again (display_data_for_node_on_form, the panels drawn).
//   Floor: one prepared SELECT of every column of the node's rows through the engine,
//   every value copied out, and one sort of the rows into display order.
// - PlotPointUpkeep: the recomputation of every reading's geometry (Update_plot_points)
//   on the open survey. Floor: one prepared SELECT of the readings and one prepared
//   UPDATE of the columns the upkeep writes, in one transaction.
//
// Counters: floor_s, ratio (time / floor), us_per_reading, readings (shown or kept), cpu_s
// (the processor time of the timed part, all threads), idle_s (the window's idle step
// after the timed part, untimed: the event loop waits, and the checkpoint the working
// copy's commit left for it runs on a thread of its own, waited for), peak_KB_per_reading
// (the most memory the timed part held at once beyond what was held before it, the
// program's allocations and the database engine's, per reading of the survey).
// Between the cases' steps the window goes idle outside the timing, as it does between a
// user's actions.
// The label holds a digest of what the display shows (or, for the upkeep, of the stored
// rows); a case whose digest differs from the one recorded for it fails.
//
// Run on fixed cores, interleaved, taking medians:
//   taskset -c 2,3 build/bin/orvexdb_display_bench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true --benchmark_filter='ShowNode'
// The 300,000-reading cases make surveys of that size first; leave them out with
//   --benchmark_filter='-/300000'
#include "bench/support/allocation_peak.h"
#include "bench/support/bench_program.h"
#include "bench/support/offscreen_benchmark_main.h"
#include "bench/support/stored_rows.h"
#include "bench/support/synthetic_instrument_files.h"

#include "commands/plot_point_upkeep.h"
#include "db/survey_database.h"
#include "display/display_state.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "mainwin/database/database_file_open.h"
#include "mainwin/database/survey_open.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"
#include "tests/support/display_digest.h"
#include "view/view_state.h"

#include "dao/dao.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using orvex::bench::cpu_seconds;
using orvex::bench::Positions;
using Clock = std::chrono::steady_clock;

enum class Case { Open, OpenAfterCrash, ShowNode, PlotPointUpkeep };

// The digests recorded for each case ("" while none is recorded). The plot-point upkeep's
// stored rows at 2,720 and 10,000 readings were recorded before its speed work, the larger
// sizes by the code that followed. The open and the node shown were recorded again once the
// window was shown, so that the panels' pixels count; the code they were recorded on gave
// the earlier digests, recorded before the open loaded its first node once and held to the
// display as first built by the display test's digests. The open's were recorded once more
// when it drew both panels after showing them: what it holds is unchanged, and its
// pictures are those of the node shown.
struct RecordedDigest {
  Case what;
  int32_t readings;
  Positions positions;
  const char* digest;
};
constexpr RecordedDigest kRecordedDigests[] = {
    {Case::Open, 2720, Positions::Distinct, "858f945b5c606be8"},
    {Case::Open, 10000, Positions::Distinct, "421ce459bf5327d4"},
    {Case::Open, 2720, Positions::Repeated, "0d4ce2ababe2dcc8"},
    {Case::Open, 10000, Positions::Repeated, "d18430e7206da5e7"},
    {Case::OpenAfterCrash, 2720, Positions::Distinct, "858f945b5c606be8"},
    {Case::OpenAfterCrash, 10000, Positions::Distinct, "421ce459bf5327d4"},
    {Case::OpenAfterCrash, 2720, Positions::Repeated, "0d4ce2ababe2dcc8"},
    {Case::OpenAfterCrash, 10000, Positions::Repeated, "d18430e7206da5e7"},
    {Case::ShowNode, 2720, Positions::Distinct, "72a5c34fe3ea63b4"},
    {Case::ShowNode, 10000, Positions::Distinct, "35bcc454b78222e8"},
    {Case::ShowNode, 2720, Positions::Repeated, "9d2f0988919e481c"},
    {Case::ShowNode, 10000, Positions::Repeated, "59d352e52eac0393"},
    {Case::PlotPointUpkeep, 2720, Positions::Distinct, "52d4abbbb5748361"},
    {Case::PlotPointUpkeep, 10000, Positions::Distinct, "081687441b2ed488"},
    {Case::PlotPointUpkeep, 2720, Positions::Repeated, "ad0cc1ed8f31d6ef"},
    {Case::PlotPointUpkeep, 10000, Positions::Repeated, "98e515a8df73815b"},
    {Case::Open, 100000, Positions::Distinct, "1f0fe8498a048491"},
    {Case::Open, 100000, Positions::Repeated, "8a08212204eac93e"},
    {Case::OpenAfterCrash, 100000, Positions::Distinct, "1f0fe8498a048491"},
    {Case::OpenAfterCrash, 100000, Positions::Repeated, "8a08212204eac93e"},
    {Case::ShowNode, 100000, Positions::Distinct, "4f447c70b45a9955"},
    {Case::ShowNode, 100000, Positions::Repeated, "dc789a4a01ab593a"},
    {Case::PlotPointUpkeep, 100000, Positions::Distinct, "a406075276241a08"},
    {Case::PlotPointUpkeep, 100000, Positions::Repeated, "1e491812914ed3ef"},
    {Case::Open, 300000, Positions::Distinct, "2160edc68e00182b"},
    {Case::OpenAfterCrash, 300000, Positions::Distinct, "2160edc68e00182b"},
    {Case::ShowNode, 300000, Positions::Distinct, "1cf13f8b3e4ccb97"},
    {Case::PlotPointUpkeep, 300000, Positions::Distinct, "ae331bbf87649ebf"},
};

const char* recorded_digest(Case what, int32_t readings, Positions positions) {
  for (const RecordedDigest& r : kRecordedDigests)
    if (r.what == what && r.readings == readings && r.positions == positions) return r.digest;
  return "";
}

// The import stamps each node it makes with the day it runs, and the node frame shows
// that day; each case's survey carries the day its digest was recorded instead, so that
// a case run on another day shows what was recorded.
constexpr double kRecordingDay = 46375;  // 19 December 2026

void stamp_recording_day(const std::filesystem::path& survey) {
  kestrine::dao::Database db = kestrine::dao::Database::Open(survey);
  db.Execute("UPDATE [Survey Structure] SET Revised = ? WHERE Revised IS NOT NULL",
             {kestrine::dao::Value::date(kRecordingDay)});
  db.Close();
  kestrine::dao::Database::CheckpointFile(survey);
}

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The main window offscreen, shown as the start-up leaves it without stored settings: two
// panels, the first showing the resistivity, the second the chargeability.
class Window {
 public:
  Window() {
    orvex::bench::reset_bench_program();
    form_ = std::make_unique<orvex::mainwin_qt::DatabaseForm>();
    shell_ = std::make_unique<orvex::mainwin_qt::MainWindowShell>(*form_);
    orvex::display::display_state().panel_count = 2;
    shell_->set_panel_colour_section(0, 0);
    shell_->set_panel_colour_section(1, 1);
    // Shown as the start-up shows it, so that the panels draw at their size in the
    // window; a form never shown gives each panel a picture of one pixel.
    form_->show();
    QApplication::processEvents();
  }
  ~Window() {
    orvex::bench::close_survey();
    shell_.reset();
    form_.reset();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // "Open Database" of the file, then what the window does until it is idle.
  int32_t open(const std::filesystem::path& path) {
    std::string file = path.string();
    int32_t status = -1;
    orvex::mainwin::open_database(*shell_, orvex::mainwin::kOpenDatabase, file, status);
    QApplication::processEvents();
    return status;
  }

  // The event loop until it waits for the user, as after any action: its idle step runs
  // there. Returns the seconds it took.
  static double idle() {
    const auto start = Clock::now();
    // A pass with events still posted does not wait; the next one does.
    for (int pass = 0; pass < 100; ++pass) {
      QEventLoop loop;
      QTimer::singleShot(0, &loop, &QEventLoop::quit);
      loop.exec();
      if (!orvex::db::survey_database().database.CheckpointDue()) break;
    }
    // The write-back it starts runs beside the window; a user's next action comes after it.
    orvex::db::survey_database().database.AwaitCheckpoint();
    return since(start);
  }

 private:
  std::unique_ptr<orvex::mainwin_qt::DatabaseForm> form_;
  std::unique_ptr<orvex::mainwin_qt::MainWindowShell> shell_;
};

// What the display holds and the window shows of it, the panels' pixels too.
std::string shown_digest() {
  orvex::testing::DisplayDigest d;
  orvex::testing::add_display(d, orvex::view::view_state());
  orvex::testing::add_selection(d, orvex::view::view_state(), orvex::display::display_controls());
  orvex::testing::add_pictures(d, orvex::display::display_controls());
  return d.hex();
}

// The node the import put the readings under.
int32_t readings_node(const std::filesystem::path& survey) {
  kestrine::dao::Database db = kestrine::dao::Database::Open(survey, true);
  kestrine::dao::Recordset rs = db.OpenRecordset("SELECT MIN(Owner) FROM [Readings Data Table]");
  return rs.Fields(0).value().as_long();
}

// One read of the node's rows, as the display reads them.
double node_read_floor(const std::filesystem::path& survey, const char* table) {
  return orvex::bench::select_floor_seconds(
      survey,
      std::string("SELECT PseudoDepth, PlotPoint, ReadingDateTime, * FROM [") + table +
          "] WHERE Owner = " + std::to_string(readings_node(survey)),
      3);
}

double file_copy_floor(const std::filesystem::path& survey) {
  const std::filesystem::path copy = orvex::bench::run_folder() / "floor_copy.mdb";
  std::filesystem::remove(copy);
  const auto start = Clock::now();
  std::filesystem::copy_file(survey, copy);
  const double seconds = since(start);
  std::filesystem::remove(copy);
  return seconds;
}

// The node's working copy left in the file, as a program that ended without closing
// the survey leaves it.
void leave_working_copy(const std::filesystem::path& survey) {
  const int32_t node = readings_node(survey);
  kestrine::dao::Database db = kestrine::dao::Database::Open(survey);
  db.ExecuteKeyedCopy("SELECT * INTO [CurReading] From [Readings Data Table] WHERE Owner = " +
                      std::to_string(node));
  db.Close();
  kestrine::dao::Database::CheckpointFile(survey);
}

// The upkeep's floor: its columns read once and written once.
double upkeep_floor(const std::filesystem::path& survey) {
  return orvex::bench::update_floor_seconds(
      survey, orvex::bench::run_folder() / "floor_upkeep.mdb", "Readings Data Table",
      {"PlotPoint", "PlotPointX", "PlotPointY", "MapPlotPointX", "MapPlotPointY", "MapPlotPointZ",
       "NLevel", "PseudoDepth", "MapC1X", "MapC2X", "MapP1X", "MapP2X"});
}

struct Measured {
  double seconds = 0, cpu = 0, floor = 0, idle = 0;
  std::size_t peak_bytes = 0;
  int64_t readings = 0;
  std::string digest;
};

Measured run_case(Case what, int32_t readings, Positions positions) {
  const std::filesystem::path survey = orvex::bench::run_folder() / "display_case.mdb";
  orvex::bench::copy_of_imported_survey(readings, positions, survey);
  stamp_recording_day(survey);
  Measured m;
  switch (what) {
    case Case::Open:
    case Case::OpenAfterCrash: {
      if (what == Case::OpenAfterCrash) leave_working_copy(survey);
      m.floor = file_copy_floor(survey) + node_read_floor(survey, "Readings Data Table");
      if (what == Case::OpenAfterCrash) m.floor += node_read_floor(survey, "CurReading");
      Window window;
      const std::size_t held = orvex::bench::start_allocation_peak();
      const double cpu_start = cpu_seconds();
      const auto start = Clock::now();
      if (window.open(survey) != 0) throw std::runtime_error("the survey did not open");
      m.seconds = since(start);
      m.cpu = cpu_seconds() - cpu_start;
      m.peak_bytes = orvex::bench::allocation_peak_beyond(held);
      m.idle = Window::idle();
      m.readings = orvex::view::view_state().display_reading_count;
      m.digest = shown_digest();
      break;
    }
    case Case::ShowNode: {
      m.floor = node_read_floor(survey, "Readings Data Table");
      Window window;
      if (window.open(survey) != 0) throw std::runtime_error("the survey did not open");
      Window::idle();
      const int32_t node = orvex::view::view_state().current_node;
      orvex::view::view_state().current_node = -1;
      int32_t status = 0;
      const std::size_t held = orvex::bench::start_allocation_peak();
      const double cpu_start = cpu_seconds();
      const auto start = Clock::now();
      orvex::display::display_data_for_node_on_form(node, false, status);
      QApplication::processEvents();
      m.seconds = since(start);
      m.cpu = cpu_seconds() - cpu_start;
      m.peak_bytes = orvex::bench::allocation_peak_beyond(held);
      m.idle = Window::idle();
      m.readings = orvex::view::view_state().display_reading_count;
      m.digest = shown_digest();
      break;
    }
    case Case::PlotPointUpkeep: {
      m.floor = upkeep_floor(survey);
      orvex::bench::reset_bench_program();
      orvex::bench::open_survey(survey);
      const std::size_t held = orvex::bench::start_allocation_peak();
      const double cpu_start = cpu_seconds();
      const auto start = Clock::now();
      const int32_t result = orvex::commands::Update_plot_points();
      m.seconds = since(start);
      m.cpu = cpu_seconds() - cpu_start;
      m.peak_bytes = orvex::bench::allocation_peak_beyond(held);
      orvex::bench::close_survey();
      if (result < 0) throw std::runtime_error("the upkeep failed");
      m.readings = readings;
      m.digest = orvex::bench::stored_rows_digest(survey);
      break;
    }
  }
  return m;
}

void BM_Display(benchmark::State& state, Case what, Positions positions) {
  const auto readings = static_cast<int32_t>(state.range(0));
  double seconds = 0, cpu = 0, floor = 0, idle = 0;
  std::size_t peak_bytes = 0;
  Measured m;
  for (auto _ : state) {
    try {
      m = run_case(what, readings, positions);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.SetIterationTime(m.seconds);
    seconds += m.seconds;
    cpu += m.cpu;
    floor += m.floor;
    idle += m.idle;
    peak_bytes = std::max(peak_bytes, m.peak_bytes);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_s"] = floor / n;
  state.counters["cpu_s"] = cpu / n;
  state.counters["idle_s"] = idle / n;
  state.counters["ratio"] = seconds / floor;
  state.counters["us_per_reading"] = 1e6 * seconds / n / readings;
  state.counters["readings"] = static_cast<double>(m.readings);
  state.counters["peak_KB_per_reading"] = static_cast<double>(peak_bytes) / 1024.0 / readings;
  const std::string recorded = recorded_digest(what, readings, positions);
  if (!recorded.empty() && recorded != m.digest) {
    state.SkipWithError(("digest " + m.digest + ", recorded " + recorded).c_str());
    return;
  }
  state.SetLabel(m.digest + (recorded.empty() ? " (none recorded)" : ""));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {2'720, 10'000, 100'000, 300'000}) b->Arg(n);
  b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
}

BENCHMARK_CAPTURE(BM_Display, Open_distinct, Case::Open, Positions::Distinct)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Display, Open_repeated, Case::Open, Positions::Repeated)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Display, OpenAfterCrash_distinct, Case::OpenAfterCrash, Positions::Distinct)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_Display, OpenAfterCrash_repeated, Case::OpenAfterCrash, Positions::Repeated)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_Display, ShowNode_distinct, Case::ShowNode, Positions::Distinct)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Display, ShowNode_repeated, Case::ShowNode, Positions::Repeated)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Display, PlotPointUpkeep_distinct, Case::PlotPointUpkeep, Positions::Distinct)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_Display, PlotPointUpkeep_repeated, Case::PlotPointUpkeep, Positions::Repeated)
    ->Apply(sizes);

}  // namespace

int main(int argc, char** argv) { return orvex::bench::offscreen_benchmark_main(argc, argv); }
