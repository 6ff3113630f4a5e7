#include "import/store/stored_plot_points.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/locations/line_station_match.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "geometry/pseudosection/pseudodepth.h"
#include "import/import_state.h"
#include "import/store/plot_point_upkeep.h"
#include "import/store/predicted_elevations.h"
#include "db/readings/reading_write_back.h"
#include "processing/stage_timing.h"
#include "util/runtime/program_preferences.h"

#include "dao/transaction.h"
#include "dao/dao.h"
#include "dao/layer_state.h"
#include "debuglog/debug_log.h"
#include "debuglog/ignore_failure.h"
#include "debuglog/profiling_timers.h"
#include "errors/error_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <limits>
#include <stdexcept>
#include <string>

namespace orvex::import {

namespace {

using kestrine::dao::Value;

// The fields the pass writes, in the order the write-back numbers them.
enum Written : size_t {
  kPlotPoint,
  kPlotPointX,
  kPlotPointY,
  kMapPlotPointX,
  kMapPlotPointY,
  kPseudoDepth,
  kNLevel,
  kTxDipole,
  kRxDipole,
  kDipole,
  kRxOffsetX,
  kRxOffsetY,
  kReadingSense,  // the pseudodepth rules' only column of their own
};
const std::vector<std::string> kWrittenColumns = {
    "PlotPoint",   "PlotPointX", "PlotPointY",  "MapPlotPointX", "MapPlotPointY",
    "PseudoDepth", "NLevel",     "TxDipole",    "RxDipole",      "Dipole",
    "RxOffsetX",   "RxOffsetY",  "ReadingSense"};
// The written columns of a Double or whole-number field, which can read as stored.
constexpr std::uint64_t kCompared = (1u << kPlotPoint) | (1u << kPlotPointX) | (1u << kPlotPointY) |
                                    (1u << kMapPlotPointX) | (1u << kMapPlotPointY) |
                                    (1u << kPseudoDepth) | (1u << kNLevel) | (1u << kReadingSense);
const geometry::PseudodepthColumns kPseudodepthColumns{kPlotPoint, kPseudoDepth, kNLevel,
                                                       kReadingSense};

// One electrode: station, local x and y, map x and y. A coordinate the row does not hold
// (Null) is NaN here, so that every position formed from it is missing too.
struct Point {
  double station, x, y, map_x, map_y;
};

Point midpoint(const Point& a, const Point& b) {
  return {(a.station + b.station) / 2, (a.x + b.x) / 2, (a.y + b.y) / 2, (a.map_x + b.map_x) / 2,
          (a.map_y + b.map_y) / 2};
}

Point weighted(const Point& a, double wa, const Point& b, double wb, const Point& c, double wc,
               const Point& d, double wd) {
  auto mix = [&](double Point::*f) {
    return (wa * (a.*f) + wb * (b.*f) + wc * (c.*f) + wd * (d.*f)) / 4;
  };
  return {mix(&Point::station), mix(&Point::x), mix(&Point::y), mix(&Point::map_x),
          mix(&Point::map_y)};
}

// Numbers written into statements the same way whatever the locale, at full precision.
std::string plain_number(double value) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

std::string last_char(const std::string& s) {
  return s.empty() ? std::string() : s.substr(s.size() - 1);
}

// The values of one reading; a Null in any of them throws.
struct StoredReading {
  int32_t survey_type;
  std::string tx_line, tx2_line, rx_line, rx2_line;
  double tx_number, tx2_number, rx_number, rx2_number;
  Point c1, c2, p1, p2;
  float rx_dipole;
  Value tx_dipole_stored, dipole_stored, downhole;
};

// The columns a reading is placed from and placed into, in one order: found in a view by
// name once for the view (ReadColumns), then read by position.
enum Read : size_t {
  rSurveyType,
  rTxLine,
  rTx2Line,
  rTxLineNumber,
  rTx2LineNumber,
  rRxLine,
  rRx2Line,
  rRxLineNumber,
  rRx2LineNumber,
  rRxDipole,
  rTxDipole,
  rDipole,
  rDownholeDataType,
  rMapPlotPointZ,
  rElectrodes,  // per electrode (C1, C2, P1, P2): station, X, Y, map X, map Y, Z, ID
  rWritten = rElectrodes + 4 * 7,  // then the written columns, as kWrittenColumns
};
constexpr size_t kElectrodeColumns = 7;
enum ElectrodeRead : size_t { eStation, eX, eY, eMapX, eMapY, eZ, eID };
constexpr size_t electrode_column(size_t electrode, ElectrodeRead k) {
  return rElectrodes + kElectrodeColumns * electrode + k;
}
const std::vector<std::string>& read_column_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"SurveyType",       "TxLine",       "Tx2Line",  "TxLineNumber",
                                  "Tx2LineNumber",    "RxLine",       "Rx2Line",  "RxLineNumber",
                                  "Rx2LineNumber",    "RxDipole",     "TxDipole", "Dipole",
                                  "DownholeDataType", "MapPlotPointZ"};
    for (const char* e : {"C1", "C2", "P1", "P2"})
      for (const char* suffix : {"", "X", "Y", "MapX", "MapY", "Z", "ElectrodeID"}) {
        const std::string s = suffix;
        n.push_back(s.starts_with("Map") ? "Map" + std::string(e) + s.substr(3) : e + s);
      }
    n.insert(n.end(), kWrittenColumns.begin(), kWrittenColumns.end());
    return n;
  }();
  return names;
}

