#include "export/twod/res2d/res2d_data_file.h"

#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/twod_export_state.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/locations/location_state.h"
#include "paths/path_names.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/runtime/program_version.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace orvex::output {

namespace {

using db::SurveyType;
using kestrine::base::right_aligned;

constexpr double kAbsentStation = -99999;
// The data lines are gathered into texts of about this size before they are written.
constexpr std::size_t kDataLinesWritten = std::size_t{1} << 16;

std::string whole(double v) { return number_text(v, "0"); }
std::string two(double v) { return number_text(v, "0.00"); }
// Numbers in their columns, never cut: a wider one makes the line longer.
std::string column(double v, std::string_view pattern, int width) {
  return right_aligned(number_text(v, pattern), width);
}
// The cell appended to a line.
void append_column(std::string& line, double v, std::string_view pattern, int width) {
  kestrine::base::append_right_aligned(line, number_text(v, pattern), width);
}

dbmaint::DrillholeList& drillholes() { return dbmaint::location_state().drillholes; }

// The nearest whole number, halves to even; one beyond 32 bits is a failure.
double nearest(double v) { return round_to_step(v, 1); }

double collar_distance(int32_t a, int32_t b) {
  const dbmaint::Drillhole& ha = drillholes().hole(a);
  const dbmaint::Drillhole& hb = drillholes().hole(b);
  return std::hypot(ha.X - hb.X, ha.Y - hb.Y);
}

bool written(const OutputReadingRecord& r) { return r.UseReading != 0 && r.UseRes != 0; }

bool absent(double station) { return std::abs(station - kAbsentStation) <= 0.1; }

// A pole transmitter: C2 absent, or at C1 (where the pole rules put a remote one).
bool pole_transmitter(const OutputReadingRecord& r) { return absent(r.C2) || r.C2 == r.C1; }
// A pole receiver: P2 absent, or at P1.
bool pole_receiver(const OutputReadingRecord& r) { return absent(r.P2) || r.P2 == r.P1; }

// Whether some record has a dipole where the array has its pole: the electrodes of `a`
// and `b` apart.
bool some_dipole(const OutputSelectionState& records, double OutputReadingRecord::*a,
                 double OutputReadingRecord::*b) {
  const int32_t count = records.output_reading_count;
  for (int32_t k = 1; k <= count; ++k)
    if (std::abs(output_record(records, k).*a - output_record(records, k).*b) > 0) return true;
  return false;
}

class Res2dFile {
 public:
  Res2dFile(OutputSelectionState& records, const TwoDLineState& line, const Res2dPair& pair,
            int32_t& electrodes_per_datum, const SelectionChoices& choices, const OutputOptions& o,
            double now)
      : records_(records),
        pair_(pair),
        epd_(electrodes_per_datum),
        choices_(choices),
        o_(o),
        line_(line),
        order_(line.output_order),
        count_(records.output_reading_count),
        now_(now) {}

  void write() {
    OutputFile file(pair_.data_file);
    if (pair_.crosshole) order_holes();
    file.write_line(res2d_title_line(choices_, now_));
    file.write_line(pair_.crosshole ? two(o_.elevation_rounding) : two(unit_spacing()));
    for (const std::string& line : array_lines()) file.write_line(line);
    int32_t data = 0;
    for (int32_t i = 1; i <= count_; ++i) data += written(record(i)) ? 1 : 0;
    if (pair_.crosshole) {
      file.write_line(whole(data));
      file.write_line("2");
    } else {
      file.write_line("Type of measurement (0=app. resistivity,1=resistance)");
      file.write_line(o_.output_secondary == 1 ? "1" : "0");
      file.write_line(whole(data));
      file.write_line("1");
    }
    if (pair_.resistivity_only) {
      file.write_line("0");
    } else {
      const TwoDExportState& s = twod_export_state();
      file.write_line("1");
      file.write_line("Chargeability");
      file.write_line("mV/V");
      const auto [mx_start, mx_end] = s.named_mx_interval(choices_);
      file.write_line(number_text(mx_start / 1000.0, "0.000") + "," +
                      number_text((mx_end - mx_start) / 1000.0, "0.000"));
    }
    if (pair_.crosshole) {
      write_holes(file);
    } else {
      file.write_line("Error estimate for data present");
      file.write_line("Type of error estimate (0=same unit as data)");
      file.write_line("0");
    }
    NumberTexts stations, heights;
    // The data lines go to the file some thousands at a time, each appended in place.
    std::string lines;
    lines.reserve(kDataLinesWritten);
    for (int32_t i = 1; i <= count_; ++i) {
      const OutputReadingRecord& held = record(i);
      if (!written(held)) continue;
      // Between drillholes the record is placed in the section, which changes a copy.
      std::optional<OutputReadingRecord> placed;
      if (pair_.crosshole) place_between_holes(placed.emplace(held));
      append_res2d_data_line(lines, records_.output_elevations, placed ? *placed : held, pair_,
                             epd_, o_, stations, heights);
      lines += "\r\n";
      if (lines.size() >= kDataLinesWritten) {
        file.write_text(lines);
        lines.clear();
      }
    }
    file.write_text(lines);
    write_coordinates(file);
    file.write_line("0,0,0,0");
    file.finish();
  }

