#include "display/repeats/profile_graph_clicks.h"

#include "db/readings/current_reading_dataset.h"
#include "db/readings/survey_types.h"
#include "display/editor/reading_edit_rows.h"
#include "display/decay/decay_edit_state.h"
#include "display/display_refresh.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace orvex::display {

namespace {

namespace dao = kestrine::dao;

void show_cursor(const char* graph, double xp, double yp) {
  auto& panel = display_controls().StatusBar_display;
  panel[1] = graph;
  panel[2] = util::format_pattern(xp, "0");
  panel[3] = util::format_pattern(yp, "0.0000");
}

// Writes the flag to the working copy's row of the reading; false when there is none.
bool store_flag(int32_t reading_id, const char* column, bool on) {
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  if (!copy.is_open) return false;
  dao::Recordset& rs = copy.recordset;
  rs.FindFirst("ReadingID = ?", {dao::Value(reading_id)});
  if (rs.NoMatch()) return false;
  {
    dao::RowEdit edit(rs, dao::EditMode::Edit);
    rs.Fields(column) = dao::Value(on);
    edit.update();
  }
  copy.is_edited = true;
  kestrine::debuglog::ignore_failure("the flag is stored; only the node's date could not be set",
                                     [] { stamp_current_node_revised(); });
  return true;
}

void switch_flag(int32_t row, bool res) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  s.display_updating = true;
  try {
    const auto& entry = v.repeat_list.at(static_cast<size_t>(row));
    if (row < 1 || row > v.repeat_count) throw std::out_of_range("repeat row");
    db::ReadingValues& r = v.display_readings.at(static_cast<size_t>(entry[1]));
    int16_t& flag = res ? r.UseRes : r.UseIP;
    const int16_t before = flag;
    flag = before != 0 ? 0 : -1;
    bool stored = false;
    try {
      stored = store_flag(entry[2], res ? "UseRes" : "UseIP", flag != 0);
    } catch (...) {
      flag = before;
      throw;
    }
    // A reading missing from the working copy keeps its stored flag on display too.
    if (!stored) flag = before;
  } catch (const std::out_of_range&) {
    // A point the graph no longer holds switches nothing.
  } catch (const std::exception& e) {
    s.display_updating = false;
    kestrine::errors::show_error("An error occurred while switching the use flag: ", e);
  }
  s.display_updating = false;
  update_display();
}

}  // namespace

void Grapher_electrodes_MouseMove(int16_t, int16_t, float, float, int32_t, double xp, double yp,
                                  double, double) {
  show_cursor("Electrodes", xp, yp);
}

void Grapher_res_MouseMove(int16_t, int16_t, float, float, int32_t, double xp, double yp, double,
                           double) {
  show_cursor("App Res", xp, yp);
}

void Grapher_mx_MouseMove(int16_t, int16_t, float, float, int32_t, double xp, double yp, double,
                          double) {
  show_cursor(view::view_state().display_data_type == db::DataType::FrequencyDomain ? "Phz" : "Mx",
              xp, yp);
}

void Grapher_res_PointSelected(int32_t, int32_t, int32_t, int32_t data_point) {
  switch_flag(data_point, true);
}

void Grapher_mx_PointSelected(int32_t, int32_t, int32_t, int32_t data_point) {
  switch_flag(data_point, false);
}

}  // namespace orvex::display
