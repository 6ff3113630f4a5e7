#include "import/locations/location_import_run.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/locations/station_list.h"
#include "geometry/line_station_rule.h"
#include "import/import_state.h"
#include "import/locations/location_gdb_lines.h"
#include "import/locations/location_import_dialog.h"
#include "import/locations/location_import_settings.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"

#include "base/numbers.h"
#include "base/text.h"
#include "dao/dao.h"
#include "dao/recordset/row_edit.h"
#include "dao/transaction.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <fstream>
#include <optional>
#include <vector>

namespace orvex::import {

namespace {

using kestrine::dao::Value;
namespace base = kestrine::base;

// A location file's station names a station row of its line within 1 on lines of 1 m and
// wider spacings.
constexpr double kWideStationWindow = 1;
constexpr const char* kLineNotValid = "The supplied Line number value is not valid";
constexpr const char* kLineError = "Error decoding the line number: ";

void say(const std::string& text) { kestrine::prompt::message_box(text); }

std::optional<double> number(std::string_view text) { return util::entry_number(text); }

// The field of a column (from 1); empty past the point's fields.
std::string field(const std::vector<std::string>& row, int32_t column) {
  if (column < 1 || static_cast<std::size_t>(column) > row.size()) return {};
  return row[static_cast<std::size_t>(column) - 1];
}

bool is_comment(const std::string& line) {
  if (line.empty()) return false;
  if (line[0] == '!' || line[0] == '/') return true;
  return line[0] == '\\' && base::ascii_upper(line.substr(0, 5)) != "\\LINE";
}

std::vector<std::string> split_point(std::string line) {
  std::string_view t = base::trim_blanks(line);
  if (!t.empty() && (t.front() == ';' || t.front() == ',')) t.remove_prefix(1);
  std::string rest(t);
  std::vector<std::string> fields;
  while (!base::trim_white(rest).empty()) fields.push_back(util::next_token(rest));
  return fields;
}

bool contains_line_word(const std::string& text) {
  return base::ascii_upper(text).find("LINE") != std::string::npos;
}

std::string upper_trimmed(const std::string& text) {
  return base::ascii_upper(base::trim_blanks(text));
}

}  // namespace

// ---- decoding --------------------------------------------------------------------------------

void LocationImportRun::decode_line(std::string& text, int32_t& status) {
  status = -1;
  if (text.empty()) return;
  std::string suffix;
  const char last = base::ascii_upper(text.back());
  if (last == 'N' || last == 'S' || last == 'E' || last == 'W') {
    suffix = std::string(1, last);
    text.pop_back();
  }
  for (const char* ending : {".0000", ".000", ".00", ".0", "."}) {
    const std::string_view e(ending);
    if (text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0) {
      text.erase(text.size() - e.size());
      break;
    }
  }
  if (!number(text)) {
    if (text.empty()) return;
    const std::size_t digit = text.find_first_of("0123456789");
    // A field without any digit names no line; filing its points under line 0 would mix
    // them with a real line.
    if (digit == std::string::npos) {
      say(kLineNotValid);
      return;
    }
    text.erase(0, digit);
  }
  const std::optional<double> value = number(text);
  if (!value) {
    say(kLineNotValid);
    return;
  }
  d_.line_direction_code = 0;
  if (suffix.empty()) {
    switch (d_.line_direction_option) {
      case 1:
        suffix = "E";
        d_.line_direction_code = 1;
        break;
      case 3:
        suffix = "W";
        d_.line_direction_code = 2;
        break;
      case 2:
        suffix = "S";
        d_.line_direction_code = 3;
        break;
      default:
        suffix = "N";
        break;
    }
  }
  double v = *value;
  if (v >= 0) {
    if (suffix == "S" || suffix == "W") v = -v;
  } else {
    text.erase(0, 1);
    if (suffix == "S") {
      suffix = "N";
      v = -v;
    } else if (suffix == "W") {
      suffix = "E";
      v = -v;
    } else if (suffix == "N")
      suffix = "S";
    else
      suffix = "W";
  }
  const std::string label = text + suffix;
  // [Stations Table] holds 32 characters of a line: a longer label would fail only when the
  // stations are written, after every other point was read.
  if (label.size() > kLineLabelLength) {
    say(kLineNotValid);
    return;
  }
  d_.line_value = v;
  d_.line_label = label;
  status = 0;
}

void LocationImportRun::decode_location_fields(const std::vector<std::string>& row,
                                               int32_t& status) {
  LocationImportDialog& d = d_;
  d.station_value = d.point_local_x = d.point_local_y = kUnsetLocation;
  d.point_map_x = d.point_map_y = d.point_elevation = kUnsetLocation;
  const auto& adj = d.coordinate_adjustments;
  auto coordinate = [&](int32_t column, double minimum, double maximum, double& out) {
    const std::optional<double> v = number(field(row, column));
    if (!v) return false;
    out = *v;
    // Limits hold in the frame of the file's values and include their bounds.
    if (location_is_set(minimum) && *v < minimum) return false;
    if (location_is_set(maximum) && *v > maximum) return false;
    return true;
  };
  status = kPointSkipped;
  if (d.map_x_column > 0 && !coordinate(d.map_x_column, adj[2], adj[3], d.point_map_x)) return;
  if (d.map_y_column > 0 && !coordinate(d.map_y_column, adj[6], adj[7], d.point_map_y)) return;
  // Without line and station values the line column means nothing (its default is 1, the
  // X column of such files).
  if (d.import_style == kStyleLineStation && d.line_column > 0 &&
      !take_line(field(row, d.line_column))) {
    status = kRunStops;
    return;
  }
  if (d.import_style == kStyleLineStation) {
    if (d.station_column > 0) {
      const std::optional<double> s = number(field(row, d.station_column));
      if (!s) return;
      d.station_value = *s;
    }
    const char last = d.line_label.empty() ? ' ' : d.line_label.back();
    if (last == 'N' || last == 'S') {
      d.point_local_x = d.station_value;
      d.point_local_y = d.line_value;
    } else {
      d.point_local_x = d.line_value;
      d.point_local_y = d.station_value;
    }
  }
  if (d.elevation_column > 0) {
    const std::optional<double> z = number(field(row, d.elevation_column));
    if (z && static_cast<float>(*z) > d.minimum_elevation) d.point_elevation = *z;
  }
  status = kPointAccepted;
}

bool LocationImportRun::take_line(const std::string& as_read) {
  std::string text = upper_trimmed(as_read);
  int32_t status = 0;
  decode_line(text, status);
  if (status == 0) return true;
  say(kLineError + as_read);
  return false;
}

// ---- checks ----------------------------------------------------------------------------------

bool LocationImportRun::read_adjustments() {
  LocationImportDialog& d = d_;
  auto& adj = d.coordinate_adjustments;
  adj = {0, 1, kUnsetLocation, kUnsetLocation, 0, 1, kUnsetLocation, kUnsetLocation, 0, 1};
  auto axis = [&](const std::array<std::string, 5>& boxes, std::size_t first, const char* name) {
    const std::optional<double> offset = number(boxes[1]);
    if (!offset) {
      say(std::string("The specified ") + name + " coordinate offset is not valid");
      return false;
    }
    const std::optional<double> scale = number(boxes[2]);
    if (!scale || std::fabs(*scale) < 0.0001) {
      say(std::string("The specified ") + name + " coordinate scale is not valid");
      return false;
    }
    adj[first] = *offset;
    adj[first + 1] = *scale;
    if (const auto v = number(boxes[3])) adj[first + 2] = *v;
    if (const auto v = number(boxes[4])) adj[first + 3] = *v;
    return true;
  };
  if (d.map_x_column > 0 && !axis(d.map_x_boxes, 0, "x")) return false;
  if (d.map_y_column > 0 && !axis(d.map_y_boxes, 4, "y")) return false;
  if (d.elevation_column > 0) {
    const std::optional<double> offset = number(d.zpos_boxes[1]);
    if (!offset) {
      say("The specified elevation offset is not valid");
      return false;
    }
    const std::optional<double> scale = number(d.zpos_boxes[2]);
    if (!scale || *scale < 0.01001) {
      say("The specified elevation scale is not valid");
      return false;
    }
    adj[8] = *offset;
    adj[9] = *scale;
  }
  if (!base::trim_blanks(d.min_elevation_box).empty()) {
    const std::optional<double> z = number(d.min_elevation_box);
    if (!z) {
      say("The specified minimum elevation is not valid");
      return false;
    }
    d.minimum_elevation = static_cast<float>(*z);
  }
  return true;
}

bool LocationImportRun::check() {
  LocationImportDialog& d = d_;
  if (kestrine::paths::file_exists(d.location_file_name).empty()) {
    say("The specified data file does not exist");
    return false;
  }
  if (d.source_is_gdb == 0) {
    const std::optional<double> n = number(d.nhead_box);
    if (!n) {
      say("The number of the first data line is not numeric");
      return false;
    }
    if (*n <= 0) {
      say("The number of the first data line must be positive");
      return false;
    }
    d.first_data_line = base::round_half_even_to_int32(*n);
  }
  d.line_label = "-99999";
  d.line_value = d.station_value = kUnsetLocation;
  d.minimum_elevation = static_cast<float>(kUnsetLocation);
  if (d.map_x_column > 0 && d.map_y_column <= 0) {
    say("You have specified a Map X coordinate, but not a Map Y coordinate");
    return false;
  }
  if (d.map_y_column > 0 && d.map_x_column <= 0) {
    say("You have specified a Map Y coordinate, but not a Map X coordinate");
    return false;
  }
  if (d.import_style == kStylePositionsOnly) {
    if (d.map_x_column <= 0) {
      say("You must specify Map coordinate data columns");
      return false;
    }
    if (d.elevation_column <= 0) {
      say("No elevation column has been defined");
      return false;
    }
  } else {
    if (!d.geosoft_line && d.line_column <= 0) {
      std::string typed = upper_trimmed(d.line_number_box);
      if (typed.empty()) {
        say("You have not specified how the Line number is defined");
        return false;
      }
      int32_t status = 0;
      decode_line(typed, status);
      if (status != 0) return false;
    }
    if (d.station_column <= 0) {
      say("You must specify a Station data column");
      return false;
    }
    if (d.map_x_column <= 0 && d.elevation_column <= 0) {
      say("You have not defined any meaningful location and/or elevation data to import");
      return false;
    }
  }
  highest_column_ = std::max({d.map_x_column, d.map_y_column, d.elevation_column});
  if (d.import_style == kStyleLineStation)
    highest_column_ = std::max({highest_column_, d.line_column, d.station_column});
  return read_adjustments();
}

// ---- the run ---------------------------------------------------------------------------------

LocationImportRun::Outcome LocationImportRun::run(int32_t index) {
  if (d_.location_file_name.empty() || d_.run_active) return Outcome::nothing;
  index_ = index == kImport ? kImport : kScan;
  if (!check()) return Outcome::refused;
  kestrine::progress::BusyScope busy;
  d_.run_active = true;
  Outcome outcome = Outcome::failed;
  try {
    start();
    outcome = d_.source_is_gdb != 0 ? read_gdb_points() : read_text_points();
    if (outcome == Outcome::completed) outcome = finish();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred during the location import: ", e);
    outcome = Outcome::failed;
  }
  end_display();
  return outcome;
}

void LocationImportRun::start() {
  LocationImportDialog& d = d_;
  if (index_ == kImport) dbmaint::load_station_list();
  point_count_ = 0;
  percent_shown_ = 0;
  gathered_.clear();
  d.progress_visible = true;
  d.progress_percent = 0;
  d.hourglass = true;
  d.listing_text.clear();
  d.grid_visible = false;
  if (d.import_style == kStyleLineStation)
    match_type_ = kMatchLineStation;
  else
    match_type_ = d.display_topography ? kMatchMapPosition : kMatchLocalPosition;
  if (index_ == kImport) station_index_.index(dbmaint::station_list(), match_type_);
  std::string header;
  if (d.import_style == kStyleLineStation) header += "     Line  Station   LocalX   LocalY";
  if (d.map_x_column > 0)
    header +=
        match_type_ == kMatchLocalPosition ? "     LocalX     LocalY" : "       MapX       MapY";
  if (d.elevation_column > 0) header += "  Elevation";
  d.listing_text = header + "\r\n";
  kestrine::progress::current_progress().set_fraction(0);
  ++d.changes;
}

int32_t LocationImportRun::take_point(const std::vector<std::string>& row_values) {
  int32_t status = 0;
  decode_location_fields(row_values, status);
  if (status == kRunStops) return kRunStops;
  if (status == kPointAccepted) accept_point();
  return 0;
}

LocationImportRun::Outcome LocationImportRun::read_text_points() {
  LocationImportDialog& d = d_;
  std::ifstream in(d.location_file_name, std::ios::binary);
  if (!in) throw std::runtime_error("The file cannot be read: " + d.location_file_name);
  in.seekg(0, std::ios::end);
  const double length = static_cast<double>(in.tellg());
  in.seekg(0);
  const bool by_lf = util::detect_line_ends(in) != 0;
  auto at_end = [&] { return in.peek() == std::char_traits<char>::eof(); };
  auto next_line = [&] {
    return by_lf ? util::read_text_line(in) : util::read_line_unless_eof(in);
  };
  for (int32_t k = 1; k < d.first_data_line && !at_end(); ++k) next_line();
  const bool line_headers =
      d.import_style == kStyleLineStation && d.line_column <= 0 && d.geosoft_line;
  while (!at_end()) {
    std::string line;
    bool found = false;
    while (!at_end()) {
      line = next_line();
      if (!base::trim_white(line).empty() && !is_comment(line)) {
        found = true;
        break;
      }
    }
    if (!found) break;
    const std::vector<std::string> row = split_point(line);
    if (line_headers && !row.empty() && contains_line_word(row[0])) {
      if (!take_line(field(row, 2))) return Outcome::stopped;
      continue;
    }
    if (static_cast<int32_t>(row.size()) >= highest_column_ && take_point(row) == kRunStops)
      return Outcome::stopped;
    if (length > 0) {
      const std::streamoff read =
          at_end() ? static_cast<std::streamoff>(length) : static_cast<std::streamoff>(in.tellg());
      const int32_t percent =
          base::round_half_even_to_int32(static_cast<double>(read) / length * 100.0);
      if (percent > percent_shown_) {
        percent_shown_ = percent;
        d.progress_percent = percent;
        kestrine::progress::current_progress().set_fraction(percent / 100.0);
        util::yield_to_events();
      }
    }
  }
  return Outcome::completed;
}

LocationImportRun::Outcome LocationImportRun::read_gdb_points() {
  LocationImportDialog& d = d_;
  util::ImportFieldList& fields = import_state().import_field_list;
  LocationGdbLines gdb(d.location_file_name, fields);
  if (gdb.opening() == LocationGdbLines::Opening::no_session) return Outcome::stopped;
  if (gdb.opening() == LocationGdbLines::Opening::failed) {
    say("The database could not be opened");
    return Outcome::stopped;
  }
  // The input column list follows the database: an array channel gives one name per column.
  ColumnMapping& mapping = import_state().column_mapping;
  mapping.column_count = 0;
  int32_t last_channel = -1;
  for (const util::ImportField& f : fields.fields) {
    const int32_t channel = f.attributes[util::field_attr::position];
    const int32_t columns = f.attributes[util::field_attr::columns];
    if (channel == last_channel && columns > 1) continue;
    last_channel = channel;
    const std::string base_name =
        columns > 1 && f.name.size() > 1 ? f.name.substr(0, f.name.size() - 1) : f.name;
    for (int32_t k = 0; k < std::max(columns, 1) && mapping.column_count < kColumnSlots; ++k)
      mapping.column_names[static_cast<std::size_t>(++mapping.column_count)] =
          columns > 1 ? base_name + std::to_string(k) : f.name;
  }
  gdb.prepare_channels();
  const bool line_headers =
      d.import_style == kStyleLineStation && d.line_column <= 0 && d.geosoft_line;
  const int32_t lines = gdb.line_count();
  for (int32_t item = 0; item < lines; ++item) {
    const std::string name = gdb.read_line(item);
    if (line_headers && !take_line(name)) return Outcome::stopped;
    for (int32_t r = 1; r <= gdb.row_count(); ++r) {
      std::vector<std::string> row{name};
      for (std::string& f : gdb.row_fields(r)) row.push_back(std::move(f));
      if (take_point(row) == kRunStops) return Outcome::stopped;
    }
  }
  return Outcome::completed;
}

void LocationImportRun::accept_point() {
  LocationImportDialog& d = d_;
  const auto& adj = d.coordinate_adjustments;
  if (d.map_x_column > 0 && location_is_set(d.point_map_x))
    d.point_map_x = d.point_map_x * adj[1] + adj[0];
  if (d.map_y_column > 0 && location_is_set(d.point_map_y))
    d.point_map_y = d.point_map_y * adj[5] + adj[4];
  if (d.elevation_column > 0 && location_is_set(d.point_elevation))
    d.point_elevation = d.point_elevation * adj[9] + adj[8];
  ++point_count_;
  gathered_ += d.display_location_line() + "\r\n";
  if (gathered_.size() > kListingBatch) flush_listing();
  if (index_ == kImport)
    add_location_record(station_index_, d.line_label, d.station_value, d.point_map_x, d.point_map_y,
                        d.point_local_x, d.point_local_y, d.point_elevation);
}

void LocationImportRun::flush_listing() {
  d_.listing_text += gathered_;
  gathered_.clear();
  ++d_.changes;
}

namespace {

void set_station_row(kestrine::dao::Recordset& rs, const dbmaint::StationEntry& e,
                     bool with_local) {
  rs.Fields("SurveyLine") = Value(e.SurveyLine);
  rs.Fields("Station") = Value(e.Station);
  if (with_local) {
    rs.Fields("LocalX") = Value(e.LocalX);
    rs.Fields("LocalY") = Value(e.LocalY);
  }
  rs.Fields("MapX") = Value(e.MapX);
  rs.Fields("MapY") = Value(e.MapY);
  rs.Fields("Elevation") = Value(e.Elevation);
}

}  // namespace

LocationImportRun::Outcome LocationImportRun::finish() {
  LocationImportDialog& d = d_;
  flush_listing();
  if (index_ == kImport) {
    dbmaint::StationList& list = dbmaint::station_list();
    db::SurveyDatabase& survey = db::survey_database();
    const int32_t updates = list.changed_count;
    const int32_t additions = list.added_count;
    try {
      kestrine::dao::Transaction transaction(survey.database);
      kestrine::dao::Recordset rs =
          db::open_kept(survey.database, "SELECT * FROM [Stations Table]");
      for (int32_t i = 0; i < list.count; ++i) {
        const dbmaint::StationEntry& e = list.entries[static_cast<std::size_t>(i)];
        if (e.Changed != 1) continue;
        rs.FindFirst("ID = ?", {Value(e.ID)});
        if (rs.NoMatch()) continue;
        kestrine::dao::RowEdit row(rs, kestrine::dao::EditMode::Edit);
        set_station_row(rs, e, location_is_set(e.LocalX));
        row.update();
      }
      if (additions > 0) {
        int32_t id = db::get_next_id(survey.database, "[Stations Table]", "ID");
        for (int32_t i = list.count; i < list.count + additions; ++i) {
          const dbmaint::StationEntry& e = list.entries[static_cast<std::size_t>(i)];
          kestrine::dao::RowEdit row(rs, kestrine::dao::EditMode::Add);
          rs.Fields("ID") = Value(id++);
          set_station_row(rs, e, true);
          row.update();
        }
      }
      transaction.commit();
    } catch (const std::exception& e) {
      // Nothing of the write-back stays: the table is as it was before the run.
      if (survey.stations.open) survey.stations.rs.Requery();
      kestrine::errors::show_error("An error occurred while writing the station table: ", e);
      return Outcome::failed;
    }
    if (survey.stations.open) survey.stations.rs.Requery();
    dbmaint::location_state().stored_location_count += updates + additions;
    if (additions > 0) save_location_settings(d);
    db::append_audit_record("Stations Table", util::util_state().user_name,
                            "Locations imported from: " + d.location_file_name);
  }
  d.hourglass = false;
  say(std::string(index_ == kImport ? "Import complete. Number of points saved: "
                                    : "Scanning complete. Number of points read: ") +
      std::to_string(point_count_));
  return Outcome::completed;
}

void LocationImportRun::end_display() {
  d_.run_active = false;
  d_.hourglass = false;
  d_.progress_visible = false;
  kestrine::progress::current_progress().set_fraction(0);
  ++d_.changes;
}

// ---- matching --------------------------------------------------------------------------------

namespace {

// Positions within this of 0 have a cell: a point so placed can only match an entry
// that has one too (a difference of 1 or more is never computed as less).
constexpr double kCellLimit = 1e15;

bool has_cell(double x, double y) {
  return std::fabs(x) <= kCellLimit && std::fabs(y) <= kCellLimit;
}

}  // namespace

std::pair<double, double> StationListIndex::position(const dbmaint::StationList& list,
                                                     int32_t at) const {
  const dbmaint::StationEntry& e = list.entries[static_cast<std::size_t>(at)];
  return match_type_ == kMatchMapPosition ? std::pair{e.MapX, e.MapY}
                                          : std::pair{e.LocalX, e.LocalY};
}

std::optional<StationListIndex::Cell> StationListIndex::cell_of(double x, double y) {
  if (!has_cell(x, y)) return std::nullopt;  // NaN has none either
  return Cell{static_cast<int64_t>(std::floor(x)), static_cast<int64_t>(std::floor(y))};
}

void StationListIndex::place(int32_t at, double x, double y) {
  const std::optional<Cell> cell = cell_of(x, y);
  if (!cell) return;
  std::vector<int32_t>& entries = by_cell_[*cell];
  entries.insert(std::lower_bound(entries.begin(), entries.end(), at), at);
}

void StationListIndex::index(const dbmaint::StationList& list, int32_t match_type) {
  match_type_ = match_type;
  by_line_.clear();
  by_cell_.clear();
  const int32_t in_use = list.count + list.added_count;
  for (int32_t i = 0; i < in_use; ++i) add(list, i);
}

const std::vector<int32_t>* StationListIndex::of_line(const std::string& line) const {
  const auto found = by_line_.find(line);
  return found == by_line_.end() ? nullptr : &found->second;
}

void StationListIndex::add(const dbmaint::StationList& list, int32_t at) {
  by_line_[list.entries[static_cast<std::size_t>(at)].SurveyLine].push_back(at);
  if (match_type_ == kMatchLineStation) return;
  const auto [x, y] = position(list, at);
  place(at, x, y);
}

void StationListIndex::moved(const dbmaint::StationList& list, int32_t at, double x, double y) {
  if (match_type_ == kMatchLineStation) return;
  const auto [new_x, new_y] = position(list, at);
  const std::optional<Cell> from = cell_of(x, y), to = cell_of(new_x, new_y);
  if (from == to) return;
  if (from) {
    std::vector<int32_t>& entries = by_cell_[*from];
    entries.erase(std::lower_bound(entries.begin(), entries.end(), at));
  }
  place(at, new_x, new_y);
}

int32_t StationListIndex::first_within(const dbmaint::StationList& list, double x, double y) const {
  const auto within = [&](int32_t i) {
    const auto [ex, ey] = position(list, i);
    return std::fabs(ex - x) < 1 && std::fabs(ey - y) < 1;
  };
  // Far out (or NaN), every entry is read, in list order, as it stands.
  if (!has_cell(x + 2, y + 2) || !has_cell(x - 2, y - 2)) {
    const int32_t in_use = list.count + list.added_count;
    for (int32_t i = 0; i < in_use; ++i)
      if (within(i)) return i;
    return -1;
  }
  // Less than 1 apart, the two lie in the same or neighbouring cells.
  const Cell centre = *cell_of(x, y);
  int32_t first = -1;
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy) {
      const auto found = by_cell_.find({centre.first + dx, centre.second + dy});
      if (found == by_cell_.end()) continue;
      for (const int32_t i : found->second) {
        if (first >= 0 && i >= first) break;
        if (within(i)) {
          first = i;
          break;
        }
      }
    }
  return first;
}