// Where a view holds those columns. A column the view lacks is asked for by name, which
// raises the error its read always raised.
class ReadColumns {
 public:
  explicit ReadColumns(kestrine::dao::Recordset& rs) {
    for (const std::string& name : read_column_names()) at_.push_back(db::field_index(rs, name));
  }
  kestrine::dao::Field operator()(kestrine::dao::Recordset& rs, size_t column) const {
    const int at = at_[column];
    return at >= 0 ? rs.Fields(at) : rs.Fields(read_column_names()[column]);
  }
  bool holds(size_t column) const { return at_[column] >= 0; }

 private:
  std::vector<int> at_;
};

double number(const kestrine::dao::Value& v) {
  return v.as_double();  // Null raises "Invalid use of Null"
}
// A coordinate: Null is missing (the location upkeep fills it, the import does not).
double coordinate(const kestrine::dao::Value& v) {
  return v.is_null() ? std::numeric_limits<double>::quiet_NaN() : v.as_double();
}
// A missing position is stored as Null.
Value position(double value) { return std::isnan(value) ? Value() : Value(value); }
// The import dipoles keep a missing coordinate as the unset marker.
double marked(double value) { return std::isnan(value) ? db::kNullValue : value; }
std::string text(const kestrine::dao::Value& v) {
  if (v.is_null()) throw std::runtime_error("Invalid use of Null");
  return v.as_text();
}

StoredReading read_reading(kestrine::dao::Recordset& rs, const ReadColumns& columns) {
  // Each value is taken from the row as it is read, before the next field is asked for.
  const auto value = [&](size_t c) -> const Value& { return columns(rs, c).value_ref(); };
  const auto electrode = [&](size_t e) {
    return Point{
        number(value(electrode_column(e, eStation))), coordinate(value(electrode_column(e, eX))),
        coordinate(value(electrode_column(e, eY))), coordinate(value(electrode_column(e, eMapX))),
        coordinate(value(electrode_column(e, eMapY)))};
  };
  StoredReading r;
  r.survey_type = value(rSurveyType).as_long();
  r.tx_line = text(value(rTxLine));
  r.tx2_line = text(value(rTx2Line));
  r.tx_number = number(value(rTxLineNumber));
  r.tx2_number = number(value(rTx2LineNumber));
  r.rx_line = text(value(rRxLine));
  r.rx2_line = text(value(rRx2Line));
  r.rx_number = number(value(rRxLineNumber));
  r.rx2_number = number(value(rRx2LineNumber));
  r.c1 = electrode(0);
  r.c2 = electrode(1);
  r.p1 = electrode(2);
  r.p2 = electrode(3);
  r.rx_dipole = value(rRxDipole).as_single();
  r.tx_dipole_stored = value(rTxDipole);
  r.dipole_stored = value(rDipole);
  r.downhole = value(rDownholeDataType);
  return r;
}

// The reading's values go into the import dipoles, which keep the last reading's.
void load_import_dipoles(const StoredReading& r) {
  ImportState& s = import_state();
  auto fill = [](ImportDipole& d, const std::string& line, double number1, const std::string& line2,
                 double number2, const Point& a, const Point& b) {
    d.Line = line;
    d.LineSuffix = last_char(line);
    d.LineNumber = number1;
    d.Line2 = line2;
    d.Line2Suffix = last_char(line2);
    d.Line2Number = number2;
    for (auto [e, p] : {std::pair{&d.ElectrodeA, &a}, std::pair{&d.ElectrodeB, &b}}) {
      e->Station = p->station;
      e->X = marked(p->x);
      e->Y = marked(p->y);
      e->MapX = marked(p->map_x);
      e->MapY = marked(p->map_y);
    }
  };
  fill(s.import_tx_dipole, r.tx_line, r.tx_number, r.tx2_line, r.tx2_number, r.c1, r.c2);
  fill(s.import_rx_dipole, r.rx_line, r.rx_number, r.rx2_line, r.rx2_number, r.p1, r.p2);
}

