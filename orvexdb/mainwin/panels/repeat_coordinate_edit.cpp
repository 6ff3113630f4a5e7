#include "mainwin/panels/repeat_coordinate_edit.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/readings/survey_types.h"
#include "display/repeats/repeat_points.h"
#include "geometry/pseudosection/reading_plot_point.h"
#include "import/window/edited_electrodes.h"
#include "import/import_state.h"
#include "display/editor/reading_edit_rows.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "text/text_basics.h"

#include <cctype>
#include <string>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

// An east-west line (such as 100N) runs along x: its stations are x coordinates.
bool line_runs_along_x(const std::string& tx_line) {
  const std::string_view line = kestrine::text::trim_blanks(tx_line);
  if (line.empty()) return false;
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(line.back())));
  return last == 'N' || last == 'S';
}

// The new stations and the along-line coordinate that follows each of them.
void place_stations(db::ReadingValues& r, const processing::ElectrodePositions& p) {
  r.C1 = p.c1, r.C2 = p.c2, r.P1 = p.p1, r.P2 = p.p2;
  if (line_runs_along_x(r.TxLine))
    r.C1X = p.c1, r.C2X = p.c2, r.P1X = p.p1, r.P2X = p.p2;
  else
    r.C1Y = p.c1, r.C2Y = p.c2, r.P1Y = p.p1, r.P2Y = p.p2;
  import::ImportState& state = import::import_state();
  state.import_tx_dipole.ElectrodeA.X = r.C1X, state.import_tx_dipole.ElectrodeA.Y = r.C1Y;
  state.import_tx_dipole.ElectrodeB.X = r.C2X, state.import_tx_dipole.ElectrodeB.Y = r.C2Y;
  state.import_rx_dipole.ElectrodeA.X = r.P1X, state.import_rx_dipole.ElectrodeA.Y = r.P1Y;
  state.import_rx_dipole.ElectrodeB.X = r.P2X, state.import_rx_dipole.ElectrodeB.Y = r.P2Y;
}

void write_stations(Recordset& rs, const db::ReadingValues& r) {
  const struct {
    const char* column;
    double value;
  } columns[] = {{"C1", r.C1},   {"C1X", r.C1X}, {"C1Y", r.C1Y}, {"C2", r.C2},
                 {"C2X", r.C2X}, {"C2Y", r.C2Y}, {"P1", r.P1},   {"P1X", r.P1X},
                 {"P1Y", r.P1Y}, {"P2", r.P2},   {"P2X", r.P2X}, {"P2Y", r.P2Y}};
  for (const auto& c : columns) rs.Fields(c.column) = Value(c.value);
}

// The plot point of a TEM reading is its receiver station; the others follow their
// array's rule. A rule that cannot place the reading leaves its geometry as it was.
void write_geometry(Recordset& rs, const db::ReadingValues& r) {
  if (r.SurveyType == db::SurveyType::Tem) {
    rs.Fields("PlotPoint") = Value(r.P1);
    rs.Fields("PseudoDepth") = Value(0.0);
    rs.Fields("NLevel") = Value(0.0);
    rs.Fields("ReadingSense") = Value(1);
    rs.Fields("TxXSide") = Value(r.C1);
    rs.Fields("TxYSide") = Value(r.C2);
    return;
  }
  geometry::update_reading_plot_point(rs);
}

// The display reading takes the row's geometry, its level included, so that the site
// map and the cell lookups find the reading where the row now puts it.
void read_geometry_back(Recordset& rs, db::ReadingValues& r) {
  const auto number = [&rs](const char* column, double when_null) {
    const Value v = rs.Fields(column).value();
    return v.is_null() ? when_null : v.as_double();
  };
  r.PlotPoint = number("PlotPoint", r.PlotPoint);
  r.NLevel = number("NLevel", r.NLevel);
  r.PseudoDepth = util::round_half_even(number("PseudoDepth", r.PseudoDepth) * 10) / 10;
  r.TxDipole = static_cast<float>(number("TxDipole", r.TxDipole));
  r.RxDipole = static_cast<float>(number("RxDipole", r.RxDipole));
  r.ReadingSense = static_cast<int32_t>(number("ReadingSense", r.ReadingSense));
  if (r.SurveyType == db::SurveyType::Tem) {
    // A TEM display reading holds its receiver area as Dipole.
    r.TxXSide = static_cast<float>(number("TxXSide", r.TxXSide));
    r.TxYSide = static_cast<float>(number("TxYSide", r.TxYSide));
  } else {
    r.Dipole = static_cast<float>(number("Dipole", r.Dipole));
  }
}

// Stores the edited reading in its row of the working copy; false when the copy holds no
// such row.
bool store_in_working_copy(db::ReadingValues& r) {
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  if (!copy.is_open) return false;
  Recordset& rs = copy.recordset;
  rs.FindFirst("ReadingID = ?", {Value(r.ReadingID)});
  if (rs.NoMatch()) return false;
  {
    // On a failure the row keeps what it held; the display reading keeps the new stations.
    kestrine::dao::RowEdit row(rs, kestrine::dao::EditMode::Edit);
    write_stations(rs, r);
    write_geometry(rs, r);
    read_geometry_back(rs, r);
    row.update();
  }
  copy.is_edited = true;
  return true;
}

}  // namespace

std::function<void()>& coord_edit_dialog() {
  static std::function<void()> show;
  return show;
}

void Command_edit_coords_Click() {
  view::ViewState& s = view::view_state();
  if (s.current_repeat < 1 || s.current_repeat >= static_cast<int32_t>(s.repeat_list.size()))
    return;
  const int32_t repeat = s.current_repeat;
  try {
    db::ReadingValues& r =
        s.display_readings.at(static_cast<size_t>(s.repeat_list[static_cast<size_t>(repeat)][1]));
    import::store_import_electrode_positions({r.C1, r.C2, r.P1, r.P2});
    import::import_state().import_survey_type = r.SurveyType;
    // Only "Apply" clears the flag: closing the window any other way is a cancel.
    util::util_state().dialog_cancelled = -1;
    if (const auto& show = coord_edit_dialog()) show();
    if (util::util_state().dialog_cancelled == 0) {
      place_stations(r, import::import_electrode_positions());
      if (store_in_working_copy(r)) {
        db::append_audit_record("Readings Data Table", util::util_state().user_name,
                                "Coords edited for ID=" + util::format_pattern(r.ReadingID, "0"));
        display::stamp_current_node_revised();
      }
    }
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occured while editing the coords: ", error);
    return;
  }
  display::VScroll_repeat_Change(repeat - 1);
}

}  // namespace orvex::mainwin