 private:
  const OutputReadingRecord& record(int32_t i) const {
    return output_record(records_, order_.at(static_cast<std::size_t>(i)));
  }

  // The dipole length over the number "Cell split" begins with.
  double unit_spacing() const {
    const double split = kestrine::base::leading_number(pair_.cell_split);
    if (!(split > 0)) throw OutputError("The specified the dipole cell split value is not valid");
    return line_.min_dipole / split;
  }

  std::vector<std::string> array_lines() {
    if (!pair_.crosshole) return res2d_array_lines(records_, pair_, epd_);
    epd_ = 4;
    return {o_.output_secondary == 1 ? "13" : "12"};
  }

  // The used holes by hole number; the first is the section's origin, and the widest
  // separation from it sets the surface electrodes.
  void order_holes() {
    dbmaint::DrillholeList& list = drillholes();
    const int32_t n = list.UsedHoleCount;
    std::vector<int32_t> order(static_cast<std::size_t>(n) + 1);
    for (int32_t i = 1; i <= n; ++i) order[static_cast<std::size_t>(i)] = i;
    const auto number = [&](int32_t at) {
      return list
          .hole(list.UsedHoles.at(static_cast<std::size_t>(order[static_cast<std::size_t>(at)])))
          .HoleNumber;
    };
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = i + 1; j <= n; ++j)
        if (number(j) < number(i))
          std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    holes_.clear();
    for (int32_t i = 1; i <= n; ++i)
      holes_.push_back(
          list.UsedHoles.at(static_cast<std::size_t>(order[static_cast<std::size_t>(i)])));
    first_ = holes_.at(0);
    list.MaxHoleSeparation = 0;
    for (int32_t p = 1; p <= n; ++p) {
      list.MaxHoleSeparation = std::max(list.MaxHoleSeparation,
                                        separation(list.UsedHoles.at(static_cast<std::size_t>(p))));
    }
  }

  double separation(int32_t hole) const {
    const double step = o_.x_rounding;
    return step * nearest(collar_distance(hole, first_) / step);
  }

  void write_holes(OutputFile& file) {
    dbmaint::DrillholeList& list = drillholes();
    const double step = o_.x_rounding;
    const double k = nearest(list.MaxHoleSeparation / step);
    file.write_line("Surface Electrodes");
    file.write_line(whole(k + 5));
    for (double c = -2; c <= k + 2; ++c) file.write_line(column(step * c, "0.00", 10) + "   0");

    std::vector<double> positions;
    kestrine::dao::Recordset rs = db::open_kept(db::survey_database().database, depth_query());
    for (; !rs.IsEOF(); rs.MoveNext()) positions.push_back(rs.Fields("DHPOS").value().as_double());
    rs.Close();
    if (!positions.empty()) {
      const double er = o_.elevation_rounding;
      for (std::size_t i = 0; i < holes_.size(); ++i) {
        const dbmaint::Drillhole& h = list.hole(holes_[i]);
        file.write_line("Borehole " + whole(static_cast<double>(i + 1)));
        std::vector<double> depths;
        for (const double dhpos : positions)
          depths.push_back(
              -nearest((static_cast<double>(h.RL) + dhpos - list.HighestCollarRL) / er) * er);
        for (const std::string& line :
             res2d_borehole_depth_lines(separation(holes_[i]), depths, o_.x_rounding))
          file.write_line(line);
      }
    }
    file.write_line("Measured Data");
  }