void write_point(db::ReadingWriteBack& out, const Point& p) {
  out.set(kPlotPoint, Value(p.station));
  out.set(kPlotPointX, position(p.x));
  out.set(kPlotPointY, position(p.y));
  out.set(kMapPlotPointX, position(p.map_x));
  out.set(kMapPlotPointY, position(p.map_y));
}

// The plot point the convention gives the reading, if any; n-level and pseudodepth where
// the convention defines them. `spacing_read`, where given, is set when what was written
// depends on the spacing.
void apply_convention(db::ReadingWriteBack& out, const StoredReading& r, int32_t convention,
                      float spacing, bool* spacing_read = nullptr) {
  const auto read_spacing = [&] {
    if (spacing_read) *spacing_read = true;
    return spacing;
  };
  const bool same = same_direction_lines(r.tx_line, r.rx_line);
  const int32_t t = r.survey_type;
  const Point &c1 = r.c1, &c2 = r.c2, &p1 = r.p1, &p2 = r.p2;
  if (convention == 2 || convention == 3) {
    write_point(out, midpoint(p1, p2));
    out.set(kPseudoDepth,
            Value(t == db::SurveyType::GradientArray ? std::abs(p2.station - p1.station) / 2
                                                     : std::abs(c2.station - c1.station) / 2));
    if (convention == 2) {
      out.set(kNLevel, Value(static_cast<double>(r.rx_dipole) / read_spacing()));
    } else if (r.tx_dipole_stored.is_null()) {
      out.set(kNLevel, Value());
    } else {
      out.set(kNLevel,
              Value(std::abs(r.tx_dipole_stored.as_double() - r.rx_dipole) / 2 / read_spacing()));
    }
    return;
  }
  if (!same) {
    if (convention == 0 && t == db::SurveyType::Schlumberger) write_point(out, midpoint(p1, p2));
    return;
  }
  if (convention == 5) {
    const bool outside = (p1.station - c1.station) * (p1.station - c2.station) > 0;
    if (outside)
      write_point(out, c2.station < p1.station ? midpoint(c2, p1) : midpoint(c1, p2));
    else
      write_point(out, std::abs(c2.station - p2.station) >= std::abs(c1.station - p1.station)
                           ? midpoint(c1, p1)
                           : midpoint(c2, p2));
    // A pole receiver is stored with RxDipole 0: its n-level is counted in its dipole,
    // or in the dipole spacing.
    double unit = r.rx_dipole;
    if (!(unit > 0)) {
      unit = !r.dipole_stored.is_null() && r.dipole_stored.as_double() > 0
                 ? r.dipole_stored.as_double()
                 : static_cast<double>(read_spacing());
    }
    const double nearest =
        std::min(std::min(std::abs(p1.station - c1.station), std::abs(p1.station - c2.station)),
                 std::min(std::abs(p2.station - c1.station), std::abs(p2.station - c2.station)));
    const double n = nearest / unit;
    out.set(kNLevel, Value(n));
    out.set(kPseudoDepth, Value((n + 1) * unit / 2));
    return;
  }
  switch (t) {
    case 1:
      write_point(out, weighted(c1, 1, c2, 1, p1, 1, p2, 1));
      break;
    case 2:
      if (convention == 0)
        write_point(out, c1.station <= p1.station ? midpoint(c1, p1) : midpoint(c1, p2));
      else
        write_point(out, weighted(c1, 2, c2, 0, p1, 1, p2, 1));
      break;
    case 5:
      write_point(out, midpoint(c1, p1));
      break;
    case 8:
    case 10:
      write_point(out, c1.station <= p1.station ? midpoint(c2, p1) : midpoint(c1, p1));
      break;
    case 11:
      if (convention == 0) write_point(out, midpoint(p1, p2));
      break;
    default:
      break;
  }
}

