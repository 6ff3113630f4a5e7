#include "mainwin/exports/pseudosection_export.h"

#include "mainwin/exports/location_file_text.h"
#include "mainwin/startup/startup_state.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/locations/location_state.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "util/parsing/text_fields.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "prompt/prompt.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr const char* kReadings = "Readings Data Table";
// Values at or below this are missing-value markers (-9999, -99999), never data.
constexpr double kMissingMarker = -9990;

// Whether the stored values of the model column take at least two different values.
bool model_column_written(const char* column) {
  double minimum = 0, maximum = 0;
  db::get_field_range(db::survey_database().database, kReadings, column, minimum, maximum);
  return minimum < maximum;
}

// A sum and its count; the mean is missing while nothing was added.
struct Mean {
  double sum = 0;
  int32_t count = 0;
  void add(double v) { sum += v, ++count; }
  std::string field(int32_t width) const {
    return number_or_star(count > 0, count > 0 ? sum / count : 0, "0.00", width);
  }
};

// Modes 2 and 3: AppRes/Mx means at the distinct plot points of the stored readings.
void write_point_means(output::OutputFile& file, bool map, int32_t restriction) {
  const bool res_model = model_column_written("ApparentResistivityModel");
  const bool mx_model = model_column_written("MxModel");
  const std::string clause = display_selection_clause(restriction);
  const std::string condition =
      clause.empty()
          ? "SurveyType<>4"
          : clause + (clause.find("SurveyType") == std::string::npos ? " AND SurveyType<>4" : "");
  const std::string xc = map ? "MapPlotPointX" : "PlotPointX";
  const std::string yc = map ? "MapPlotPointY" : "PlotPointY";
  // Files made before map elevations were kept have no MapPlotPointZ: Z is then the depth.
  const bool has_map_z =
      map && db::has_column(db::survey_database().database, kReadings, "MapPlotPointZ");
  Recordset points =
      open_survey_kept("Select DISTINCT " + xc + "," + yc +
                       (has_map_z ? ",PseudoDepth,MapPlotPointZ FROM [Readings Data Table]"
                                  : ",PseudoDepth FROM [Readings Data Table]") +
                       (clause.empty() ? " WHERE SurveyType<>4" : "  WHERE " + condition) +
                       " ORDER BY " + xc + "," + yc + ",PseudoDepth");
  if (points.IsEOF()) return;

  file.write_line(location_header_line("Pseudosection locations for : "));
  std::string columns = map ? "      Line,   Station,    LocalX,     LocalY,         X,          "
                              "Y,     Depth,         Z,    AppRes,      Mx"
                            : "         X,          Y,         Z,    AppRes,      Mx";
  if (res_model) columns += ", AppResMod";
  if (mx_model) columns += ",   MxMod";
  file.write_line(columns);

  db::SurveyDatabase& survey = db::survey_database();
  for (; !points.IsEOF(); points.MoveNext()) {
    const Value xv = points.Fields(0).value(), yv = points.Fields(1).value();
    // A point without coordinates matches no reading by position.
    if (!has_number(xv) || !has_number(yv)) continue;
    const double x = xv.as_double(), y = yv.as_double();
    const double depth = number_or(points.Fields(2).value(), 0);
    std::vector<std::string> fields;
    if (map) {
      if (!survey.readings.open) throw std::runtime_error("The readings recordset is not open");
      Recordset& all = survey.readings.rs;
      // Bound values: a negative coordinate written after "-" would read as a comment.
      all.FindFirst("Abs(MapPlotPointX-?) < 0.1 AND Abs(MapPlotPointY-?) < 0.1",
                    {Value(x), Value(y)});
      if (all.NoMatch()) continue;
      const Value line = all.Fields("RxLine").value();
      fields.push_back(util::pad_left(line.is_null() ? std::string() : line.as_text(), 10));
      fields.push_back(number_field(number_or(all.Fields("PlotPoint").value(), 0), "0.0", 10));
      fields.push_back(number_field(number_or(all.Fields("PlotPointX").value(), 0), "0.0", 10));
      fields.push_back(number_field(number_or(all.Fields("PlotPointY").value(), 0), "0.0", 10));
    }
    const std::string x_text = number_field(x, "0.0", 10);
    const std::string y_text = number_field(y, "0.0", 11);
    const std::string depth_text = number_field(-depth, "0.0", 11);
    fields.push_back(x_text);
    fields.push_back(y_text);
    fields.push_back(depth_text);
    if (map) {
      const Value z = has_map_z ? points.Fields(3).value() : Value();
      fields.push_back(has_number(z) && z.as_double() > -1e30
                           ? number_field(z.as_double() - depth, "0.0", 11)
                           : depth_text);
    }

    Recordset readings = open_survey_kept(
        "Select * FROM [Readings Data Table] WHERE UseReading=Yes AND ABS(" + xc +
            " - ?)<0.1 AND ABS(" + yc + " - ?)<0.1 AND ABS(PseudoDepth + ?)<0.1 AND " + condition,
        {Value(field_value(x_text)), Value(field_value(y_text)), Value(field_value(depth_text))});
    Mean res, mx, res_mod, mx_mod;
    for (; !readings.IsEOF(); readings.MoveNext()) {
      if (!flag_set(readings.Fields("UseReading").value())) continue;
      if (flag_set(readings.Fields("UseRes").value())) {
        const Value v = readings.Fields("ApparentResistivity").value();
        if (has_number(v) && v.as_double() > kMissingMarker) res.add(v.as_double());
        const Value m = readings.Fields("ApparentResistivityModel").value();
        if (res_model && has_number(m) && m.as_double() > -99990) res_mod.add(m.as_double());
      }
      if (flag_set(readings.Fields("UseIP").value())) {
        const Value v = readings.Fields("Mx").value();
        if (has_number(v) && v.as_double() > kMissingMarker) mx.add(v.as_double());
        const Value m = readings.Fields("MxModel").value();
        if (mx_model && has_number(m) && m.as_double() > -99990) mx_mod.add(m.as_double());
      }
    }
    fields.push_back(res.field(10));
    fields.push_back(mx.field(8));
    if (res_model) fields.push_back(res_mod.field(10));
    if (mx_model) fields.push_back(mx_mod.field(10));
    file.write_line(join_fields(fields));
  }
}