  // The distinct electrode depths of every reading whose electrode lies in a used hole
  // (its Y holding the hole's number), the shallowest first.
  std::string depth_query() const {
    dbmaint::DrillholeList& list = drillholes();
    std::string sql;
    const char* electrodes[] = {"C1", "C2", "P1", "P2"};
    for (int e = 0; e < 4; ++e) {
      const std::string n = electrodes[e];
      sql += e == 0 ? "" : " UNION (";
      sql += "SELECT DISTINCT " + n + "Z AS DHPOS FROM [Readings Data Table] WHERE ";
      for (std::size_t i = 0; i < holes_.size(); ++i)
        sql += (i == 0 ? "" : " OR ") + n + "Y = " + whole(list.hole(holes_[i]).HoleNumber);
      if (e > 0) sql += ")";
    }
    return sql + " ORDER BY DHPOS DESC";
  }

  // A crosshole datum's electrodes at their holes' separations from the first hole.
  void place_between_holes(OutputReadingRecord& r) const {
    r.C1 = r.C1X = separation(r.C1Hole);
    r.C2 = r.C2X = separation(r.C2Hole);
    r.P1 = r.P1X = separation(r.P1Hole);
    r.P2 = r.P2X = r.P1X;
  }

  void write_coordinates(OutputFile& file) const {
    const geometry::SortedElectrodeList& e = records_.sorted_electrodes;
    if (e.count <= 0 || o_.coordinate_mode != 1) return;
    file.write_line("0");
    file.write_line("Global Coordinates Present");
    file.write_line("Number of Coordinates");
    file.write_line(whole(e.count));
    file.write_line("Local Easting Northing");
    for (int32_t c = 1; c <= e.count; ++c) {
      const auto& row = e.rows.at(static_cast<std::size_t>(c));
      file.write_line(column(row[0], "0.0", 10) + " " + column(row[3], "0.0", 10) + " " +
                      column(row[4], "0.0", 10));
    }
  }

  OutputSelectionState& records_;
  const Res2dPair& pair_;
  int32_t& epd_;
  const SelectionChoices& choices_;
  const OutputOptions& o_;
  const TwoDLineState& line_;
  const std::vector<int32_t>& order_;
  const int32_t count_;
  const double now_;
  std::vector<int32_t> holes_;  // the used holes by hole number
  int32_t first_ = 0;
};

}  // namespace

std::string res2d_title_line(const SelectionChoices& choices, double now) {
  const TwoDExportState& s = twod_export_state();
  const std::string database(
      kestrine::base::trim_blanks(kestrine::paths::file_name_of_path(db::survey_database().path)));
  return "Res2DInv data file: " + database + " (" + util::program_executable_name + "  V" +
         std::to_string(util::program_version.major) + "." +
         number_text(util::program_version.minor, "00") + ") " + util::numeric_date_text(now) +
         " Mx start = " + whole(s.named_mx_interval(choices).first) +
         " Mx end = " + whole(s.named_mx_interval(choices).second) + choices.chosen_windows;
}

std::vector<std::string> res2d_array_lines(const OutputSelectionState& records,
                                           const Res2dPair& pair, int32_t& electrodes_per_datum) {
  const int32_t type = pair.survey_type;
  if (pair.lines_differ) {
    const bool gradient = type == SurveyType::GradientArray;
    electrodes_per_datum = gradient ? 4 : 3;
    return {"11", gradient ? "0" : "10",
            number_text(std::abs(pair.tx_line_number - pair.rx_line_number), "0.0")};
  }
  if (type == SurveyType::PolePole) {
    electrodes_per_datum = 2;
    return {"11", "2"};
  }
  if (type == SurveyType::PoleDipole || type == SurveyType::DipolePole) {
    // A dipole-pole datum is written as its reciprocal pole-dipole one (below).
    const bool dipoles =
        !pair.ignore_fixed_electrodes &&
        (type == SurveyType::PoleDipole
             ? some_dipole(records, &OutputReadingRecord::C1, &OutputReadingRecord::C2)
             : some_dipole(records, &OutputReadingRecord::P1, &OutputReadingRecord::P2));
    electrodes_per_datum = dipoles ? 4 : 3;
    return {"11", dipoles ? "3" : "6"};
  }
  electrodes_per_datum = 4;
  if (type == SurveyType::Schlumberger) return {"11", "7"};
  // Every array type together: the general array, each datum with its own electrodes.
  if (type < 1) return {"11", "0"};
  return {"11", "3"};
}

std::string res2d_data_line(const OutputElevationList& points, const OutputReadingRecord& r,
                            const Res2dPair& pair, int32_t electrodes_per_datum,
                            const OutputOptions& o) {
  NumberTexts stations, heights;
  return res2d_data_line(points, r, pair, electrodes_per_datum, o, stations, heights);
}