void apply_survey_type(db::ReadingWriteBack& out, const StoredReading& r) {
  const int32_t t = r.survey_type;
  const Point &c1 = r.c1, &c2 = r.c2, &p1 = r.p1, &p2 = r.p2;
  if (t == db::SurveyType::PoleDipole || t == db::SurveyType::PolePole)
    out.set(kTxDipole, Value(0.0f));
  if (t == db::SurveyType::PolePole || t == db::SurveyType::DipolePole)
    out.set(kRxDipole, Value(0.0f));
  if (same_direction_lines(r.tx_line, r.rx_line)) {
    if (t == db::SurveyType::PolePole) write_point(out, midpoint(c1, p1));
    if (t == db::SurveyType::DipolePole || t == db::SurveyType::Csem)
      write_point(out, c1.station <= p1.station ? midpoint(c2, p1) : midpoint(c1, p1));
  } else {
    if (t == db::SurveyType::DipoleDipole || t == db::SurveyType::PoleDipole)
      write_point(out, midpoint(p1, p2));
    if (t == db::SurveyType::PolePole || t == db::SurveyType::DipolePole) write_point(out, p1);
  }
  if (t == db::SurveyType::GradientArray || (!r.downhole.is_null() && r.downhole.as_double() > 0))
    write_point(out, midpoint(p1, p2));
  if (t == db::SurveyType::Mmr) write_point(out, p1);
  if (t == db::SurveyType::Tem) write_point(out, p2);
  if (t == db::SurveyType::Rip) {
    out.set(kPlotPoint, Value(r.rx_number));
    out.set(kPlotPointX, Value(r.rx_number));
    out.set(kPlotPointY, Value(r.tx_number));
    out.set(kMapPlotPointX, position(p2.map_x));
    out.set(kMapPlotPointY, position(p2.map_y));
    out.set(kNLevel, Value(1.0));
    const double dx = p1.map_x - p2.map_x, dy = p1.map_y - p2.map_y;
    // Without both map positions the receiver's length is unknown: the stored one stays.
    if (std::isnan(dx) || std::isnan(dy)) return;
    out.set(kDipole, Value(static_cast<float>(std::sqrt(dx * dx + dy * dy))));
    const double dipole = out.stored(kDipole).as_double();
    if (dipole > 0) {
      out.set(kRxOffsetX, Value(static_cast<float>(dx / dipole)));
      out.set(kRxOffsetY, Value(static_cast<float>(dy / dipole)));
    }
  }
}

float smallest_dipole(kestrine::dao::Database& db) {
  const std::string sql = "SELECT MIN(Dipole) AS DP FROM [Readings Data Table] WHERE Dipole>0";
  kestrine::dao::layer_state().current_sql = sql;
  auto rs = db.OpenRecordset(sql);
  const Value dp = rs.IsEOF() ? Value() : rs.Fields("DP").value();
  rs.Close();
  return dp.is_null() ? 100.0f : dp.as_single();
}

}  // namespace

bool same_direction_lines(std::string_view tx_line, std::string_view rx_line) {
  const std::string_view a = tx_line.empty() ? tx_line : tx_line.substr(tx_line.size() - 1);
  const std::string_view b = rx_line.empty() ? rx_line : rx_line.substr(rx_line.size() - 1);
  return a == b;
}

const std::vector<std::string>& compared_plot_point_columns() {
  static const std::vector<std::string> columns = [] {
    std::vector<std::string> c;
    for (size_t i = 0; i < kWrittenColumns.size(); ++i)
      if (kCompared & (std::uint64_t{1} << i)) c.push_back(kWrittenColumns[i]);
    return c;
  }();
  return columns;
}

std::string PlacedReadings::walked(int32_t first, int32_t last) const {
  // Runs of consecutive placed IDs: the counter gave each ID in a run to a placed reading.
  std::vector<std::pair<int64_t, int64_t>> runs;
  for (const int32_t id : ids) {
    if (written_again.contains(id)) continue;
    if (!runs.empty() && runs.back().second + 1 == id)
      runs.back().second = id;
    else
      runs.emplace_back(id, id);
  }
  // A statement of a few terms: the longest runs are left out, the rest walked.
  constexpr size_t kMostRuns = 32;
  if (runs.size() > kMostRuns) {
    std::partial_sort(
        runs.begin(), runs.begin() + kMostRuns, runs.end(),
        [](const auto& a, const auto& b) { return a.second - a.first > b.second - b.first; });
    runs.resize(kMostRuns);
    std::sort(runs.begin(), runs.end());
  }
  if (runs.empty()) return {};
  // The IDs walked as ranges between the runs, with `first` and `last`, in ascending
  // order: ranges of the table's key are sought, so a walk reads only its own rows, and
  // in the order of the key, as a walk of the whole table would.
  constexpr int64_t kBelow = std::numeric_limits<int64_t>::min();
  constexpr int64_t kAbove = std::numeric_limits<int64_t>::max();
  std::vector<std::pair<int64_t, int64_t>> ranges = {{first, first}, {last, last}};
  int64_t from = kBelow;
  for (const auto& [run_from, run_to] : runs) {
    if (from < run_from) ranges.emplace_back(from, run_from - 1);
    from = run_to + 1;
  }
  ranges.emplace_back(from, kAbove);
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int64_t, int64_t>> merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && (merged.back().second == kAbove || r.first <= merged.back().second + 1))
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  }
  const auto number = [](int64_t n) { return plain_number(static_cast<double>(n)); };
  std::string walked;
  for (const auto& [lo, hi] : merged) {
    std::string term;
    if (lo == kBelow && hi == kAbove)
      term = "ReadingID IS NOT NULL";
    else if (lo == kBelow)
      term = "ReadingID <= " + number(hi);
    else if (hi == kAbove)
      term = "ReadingID >= " + number(lo);
    else if (lo == hi)
      term = "ReadingID = " + number(lo);
    else
      term = "ReadingID BETWEEN " + number(lo) + " AND " + number(hi);
    walked += (walked.empty() ? "" : " OR ") + term;
  }
  return walked;
}