// Modes 4 and 5: the cells of the shown pseudosection.
void write_current_pseudosection(output::OutputFile& file, bool map) {
  const int32_t code = startup_state().panel_colour_sections[0];
  file.write_line(location_header_line("Pseudosection locations for : "));
  file.write_line(std::string(map ? "         X,          Y,     Depth,         Z,    "
                                  : "         X,          Y,         Z,    ") +
                  colour_section_column_name(code));
  const view::ViewState& s = view::view_state();
  const int32_t window = display::display_state().display_window_index;
  const int32_t quantity = display::display_state().display_csem_slot;
  const bool masking = display::display_controls().Check_apply_mask;
  for (int32_t p = 1; p <= s.plot_point_count; ++p) {
    for (int32_t l = 1; l <= s.level_count; ++l) {
      if (l >= s.cell_reading_range.n1 || p >= s.cell_reading_range.n2) continue;
      const int32_t first = s.cell_reading_range(l, p, 1);
      if (first < 1 || first >= static_cast<int32_t>(s.display_readings.size())) continue;
      const db::ReadingValues& r = s.display_readings[static_cast<size_t>(first)];
      double v = -99999;
      if (window >= 1) {
        if (l < s.window_cell_values.n1 && p < s.window_cell_values.n2 &&
            window < s.window_cell_values.n3)
          v = s.window_cell_values(l, p, window);
      } else if (quantity >= 1) {
        if (l < s.csem_cell_values.n1 && p < s.csem_cell_values.n2 &&
            quantity < s.csem_cell_values.n3)
          v = s.csem_cell_values(l, p, quantity);
      } else if (code >= 0 && l < s.cell_values.n1 && p < s.cell_values.n2 &&
                 code < s.cell_values.n3) {
        v = s.cell_values(l, p, code);
      }
      if (masking && r.DataMask == 1) v = -99999;
      if ((code == 3 || code == 6) && v > kMissingMarker) v = std::fabs(v);
      // The display places the reading at its pseudodepth to one decimal.
      const double depth = rounded_value(r.PseudoDepth, "0.0");
      const std::string depth_text = number_field(-depth, "0.0", 11);
      std::vector<std::string> fields{
          number_field(map ? r.MapPlotPointX : r.PlotPointX, "0.0", 10),
          number_field(map ? r.MapPlotPointY : r.PlotPointY, "0.0", 11)};
      if (map) {
        fields.push_back(depth_text);
        fields.push_back(r.MapPlotPointZ > -1e30 ? number_field(r.MapPlotPointZ - depth, "0.0", 11)
                                                 : depth_text);
      } else {
        fields.push_back(depth_text);
      }
      fields.push_back(number_or_star(v > kMissingMarker, v, "0.00", 10));
      file.write_line(join_fields(fields));
    }
  }
}