std::string res2d_data_line(const OutputElevationList& points, const OutputReadingRecord& r,
                            const Res2dPair& pair, int32_t electrodes_per_datum,
                            const OutputOptions& o, NumberTexts& stations, NumberTexts& heights) {
  std::string line;
  line.reserve(128);
  append_res2d_data_line(line, points, r, pair, electrodes_per_datum, o, stations, heights);
  return line;
}

void append_res2d_data_line(std::string& line, const OutputElevationList& points,
                            const OutputReadingRecord& r, const Res2dPair& pair,
                            int32_t electrodes_per_datum, const OutputOptions& o,
                            NumberTexts& stations, NumberTexts& heights) {
  const bool crosshole = pair.crosshole;
  const bool elevations = points.count >= 1 && o.use_elevations == 1;
  struct Electrode {
    double station, z;
  };
  // Between drillholes the elevations become depths, positive downwards.
  const auto level = [&](double z) { return !elevations || z == 0 ? 0.0 : crosshole ? -z : z; };
  const Electrode c1{r.C1, level(r.C1Z)}, c2{r.C2, level(r.C2Z)};
  const Electrode p1{r.P1, level(r.P1Z)}, p2{r.P2, level(r.P2Z)};
  // The general array lists a datum's electrodes without its poles: C1 P1 P2 for a pole
  // transmitter, C1 P1 for two poles. A pole receiver is written by reciprocity, its
  // receiver as the transmitter (P1 C1 C2), which gives the same resistance and factor.
  std::array<Electrode, 4> electrodes{c1, c2, p1, p2};
  std::size_t count = 4;
  const bool ignore_fixed = pair.ignore_fixed_electrodes;
  const bool tx_pole =
      !crosshole && (pole_transmitter(r) || (r.SurveyType == SurveyType::PoleDipole &&
                                             (ignore_fixed || electrodes_per_datum == 3)));
  const bool rx_pole = !crosshole && pole_receiver(r);
  if (r.SurveyType == SurveyType::PolePole || r.SurveyType == SurveyType::Mmr ||
      (tx_pole && rx_pole)) {
    electrodes = {c1, p1};
    count = 2;
  } else if (tx_pole) {
    electrodes = {c1, p1, p2};
    count = 3;
  } else if (rx_pole) {
    electrodes = {p1, c1, c2};
    count = 3;
  }
  line += static_cast<char>('0' + count);
  line += ' ';
  for (std::size_t i = 0; i < count; ++i) {
    const Electrode& e = electrodes[i];
    line += stations.text(e.station, [](double v) { return column(v, "0.00", 10); });
    line += ' ';
    line += heights.text(e.z, two);
    line += ' ';
  }
  append_column(line, r.Resistivity, "0.0000e+0", 11);
  if (!crosshole) {
    line += ' ';
    append_column(line, std::abs(r.ResError), "0.0000e+0", 11);
  }
  if (!pair.resistivity_only) {
    const bool missing = r.Mx <= -999 || r.IPCount <= 0 || (r.Mx <= 0 && o.positive_mx_only == 1);
    if (missing) {
      line += "        999";
      if (!crosshole) line += "         999";
    } else {
      line += ' ';
      append_column(line, r.Mx, "0.00", 10);
      if (!crosshole) {
        line += ' ';
        append_column(line, r.MxError, "0.0000e+0", 10);
      }
    }
  }
}

std::vector<std::string> res2d_borehole_depth_lines(double separation,
                                                    const std::vector<double>& depths,
                                                    float x_rounding) {
  std::vector<std::string> lines;
  const double step = x_rounding;
  const auto position = [separation](double depth) {
    return column(separation, "0.00", 12) + " " + column(depth, "0.00", 12);
  };
  const int32_t n = static_cast<int32_t>(depths.size());
  const double d1 = depths.empty() ? 0 : depths.front();
  std::vector<std::string> added;
  if (static_cast<float>(2 * step) >= static_cast<float>(d1)) {
    lines.push_back(whole(n));
  } else {
    double t = step * nearest(d1 / step / 2) * 2;
    if (t >= d1) t -= 2 * step;
    const double m = nearest(t / step / 2);
    lines.push_back(whole(n + m));
    for (double e = 1; e <= m; ++e) lines.push_back(position(2 * step * e));
  }
  for (const double depth : depths) lines.push_back(position(depth));
  return lines;
}

void write_res2d_data_file(OutputSelectionState& records, const TwoDLineState& line,
                           const Res2dPair& pair, int32_t& electrodes_per_datum,
                           const SelectionChoices& choices, const OutputOptions& o, double now) {
  Res2dFile(records, line, pair, electrodes_per_datum, choices, o, now).write();
}

}  // namespace orvex::output