namespace {

// The survey's a-spacing (the smallest dipole) kept for the import, given as the dipole of
// every reading without one (those passed over were placed with their dipole set).
float set_missing_dipoles(kestrine::dao::Database& db, const PassedOver* passed_over) {
  float& spacing = import_state().survey_a_spacing;
  spacing = smallest_dipole(db);
  const std::string missing =
      db::condition_among(passed_over ? passed_over->walked : std::string(), "IsNull(Dipole)");
  // Full precision: a spacing below 0.05 must not become a zero dipole.
  kestrine::dao::layer_state().current_sql =
      "UPDATE [Readings Data Table] SET Dipole = " + plain_number(spacing) + " WHERE " + missing;
  db.Execute("UPDATE [Readings Data Table] SET Dipole = ? WHERE " + missing, {Value(spacing)});
  return spacing;
}

// The read-only view the plot-point pass walks: the columns it reads of each reading.
std::string plot_point_view_sql(kestrine::dao::Database& db) {
  return db::select_present_columns(db, "Readings Data Table",
                                    {"ReadingID",
                                     "SurveyType",
                                     "TxLine",
                                     "Tx2Line",
                                     "TxLineNumber",
                                     "Tx2LineNumber",
                                     "RxLine",
                                     "Rx2Line",
                                     "RxLineNumber",
                                     "Rx2LineNumber",
                                     "C1",
                                     "C1X",
                                     "C1Y",
                                     "MapC1X",
                                     "MapC1Y",
                                     "C2",
                                     "C2X",
                                     "C2Y",
                                     "MapC2X",
                                     "MapC2Y",
                                     "P1",
                                     "P1X",
                                     "P1Y",
                                     "MapP1X",
                                     "MapP1Y",
                                     "P2",
                                     "P2X",
                                     "P2Y",
                                     "MapP2X",
                                     "MapP2Y",
                                     "RxDipole",
                                     "TxDipole",
                                     "Dipole",
                                     "DownholeDataType",
                                     "PlotPoint",
                                     "PlotPointX",
                                     "PlotPointY",
                                     "MapPlotPointX",
                                     "MapPlotPointY",
                                     "PseudoDepth",
                                     "NLevel",
                                     "RxOffsetX",
                                     "RxOffsetY",
                                     "ReadingSense"});
}

// The statement the pseudodepth rules report as the one that failed.
constexpr const char* kPseudodepthSql = "Select * FROM [Readings Data Table]";

// The plot-point rules and the pseudodepth rules on each reading of the view, as the pass
// leaves it, in the same walk and the same write: a pass of their own read and rewrote
// every row again. A reading whose plot point fails gets its pseudodepth from its stored
// values; a failure of the rules ends them for the readings after it (its error is the
// pass's own), and a failed write is written again step by step, so that each part fails
// as it did alone.
class PlotPointPass {
 public:
  PlotPointPass(kestrine::dao::Recordset& rs, const std::string& view_sql, float spacing,
                bool compared_read_as_stored)
      : rs_(rs),
        view_sql_(view_sql),
        spacing_(spacing),
        compared_read_as_stored_(compared_read_as_stored) {}

  void walk() {
    if (!rs_.IsOpen() || (rs_.IsBOF() && rs_.IsEOF())) return;
    db::ReadingWriteBack out(db::survey_database().database, rs_, kWrittenColumns);
    const ReadColumns columns(rs_);
    const geometry::PseudodepthReads reads(rs_, out);
    for (rs_.MoveFirst(); !rs_.IsEOF(); rs_.MoveNext()) place_reading(out, columns, reads);
  }

  bool reported = false;
  std::exception_ptr depth_error;  // the first failure of the pseudodepth rules

 private:
  void report(const std::exception& e) {
    // This reading stays as stored; the others are still placed.
    const Value id = rs_.Fields("ReadingID").value();
    kestrine::debuglog::write_debug_log(1, "Plot point of reading " +
                                               (id.is_null() ? std::string("?") : id.as_text()) +
                                               " not updated: " + e.what());
    if (!reported)
      kestrine::errors::show_error("An error occurred while updating the plotpoints: ", e);
    reported = true;
  }

