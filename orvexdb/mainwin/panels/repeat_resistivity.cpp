#include "mainwin/panels/repeat_resistivity.h"

#include "commands/node_recalculation.h"
#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/readings/survey_types.h"
#include "display/node/node_display_state.h"
#include "display/display_refresh.h"
#include "display/editor/reading_edit_rows.h"
#include "display/repeats/repeat_details.h"
#include "display/updating_scope.h"
#include "util/numbers/number_format.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <cmath>
#include <optional>
#include <string>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

// A position that was never given: Null (read as the null marker), the null marker
// itself, an unset coordinate or no number at all.
bool unset(double v) {
  return !std::isfinite(v) || v <= -1e30 || std::fabs(v - db::kNullValue) < 1.0;
}

// Whether every electrode the factor needs has both coordinates. C2 and P1 may be
// absent altogether (pole arrays mark them by the null marker as x); C1 and P2 never.
bool electrodes_placed(Recordset& rs, bool map) {
  const std::string prefix = map ? "Map" : "";
  const auto at = [&](const char* electrode, const char* axis) {
    return db::field_value_or_null(rs.Fields(prefix + electrode + axis).value());
  };
  const struct {
    const char* name;
    bool may_be_absent;
  } electrodes[] = {{"C1", false}, {"C2", true}, {"P1", true}, {"P2", false}};
  for (const auto& e : electrodes) {
    const double x = at(e.name, "X");
    if (e.may_be_absent && std::fabs(x - db::kNullValue) < 1.0) continue;
    if (unset(x) || unset(at(e.name, "Y"))) return false;
  }
  return true;
}

std::string id_text(int32_t id) { return util::format_pattern(id, "0"); }

}  // namespace

void Command_recalc_res_Click(const display::DisplayRedraw& redraw) {
  view::ViewState& s = view::view_state();
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  if (!copy.is_open || s.current_repeat < 1 ||
      s.current_repeat >= static_cast<int32_t>(s.repeat_list.size()))
    return;
  const auto entry = s.repeat_list[static_cast<size_t>(s.current_repeat)];
  std::optional<display::UpdatingScope> updating;
  try {
    Recordset& rs = copy.recordset;
    rs.FindFirst("ReadingID = ?", {Value(entry[2])});
    if (rs.NoMatch()) return;
    const Value vp_value = rs.Fields("PrimaryVoltage").value();
    const Value current_value = rs.Fields("TransmitterCurrent").value();
    if (vp_value.is_null() || current_value.is_null()) return;
    updating.emplace();
    const float current = current_value.as_single();
    const float vp = vp_value.as_single();
    const Value type = rs.Fields("SurveyType").value();
    if (!(current > 0) || !(vp > -9990) ||
        (!type.is_null() && type.as_long() == db::SurveyType::Csem))
      return;
    const bool map = commands::uses_map_positions(
        rs, s.display_coordinates == 1 ? commands::recalc_action::ResistivityMap
                                       : commands::recalc_action::ResistivityLocal);
    if (!electrodes_placed(rs, map)) {
      updating.reset();
      kestrine::prompt::message_box(
          "The electrode coordinates of this reading are not all set: its resistivity was "
          "not recalculated");
      return;
    }
    const double factor = commands::stored_geometric_factor(rs, map);
    if (std::fabs(factor) > 0) {
      kestrine::dao::RowEdit row(rs, kestrine::dao::EditMode::Edit);
      rs.Fields("GeometricFactor") = Value(factor);
      // A single-precision column: the display reading then holds what is stored.
      rs.Fields("ApparentResistivity") = Value(static_cast<float>(
          std::fabs(static_cast<double>(vp) / static_cast<double>(current) / factor)));
      row.update();
      copy.is_edited = true;
      db::append_audit_record("Readings Data Table", util::util_state().user_name,
                              "Resistivity recalculated for ID=" + id_text(entry[2]));
    }
    // The display reading follows the row, changed or not.
    db::ReadingValues& r = s.display_readings.at(static_cast<size_t>(entry[1]));
    const Value resistivity = rs.Fields("ApparentResistivity").value();
    r.ApparentResistivity = resistivity.is_null() ? db::kNullData : resistivity.as_double();
    const Value stored_factor = rs.Fields("GeometricFactor").value();
    if (!stored_factor.is_null()) r.GeometricFactor = stored_factor.as_double();
    display::display_controls().repeat.Text_repeat_AppRes =
        display::resistivity_and_factor_text(r.ApparentResistivity, r.GeometricFactor);
    display::stamp_current_node_revised();
  } catch (const std::exception& error) {
    // An edit that was not stored was dropped as its scope ended; one stored already stays.
    updating.reset();
    kestrine::errors::show_error("An error occured while calculating the resistivity: ", error);
    return;
  }
  // Only the repeat's own boxes follow the row above: the cell's average, the value
  // ranges, the grid and the panels show the new resistivity once redrawn.
  if (!updating) return;
  updating.reset();
  display::update_display(redraw);
}

}  // namespace orvex::mainwin