struct Electrode {
  bool found = false;
  double x = 0, y = 0, z = 0;
};

Electrode find_electrode(Recordset& electrodes, const Value& hole, const Value& station) {
  if (!has_number(hole) || !has_number(station)) return {};
  electrodes.FindFirst("HoleNumber = ? AND Station = ?",
                       {Value(rounded_value(hole.as_double(), "0")),
                        Value(rounded_value(station.as_double(), "0"))});
  if (electrodes.NoMatch()) return {};
  return {true, number_or(electrodes.Fields("X").value(), 0),
          number_or(electrodes.Fields("Y").value(), 0),
          number_or(electrodes.Fields("Z").value(), 0)};
}

// The midpoint fields of two electrodes; an electrode without a row gives asterisks,
// never the position of whatever row the search stopped on.
void push_midpoint(std::vector<std::string>& fields, const Electrode& a, const Electrode& b) {
  const bool ok = a.found && b.found;
  fields.push_back(number_or_star(ok, (a.x + b.x) / 2, "0.00", 10));
  fields.push_back(number_or_star(ok, (a.y + b.y) / 2, "0.00", 11));
  fields.push_back(number_or_star(ok, (a.z + b.z) / 2, "0.00", 10));
}

// Mode 6: the midpoints of the switched-off downhole readings.
void write_downhole_midpoints(output::OutputFile& file) {
  const bool res_model = model_column_written("ApparentResistivityModel");
  Recordset readings = open_survey_kept(
      "Select * FROM [Readings Data Table]  WHERE DownholeDataType>0 and (not UseReading or not "
      "UseRes)");
  if (readings.IsEOF()) return;
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.drillhole_electrodes.open)
    throw std::runtime_error("The drillhole electrodes table is not open");
  Recordset& electrodes = survey.drillhole_electrodes.rs;
  file.write_line(location_header_line("Pseudosection locations for : "));
  file.write_line(
      std::string(
          "       CmX,        CmY,       CmZ,       PmX,        PmY,       PmZ,    AppRes") +
      (res_model ? ", AppResMod" : ""));
  for (; !readings.IsEOF(); readings.MoveNext()) {
    auto at = [&](const char* hole, const char* station) {
      return find_electrode(electrodes, readings.Fields(hole).value(),
                            readings.Fields(station).value());
    };
    const Electrode c1 = at("TxLineNumber", "C1"), c2 = at("Tx2LineNumber", "C2");
    const Electrode p1 = at("RxLineNumber", "P1"), p2 = at("Rx2LineNumber", "P2");
    std::vector<std::string> fields;
    push_midpoint(fields, c1, c2);
    push_midpoint(fields, p1, p2);
    const Value res = readings.Fields("ApparentResistivity").value();
    fields.push_back(number_or_star(has_number(res), number_or(res, 0), "0.0000", 12));
    if (res_model) {
      const Value m = readings.Fields("ApparentResistivityModel").value();
      fields.push_back(
          number_or_star(has_number(m) && m.as_double() != -99999, number_or(m, 0), "0.0000", 12));
    }
    file.write_line(join_fields(fields));
  }
}

}  // namespace

const char* colour_section_column_name(int32_t code) {
  static constexpr std::array<const char*, 21> names = {
      "",        "AppRes", "AppResMod", "AppResErr", "AppResZ",      "Mx",        "MxMod",
      "MxErr",   "MxZ",    "Vp",        "SP",        "TxI",          "CrX",       "NumRecip",
      "NumCltP", "",       "NumCgtP",   "",          "PctRecipDiff", "NumEdited", "FileNum"};
  return code >= 0 && code < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(code)]
                                                                : "";
}

bool downhole_export_precondition() {
  if (db::survey_database().drillhole_collars.open) dbmaint::load_drillhole_list(0);
  if (dbmaint::location_state().drillholes.Count > 0) return true;
  kestrine::prompt::message_box(
      "There are not enough drillholes defines to generate the required output");
  return false;
}

void write_pseudosection_lines(output::OutputFile& file, int16_t mode, int32_t restriction) {
  switch (mode) {
    case 2:
    case 3:
      write_point_means(file, mode == 3, restriction);
      break;
    case 4:
    case 5:
      write_current_pseudosection(file, mode == 5);
      break;
    case 6:
      write_downhole_midpoints(file);
      break;
    default:
      break;
  }
}

}  // namespace orvex::mainwin