  void place(db::ReadingWriteBack& out, const ReadColumns& columns, int32_t convention) {
    current_sql_ = view_sql_;
    const StoredReading r = read_reading(rs_, columns);
    load_import_dipoles(r);
    apply_convention(out, r, convention, spacing_);
    apply_survey_type(out, r);
  }

  // The rules on what is set; false when they failed (the pass ends them).
  bool depth(db::ReadingWriteBack& out, const geometry::PseudodepthReads& reads) {
    if (depth_error) return false;
    try {
      current_sql_ = kPseudodepthSql;
      geometry::recalc_pseudodepth_of_reading(rs_, out, kPseudodepthColumns, reads);
      return true;
    } catch (...) {
      depth_error = std::current_exception();
      return false;
    }
  }

  void place_reading(db::ReadingWriteBack& out, const ReadColumns& columns,
                     const geometry::PseudodepthReads& reads) {
    const int32_t convention = util::program_preferences().plotpoint_convention;
    const Value id = rs_.Fields("ReadingID").value();
    out.begin_reading();
    bool placed_here = true;
    try {
      place(out, columns, convention);
    } catch (const std::exception& e) {
      report(e);
      placed_here = false;
      out.begin_reading();
    }
    const bool rules_run = !depth_error;
    const bool depth_here = depth(out, reads);
    if (placed_here && rules_run && !depth_here) {  // what the rules set is dropped
      out.begin_reading();
      place(out, columns, convention);
    }
    if (!placed_here && !depth_here) return;
    try {
      current_sql_ = placed_here ? view_sql_ : kPseudodepthSql;
      // A reading that already holds what the pass computes is not rewritten, except the
      // first written: a file that refuses plot-point changes fails every update, whether
      // or not a plot point moved.
      if (!written_once_)
        out.write(id);
      else if (!(compared_read_as_stored_ && out.holds_what_is_set(kCompared)))
        out.write_if_changed(id);
      written_once_ = true;
      return;
    } catch (const std::exception& e) {
      if (!(placed_here && depth_here)) {
        if (placed_here)
          report(e);
        else
          depth_error = std::current_exception();
        return;
      }
    }
    // Step by step: the plot point, then the rules on what it left.
    out.begin_reading();
    place(out, columns, convention);
    try {
      current_sql_ = view_sql_;
      out.write(id);
    } catch (const std::exception& e) {
      report(e);
      out.begin_reading();
    }
    if (!depth(out, reads)) return;
    try {
      current_sql_ = kPseudodepthSql;
      out.write(id);
    } catch (...) {
      depth_error = std::current_exception();
    }
  }

  kestrine::dao::Recordset& rs_;
  const std::string& view_sql_;
  float spacing_;
  bool compared_read_as_stored_;
  std::string& current_sql_ = kestrine::dao::layer_state().current_sql;
  bool written_once_ = false;
};

}  // namespace

bool update_database_plotpoints(bool compared_read_as_stored, const PassedOver* passed_over) {
  kestrine::debuglog::TraceScope trace("Module_Orvexdb_defs.update_database_plotpoints");
  std::string finished, current;
  processing::update_stage_timing(-1, finished, current, "");
  kestrine::debuglog::convert_timers(0);
  kestrine::debuglog::start_timer(0);
  db::SurveyDatabase& survey = db::survey_database();
  bool placed = false;
  try {
    db::reopen_readings_recordset();
    const float spacing = set_missing_dipoles(survey.database, passed_over);
    bool reported = false;
    std::exception_ptr depth_error;  // the first failure of the pseudodepth rules
    {
      // One transaction for the whole pass (within the upkeep's own, when it runs there).
      kestrine::dao::Transaction transaction(survey.database);
      // The pass reads its columns once through a read-only view, in the order of the
      // readings, and writes each reading's results with one bound UPDATE: an edit through
      // a dynaset reads the row again, and again after the update.
      kestrine::dao::Recordset rs;
      std::string view_sql;
      if (survey.readings.open) {
        view_sql = plot_point_view_sql(survey.database);
        // The readings placed as this pass would place them are left out where it can
        // tell so from what it compares and from the spacing and convention they took.
        const bool pass_over =
            passed_over && compared_read_as_stored &&
            (!passed_over->spacing || *passed_over->spacing == spacing) &&
            passed_over->convention == util::program_preferences().plotpoint_convention;
        rs = survey.database.OpenRecordset(
            pass_over ? view_sql + " WHERE " + passed_over->walked : view_sql,
            kestrine::dao::RecordsetType::ReadOnlyDynaset);
      }
      PlotPointPass pass{rs, view_sql, spacing, compared_read_as_stored};
      pass.walk();
      reported = pass.reported;
      depth_error = pass.depth_error;
      if (rs.IsOpen()) rs.Close();
      transaction.commit();
      kestrine::dao::layer_state().current_sql = kPseudodepthSql;
    }
    // The readings view ends past its last row, as a walk through it leaves it.
    kestrine::dao::Recordset& shared = survey.readings.rs;
    if (survey.readings.open && !(shared.IsBOF() && shared.IsEOF())) {
      shared.MoveLast();
      shared.MoveNext();
    }
    processing::update_stage_timing(-4, finished, current, "");
    // Without the readings view the walk above read nothing: the rules still run.
    if (!survey.readings.open) geometry::recalc_pseudodepth(survey, "");
    if (depth_error) std::rethrow_exception(depth_error);
    processing::update_stage_timing(-5, finished, current, "");
    placed = !reported;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while updating the plotpoints: ", e);
  }
  kestrine::debuglog::stop_timer(0);
  kestrine::debuglog::convert_timers(0);
  return placed;
}

