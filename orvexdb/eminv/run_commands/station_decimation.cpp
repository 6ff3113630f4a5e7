#include "eminv/run_commands/station_decimation.h"

#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "display/node/node_deletion.h"
#include "display/node/node_display.h"
#include "eminv/run_driver/em_run_state.h"
#include "eminv/run_driver/em_station_key.h"
#include "import/store/stored_plot_points.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/plain_numbers.h"
#include "base/scoped_flag.h"
#include "dao/transaction.h"
#include "debuglog/debug_log.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace orvex::eminv {

namespace {

using kestrine::dao::Value;

}  // namespace

StationDecimationServices program_station_decimation_services() {
  StationDecimationServices s;
  s.update_plot_points = [] { import::update_database_plotpoints(); };
  s.redisplay_node = [](int32_t node) {
    view::view_state().current_node = -1;
    int32_t status = 0;
    display::display_data_for_node_on_form(node, false, status);
  };
  return s;
}

namespace {

void show_progress(int32_t percent) {
  EmRunPanel& panel = em_run_state().panel;
  panel.progress_value = percent;
  kestrine::progress::current_progress().set_fraction(percent / 100.0);
}

// Deletes the results and TEM readings of the line at plot point p.
void delete_plot_point(kestrine::dao::Database& db, const std::string& line, double p) {
  const Value station(em_station_key(p));
  db.Execute("DELETE FROM [Station Inversions] WHERE Line = ? AND ABS(Station - ?) < 0.1",
             {Value(line), station});
  db.Execute(
      "DELETE FROM [Readings Data Table] WHERE SurveyType = ? AND TxLine = ? AND "
      "ABS(PlotPoint - ?) < 0.1",
      {Value(db::code(db::SurveyType::Tem)), Value(line), station});
}

}  // namespace

void menu_emlayer_decimate(const StationDecimationServices& services) {
  if (em_run_state().run_active) return;
  const view::ViewState& view = view::view_state();
  if (view.current_node <= 0) return;
  const std::string line = view.selected_tx_lines[0];
  const std::optional<std::string> answer = kestrine::prompt::input_box(
      "Enter the station increment to use", "Station decimation step", "2");
  if (!answer || answer->empty()) return;
  const std::optional<double> step = kestrine::base::read_plain_number(*answer);
  if (!step) {
    kestrine::prompt::beep();
    return;
  }
  if (*step <= 1) {
    kestrine::prompt::message_box("The station decimation must be greater than 1");
    return;
  }
  remove_emlayer_data(line, kestrine::base::round_half_even_to_int32(*step), services);
}

void remove_emlayer_data(const std::string& line, int32_t step,
                         const StationDecimationServices& services) {
  if (display::node_deletion_in_progress()) return;
  EmRunState& state = em_run_state();
  // No run may start while the deletions yield.
  if (state.run_active) return;
  const kestrine::base::ScopedFlag active(state.run_active);
  EmRunPanel& panel = state.panel;
  view::ViewState& view = view::view_state();
  const int32_t n = view.plot_point_count;
  panel.progress_value = 0;
  panel.progress_visible = true;
  panel.frame_visible = true;
  panel.done_visible = true;
  panel.log.clear();
  kestrine::debuglog::write_debug_log(1, "number_points: " + kestrine::base::fixed_text(n, 0));
  if (n <= 0) {
    append_run_log("There are no stations to remove for this line");
    return;
  }
  const int32_t s = std::max(step, 1);
  const int32_t node = view.current_node;
  const std::vector<double> points = view.display_plot_points;
  view.current_plot_point = -1;
  {
    kestrine::progress::BusyScope busy;
    kestrine::dao::Database& db = db::survey_database().database;
    try {
      kestrine::dao::Transaction transaction(db);
      int32_t shown = -1;
      long removed = 0;
      util::PacedYield yield;
      for (int32_t k = 1; k <= n; k += s) {
        yield();
        for (int32_t i = k + 1; i <= std::min(k + s - 1, n); ++i) {
          delete_plot_point(db, line, points.at(static_cast<std::size_t>(i)));
          ++removed;
        }
        const auto percent = static_cast<int32_t>(std::min(std::lround(100.0 * k / n), 100L));
        if (percent > shown) {
          show_progress(percent);
          shown = percent;
        }
        yield();
      }
      if (removed > 0)
        db::append_audit_record("Readings Data Table", util::util_state().user_name,
                                "Decimated TEM line " + line + " to every " + std::to_string(s) +
                                    " stations: " + std::to_string(removed) +
                                    " plot points removed");
      transaction.commit();
    } catch (const std::exception& e) {
      append_run_log(std::string("An error occurred while deleting the stations: ") + e.what());
      panel.progress_visible = false;
      return;
    }
  }
  if (services.update_plot_points) services.update_plot_points();
  if (services.redisplay_node) services.redisplay_node(node);
  append_run_log("The data has been decimated");
  panel.progress_visible = false;
}

}  // namespace orvex::eminv
