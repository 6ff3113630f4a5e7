#include "processing/site_map/level_data.h"

#include "dao/dao.h"
#include "db/db_helpers.h"
#include "db/readings/reading_row_columns.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "errors/error_report.h"
#include "processing/nodes/checked_nodes.h"
#include "processing/processing_state.h"
#include "util/runtime/event_pump.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"

#include <exception>

namespace orvex::processing {

namespace dao = kestrine::dao;

namespace {

std::string sense_condition(const view::ViewState& d) {
  const int32_t code = d.selected_reading_sense;
  const int32_t type = d.display_survey_type;
  std::string c;
  if (code > -999) {
    if (type == db::SurveyType::Rip || type == db::SurveyType::Csem) {
      if (code != 0) {
        c += " AND SurveyType = " + std::to_string(type);
        static const char* components[] = {"", "Ex", "Ey", "Ez", "ETotal"};
        if (code >= 1 && code <= 4) c += std::string(" AND Component = '") + components[code] + "'";
      }
    } else if (type == db::SurveyType::Tem) {
      if (code != 0) c += " AND Gain = " + std::to_string(code);
    } else {
      c += " AND ReadingSense = " + std::to_string(code);
    }
  } else if (type == db::SurveyType::Tem) {
    c += " AND Gain > 0 ";
  }
  return c;
}

double or_missing(const dao::Value& v) { return v.is_null() ? -9999 : v.as_double(); }

void read_level_reading(dao::Recordset& rs, bool rip, db::ReadingWithTexts& r) {
  auto f = [&rs](const char* name) { return rs.Fields(name).value(); };
  r.UseReading = f("UseReading").as_bool() ? -1 : 0;
  r.UseRes = f("UseRes").as_bool() ? -1 : 0;
  r.UseIP = f("UseIP").as_bool() ? -1 : 0;
  r.ReadingSense = f("ReadingSense").as_long();
  r.DecayEdited = f("DecayEdited").as_bool() ? -1 : 0;
  r.TxLineNumber = f("TxLineNumber").as_double();
  r.RxLineNumber = f("RxLineNumber").as_double();
  db::reading_columns::read_columns(r, db::reading_columns::kStations,
                                    [&f](const char* column) { return f(column).as_double(); });
  r.PseudoDepth = util::round_half_even(f("PseudoDepth").as_double() * 10) / 10;
  if (!f("PlotPointX").is_null()) {
    r.PlotPointX = f("PlotPointX").as_double();
    r.PlotPointY = f("PlotPointY").as_double();
    if (!f("MapPlotPointX").is_null()) {
      r.MapPlotPointX = f("MapPlotPointX").as_double();
      r.MapPlotPointY = f("MapPlotPointY").as_double();
    }
  }
  r.TransmitterCurrent = f("TransmitterCurrent").as_single();
  r.PrimaryVoltage = or_missing(f("PrimaryVoltage"));
  r.SelfPotential = f("SelfPotential").as_double();
  r.ContactResistance = f("ContactResistance").as_double();
  r.SD = f("SD").as_double();
  r.ApparentResistivity = or_missing(f("ApparentResistivity"));
  r.Mx = or_missing(f("Mx"));
  r.ApparentResistivityModel = or_missing(f("ApparentResistivityModel"));
  r.ApparentResistivityError = or_missing(f("ApparentResistivityError"));
  r.MxModel = or_missing(f("MxModel"));
  r.MxError = or_missing(f("MxError"));
  if (rip) {
    const dao::Value component = f("Component");
    r.Component = component.is_null() ? std::string() : component.as_text();
    const dao::Value dipole = f("Dipole");
    if (!dipole.is_null()) {
      r.Dipole = dipole.as_single();
      r.RxOffsetX = f("RxOffsetX").as_single();
      r.RxOffsetY = f("RxOffsetY").as_single();
    }
  }
}

// The trace line of the load; it writes no exit line, but the depth goes back down.
struct LevelTrace {
  LevelTrace() { kestrine::debuglog::trace_start("load_display_level_data"); }
  ~LevelTrace() {
    int32_t& depth = kestrine::debuglog::debug_log_state().trace_depth;
    if (depth > 0) --depth;
  }
};

}  // namespace

LevelStatement level_statement(const std::string& checked_nodes) {
  const view::ViewState& d = view::view_state();
  LevelStatement s;
  if (d.level_count <= 0 || d.plot_point_count <= 0 || d.current_level <= 0) return s;
  const int32_t type = d.display_survey_type;
  const bool rip_or_csem = type == db::SurveyType::Rip || type == db::SurveyType::Csem;
  std::string c = "DataType = " + std::to_string(d.display_data_type);
  if (d.display_data_type == db::DataType::TimeDomain && d.selected_frequency_index > 0)
    c += " AND TxFreq = " + dao::format_number(d.selected_frequency);
  c += sense_condition(d);
  if (!rip_or_csem && d.selected_rx_dipole_index > 0)
    c += " AND RxDipole = " + dao::format_number(d.selected_rx_dipole);
  if (!rip_or_csem && d.selected_time_windows > 0)
    c += " AND TimeWindows = " + std::to_string(d.selected_time_windows);
  if (!checked_nodes.empty()) c += " AND Owner IN(" + checked_nodes + ")";
  if (type == db::SurveyType::Rip) {
    // The line name is a bound value: no character of it can change the statement.
    s.sql = "SELECT * FROM [Readings Data Table] WHERE TxLine = ? AND " + c +
            " ORDER BY RxLineNumber,Component;";
    s.binds_tx_line = true;
  } else {
    const double level = d.display_levels[static_cast<size_t>(d.current_level)];
    s.sql = "Select * FROM [Readings Data Table] WHERE CLNG(PseudoDepth*10)/10 = " +
            util::format_pattern(level, "0.0") + " AND " + c +
            " ORDER BY TxLineNumber,C1,C2,RxLineNumber,P1,P2;";
  }
  return s;
}

void load_display_level_data(const NodeTree& tree) {
  LevelDisplay& level = processing_state().level_display;
  const view::ViewState& d = view::view_state();
  level.level_reading_count = 0;
  level.level_point_count = 0;
  if (d.level_count <= 0 || d.plot_point_count <= 0 || d.current_level <= 0) return;
  LevelTrace trace;
  util::yield_to_events();
  const bool rip = d.display_survey_type == db::SurveyType::Rip;
  try {
    int32_t listed = 0, left_out = 0;
    std::string nodes;
    get_checked_node_list(tree, listed, left_out, nodes);
    const LevelStatement statement = level_statement(listed > 0 ? nodes : std::string());
    dao::layer_state().current_sql = statement.sql;
    std::vector<dao::Value> params;
    if (statement.binds_tx_line) params.emplace_back(d.selected_tx_lines[0]);
    dao::Recordset rs = db::survey_database().database.OpenRecordset(statement.sql, params);
    if (rs.IsEOF()) {
      util::yield_to_events();
      return;
    }
    rs.MoveLast();
    const size_t n = static_cast<size_t>(rs.RecordCount());
    level.level_readings.assign(n + 1, db::ReadingWithTexts{});
    level.level_point_values.assign(n + 1, {});
    level.level_point_positions.assign(n + 1, {});
    rs.MoveFirst();
    level.level_mean_dipole = 0;
    util::PacedYield yield;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      // Counted once read whole: after a failure the count holds the rows loaded.
      db::ReadingWithTexts& r =
          level.level_readings[static_cast<size_t>(level.level_reading_count) + 1];
      read_level_reading(rs, rip, r);
      ++level.level_reading_count;
      if (rip) level.level_mean_dipole += r.Dipole;
      yield();
    }
    rs.Close();
    if (rip) {
      if (level.level_reading_count > 0) level.level_mean_dipole /= level.level_reading_count;
      if (!(level.level_mean_dipole > 1)) level.level_mean_dipole = 100;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while loading the depth leve data: ", e);
    level.level_point_count = 0;
    return;
  }
  update_level_averages();
  util::yield_to_events();
}

}  // namespace orvex::processing