void place_new_reading(kestrine::dao::Database& db, kestrine::dao::Recordset& rs,
                       NewReadingPlacement& placement, int32_t reading_id, PlacedReadings& placed) {
  // The view's positions of what is read and written here, found once for the view.
  if (!placement.values || placement.view != &rs || placement.fields_id != rs.FieldsId()) {
    placement.values = std::make_unique<db::ReadingWriteBack>(db, rs, kWrittenColumns);
    placement.columns = std::make_shared<const ReadColumns>(rs);
    placement.reads = std::make_unique<geometry::PseudodepthReads>(rs, *placement.values);
    placement.view = &rs;
    placement.fields_id = rs.FieldsId();
  }
  const ReadColumns& columns = *std::static_pointer_cast<const ReadColumns>(placement.columns);
  // The added row's own values, read in place: nothing here writes a column that is read
  // through one of them afterwards.
  const auto value = [&](size_t column) -> const Value& { return columns(rs, column).value_ref(); };
  const auto is = [](const Value& v, auto test) { return !v.is_null() && test(v.as_double()); };
  // Readings the upkeep places from other tables or by other rules are left to it: the
  // C2/P2 fill, the drillhole electrodes, the CSEM tracks, the topography grids and the
  // Null dipole fill change what the upkeep reads before it places them.
  const Value& type = value(rSurveyType);
  if (type.is_null()) return;
  const int32_t t = type.as_long();
  if (t == db::SurveyType::Tem || t == db::SurveyType::Csem || t == db::SurveyType::Rip) return;
  if (!is(value(rDownholeDataType), [](double d) { return d == 0; })) return;
  for (size_t e = 0; e < 4; ++e)
    if (is(value(electrode_column(e, eID)), [](double d) { return d > 0; })) return;
  for (const size_t second : {1, 3})  // C2, P2
    if (!is(value(electrode_column(second, eStation)),
            [](double d) { return d != db::kNullValue && d >= -1e30; }))
      return;
  const Value dipole = value(rDipole);
  if (dipole.is_null() || dbmaint::topo_grid_list().stored_count > 0) return;
  try {
    // The location lookup: each surface electrode with a line and a station takes the
    // position the lookup finds for them.
    static constexpr size_t kLines[] = {rTxLine, rTx2Line, rRxLine, rRx2Line};
    // Whether the upkeep would find this reading holding all it writes: every electrode
    // placed here (a Null ID or an electrode without line or station it sets itself).
    bool whole = placed.collecting && !placed.broken;
    std::string line_copy;
    for (size_t e = 0; e < 4; ++e) {
      const Value& line = value(kLines[e]);
      const Value& station_value = value(electrode_column(e, eStation));
      // An electrode its file placed (an ID below 0) keeps the position it was given.
      const Value& id = value(electrode_column(e, eID));
      if (id.is_null() || id.as_double() < 0 || line.is_null() || station_value.is_null()) {
        whole = false;
        continue;
      }
      // The line's text, taken once (a line column holds text; another kind reads as it).
      const std::string* line_text = line.text_ptr();
      if (!line_text) {
        line_copy = line.as_text();
        line_text = &line_copy;
      }
      const double station = station_value.as_double();
      bool matched_now = false;
      int32_t elevation_from = dbmaint::kElevationNone;
      const std::array<double, 5> p =
          placement.locations.position(*line_text, station, &matched_now, &elevation_from);
      if (matched_now && placed.collecting) {
        // Every position the run's readings took is checked, whichever reading asked
        // first; one line and station matched two ways (by two files' stations) is not
        // known.
        const auto [at, added] = placed.positions.try_emplace(std::pair{*line_text, station}, p);
        if (!added && at->second != p) placed.broken = true;
      }
      // In the order the position gives them: X, Y, Z, map X, map Y. The elevation the
      // file gave stays unless the line's own stations or a grid give one, as in the
      // lookup's own write.
      const Value& given_z_value = value(electrode_column(e, eZ));
      const bool keeps_z =
          !given_z_value.is_null() &&
          dbmaint::keeps_held_elevation(given_z_value.as_double(), elevation_from, p[2]);
      // Taken before the row's Z is written below.
      const double held = keeps_z ? given_z_value.as_double() : p[2];
      const ElectrodeRead targets[] = {eX, eY, eZ, eMapX, eMapY};
      for (size_t k = 0; k < 5; ++k)
        if (!(keeps_z && targets[k] == eZ))
          columns(rs, electrode_column(e, targets[k])) = Value(p[k]);
      if (placed.collecting) {
        const auto [at, added] = placed.held_elevations.try_emplace(*line_text, station, held);
        if (!added && !(*at == held)) *at = std::nan("");
      }
      if (!keeps_z && elevation_from == dbmaint::kElevationSurface && p[2] > -1e30 &&
          placed.collecting)
        placed.surface_elevations.emplace(reading_id, *line_text);
    }
    // The survey's smallest positive dipole as the upkeep will find it, so far.
    if (!placement.dipole_read) {
      auto smallest =
          db.OpenRecordset("SELECT MIN(Dipole) AS DP FROM [Readings Data Table] WHERE Dipole>0");
      const Value dp = smallest.IsEOF() ? Value() : smallest.Fields("DP").value();
      smallest.Close();
      if (!dp.is_null()) placement.smallest_dipole = dp.as_single();
      placement.dipole_read = true;
    }
    if (const float d = dipole.as_single();
        d > 0 && (!placement.smallest_dipole || d < *placement.smallest_dipole))
      placement.smallest_dipole = d;
    const float spacing = placement.smallest_dipole.value_or(100.0f);
    db::ReadingWriteBack& out = *placement.values;
    out.begin_reading();
    const StoredReading r = read_reading(rs, columns);
    const int32_t convention = util::program_preferences().plotpoint_convention;
    bool spacing_read = false;
    apply_convention(out, r, convention, spacing, &spacing_read);
    apply_survey_type(out, r);
    geometry::recalc_pseudodepth_of_reading(rs, out, kPseudodepthColumns, *placement.reads);
    // The dipoles and receiver offsets the upkeep sets are read by its own rules: they
    // stay for it to write.
    for (const size_t c : {kPlotPoint, kPlotPointX, kPlotPointY, kMapPlotPointX, kMapPlotPointY,
                           kPseudoDepth, kNLevel, kReadingSense})
      if (const Value* v = out.set_value(c)) columns(rs, rWritten + c) = *v;
    // The elevations pass reads a missing plot-point elevation as unset and stores it so.
    if (columns.holds(rMapPlotPointZ) && value(rMapPlotPointZ).is_null())
      columns(rs, rMapPlotPointZ) = Value(-1e32);
    // The elevation the pass will give the plot point from the stations the file stores
    // at its end, written now so that the pass need not write the row again; the pass
    // still compares it with what it finds.
    if (columns.holds(rMapPlotPointZ)) {
      const auto placed_at = [&](size_t c) -> std::optional<double> {
        const Value& v = value(rWritten + c);
        if (v.is_null()) return std::nullopt;
        const double d = plot_point_lookup_coordinate(v.as_double());
        if (d == kUnsetPlotCoordinate) return std::nullopt;
        return d;
      };
      const std::optional<double> map_x = placed_at(kMapPlotPointX);
      const std::optional<double> map_y = placed_at(kMapPlotPointY);
      if (map_x && map_y)
        if (const std::optional<double> z = predicted_plot_point_elevation(*map_x, *map_y))
          columns(rs, rMapPlotPointZ) = Value(*z);
    }
    // The dipoles and offsets are compared by the upkeep's own statement: a reading
    // whose rules set one is left to it.
    for (const size_t c : {kTxDipole, kRxDipole, kDipole, kRxOffsetX, kRxOffsetY})
      if (out.set_value(c)) whole = false;
    if (!whole) return;
    // The spacing grows smaller as readings of smaller dipoles come: it only has to be
    // one among the readings whose places depend on it.
    if (spacing_read) {
      if (placed.spacing.value_or(spacing) != spacing) placed.mixed = true;
      placed.spacing = spacing;
    }
    if (placed.convention.value_or(convention) != convention) placed.mixed = true;
    placed.convention = convention;
    if (placed.ids.empty() || placed.ids.back() < reading_id)
      placed.ids.push_back(reading_id);
    else
      placed.broken = true;  // not in the counter's order
  } catch (const std::exception& e) {
    // The upkeep places the reading and reports what fails there.
    kestrine::debuglog::note_ignored_failure("a new reading left for the plot-point upkeep",
                                             e.what());
  }
}

}  // namespace orvex::import