void add_location_record(StationListIndex& index, const std::string& line_label, double station,
                         double map_x, double map_y, double local_x, double local_y,
                         double elevation) {
  dbmaint::StationList& list = dbmaint::station_list();
  const int32_t match_type = index.match_type();
  int32_t matched = -1;
  if (match_type == kMatchLineStation) {
    // The entry of the line the station names, by the rule of every station lookup. The
    // file's own stations tell the spacing of a line it brings: where the line holds only
    // the one station this run added, the station read now is the next of the same line.
    // A station the survey held before is one this file may place anew.
    const std::vector<int32_t>* of_line = index.of_line(line_label);
    std::vector<double> stations;
    bool only_added = true;
    if (of_line) {
      stations.reserve(of_line->size());
      for (const int32_t i : *of_line) {
        const dbmaint::StationEntry& e = list.entries[static_cast<std::size_t>(i)];
        stations.push_back(e.Station);
        only_added = only_added && e.ID == -1;
      }
    }
    const std::optional<double> spacing = geometry::smallest_station_spacing(
        stations, only_added ? std::optional<double>(station) : std::nullopt);
    if (const std::optional<std::size_t> at = geometry::nearest_within(
            stations, station, geometry::station_window(spacing, kWideStationWindow, false)))
      matched = (*of_line)[*at];
  } else {
    matched = index.first_within(list, map_x, map_y);
  }
  const bool local_match = match_type == kMatchLocalPosition;
  const double new_local_x = local_match ? map_x : local_x;
  const double new_local_y = local_match ? map_y : local_y;
  if (matched < 0) {
    const int32_t at = dbmaint::append_station_entry(list);
    dbmaint::StationEntry& e = list.entries[static_cast<std::size_t>(at)];
    e.ID = -1;
    e.Changed = 0;
    e.SurveyLine = line_label;
    e.Station = station;
    e.LocalX = new_local_x;
    e.LocalY = new_local_y;
    e.MapX = local_match ? kUnsetLocation : map_x;
    e.MapY = local_match ? kUnsetLocation : map_y;
    e.Elevation = elevation;
    index.add(list, at);
    return;
  }
  dbmaint::StationEntry* match = &list.entries[static_cast<std::size_t>(matched)];
  const double was_x = local_match ? match->LocalX : match->MapX;
  const double was_y = local_match ? match->LocalY : match->MapY;
  match->Changed = 1;
  ++list.changed_count;
  if (location_is_set(new_local_x)) {
    match->LocalX = new_local_x;
    match->LocalY = new_local_y;
  }
  if (!local_match && location_is_set(map_x)) {
    match->MapX = map_x;
    match->MapY = map_y;
  }
  if (location_is_set(elevation)) match->Elevation = elevation;
  index.moved(list, matched, was_x, was_y);
}

// ---- limits ----------------------------------------------------------------------------------

void get_xy_limits(LocationImportDialog& d) {
  d.map_x_boxes[3].clear();
  d.map_x_boxes[4].clear();
  d.map_y_boxes[3].clear();
  d.map_y_boxes[4].clear();
  ++d.changes;
  // The limits are compared with the file's values before offset and scale, so the stored
  // extent goes back through the offset and scale in the boxes.
  auto axis = [&](const char* column, std::array<std::string, 5>& boxes) {
    double low = kUnsetLocation, high = kUnsetLocation;
    db::get_field_range(db::survey_database().database, "[Stations Table]", column, low, high);
    if (!location_is_set(low) || !location_is_set(high)) return;
    const double offset = number(boxes[1]).value_or(0);
    double scale = number(boxes[2]).value_or(1);
    if (std::fabs(scale) < 0.0001) scale = 1;
    double a = (low - offset) / scale, b = (high - offset) / scale;
    if (a > b) std::swap(a, b);
    boxes[3] = util::format_pattern(a, "0.0");
    boxes[4] = util::format_pattern(b, "0.0");
  };
  axis("MapX", d.map_x_boxes);
  axis("MapY", d.map_y_boxes);
}

}  // namespace orvex::import
