#include "mainwin/drillholes/tomography_import.h"

#include "base/angles.h"
#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/readings/current_reading_dataset.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "dbmaint/optional_tables.h"
#include "display/display_refresh.h"
#include "display/node/node_display_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/store/reading_store.h"
#include "mainwin/drillholes/drillhole_fields.h"
#include "paths/kept_folder.h"
#include "mainwin/drillholes/tomography_windows.h"
#include "processing/nodes/node_creation.h"
#include "processing/processing_state.h"
#include "util/dates/day_count.h"
#include "util/math/angles.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"
#include "util/runtime/file_dialogs.h"
#include "util/util_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Value;

constexpr const char* kInstrument = "Downhole Tomography File";
constexpr const char* kResistivityColumns = "ID      A      B      M      N";
constexpr double kPi = util::pi_as_stored;
constexpr double kTwoPi = 2 * kestrine::base::pi_as_stored;
// |D| at or below this gives no usable apparent resistivity.
constexpr double kSmallestTerm = 0.00001;
constexpr double kUnset = db::kNullValue;

// The file, line by line, each line trimmed.
class TomographyLines {
 public:
  explicit TomographyLines(const std::string& path) : in_(path, std::ios::binary) {
    if (!in_) throw std::runtime_error("File not found: " + path);
  }
  bool at_end() { return in_.peek() == std::char_traits<char>::eof(); }
  std::string next() { return kestrine::text::trim(util::read_text_line(in_)); }
  // The next line; reading past the end is an error of the file.
  std::string required(const char* looking_for) {
    if (at_end())
      throw std::runtime_error(std::string("Input past end of file looking for ") + looking_for);
    return next();
  }
  void skip_to(const char* keyword) {
    while (required(keyword) != keyword) {
    }
  }

 private:
  std::ifstream in_;
};

struct Collar {
  std::string hole;
  double rl = 0, map_x = 0, map_y = 0;
};

std::optional<Collar> find_collar(kestrine::dao::Recordset& collars, double cable) {
  collars.FindFirst("HoleNumber = ?", {Value(cable)});
  if (collars.NoMatch()) return std::nullopt;
  Collar c;
  c.hole = collars.Fields("HoleID").value().as_text();
  c.rl = collars.Fields("RL").value().as_double();
  c.map_x = db::field_value_or_null(collars.Fields("MapX").value());
  c.map_y = db::field_value_or_null(collars.Fields("MapY").value());
  return c;
}

// Step 7: one electrode line; false when the line is not of the format.
bool place_electrode(std::string line, kestrine::dao::Recordset& collars,
                     kestrine::dao::Recordset& electrodes) {
  const double cable = util::round_half_even(util::leading_number(util::next_token(line)));
  if (line.empty()) return false;
  const double number = util::leading_number(util::next_token(line));
  std::array<double, 4> values{};  // X, Y, Z and a value not stored
  for (double& v : values) {
    const std::optional<double> field = next_numeric_field(line);
    if (!field) return false;
    v = *field;
  }
  const std::optional<Collar> collar = find_collar(collars, cable);
  if (!collar) return true;
  auto edit = edit_or_add_row(electrodes, "HoleNumber = ? AND Station = ?",
                              {Value(cable), Value(util::round_half_even(number))});
  electrodes.Fields("HoleID") = Value(collar->hole);
  electrodes.Fields("HoleNumber") = Value(cable);
  electrodes.Fields("Station") = Value(number);
  electrodes.Fields("Depth") = Value(collar->rl - values[2]);
  electrodes.Fields("X") = Value(values[0]);
  electrodes.Fields("Y") = Value(values[1]);
  electrodes.Fields("Z") = Value(values[2]);
  edit.update();
  return true;
}

// One end of a reading (A, B, M or N) as its hole and electrode row place it.
struct ReadingEnd {
  double cable = 0, number = 0;
  std::string hole;
  int32_t id = 0;
  double x = 0, y = 0, z = 0, depth = 0, map_x = 0, map_y = 0;
};

bool locate_end(ReadingEnd& end, kestrine::dao::Recordset& collars,
                kestrine::dao::Recordset& electrodes) {
  const double cable = util::round_half_even(end.cable);
  const std::optional<Collar> collar = find_collar(collars, cable);
  if (!collar) return false;
  electrodes.FindFirst("HoleNumber = ? AND Station = ?",
                       {Value(cable), Value(util::round_half_even(end.number))});
  if (electrodes.NoMatch()) return false;
  end.hole = collar->hole;
  end.id = electrodes.Fields("ID").value().as_long();
  end.x = db::field_value_or_null(electrodes.Fields("X").value());
  end.y = db::field_value_or_null(electrodes.Fields("Y").value());
  end.z = db::field_value_or_null(electrodes.Fields("Z").value());
  end.depth = collar->rl - end.z;
  end.map_x = collar->map_x;
  end.map_y = collar->map_y;
  return true;
}

// The fields of a data line from 1; an empty text past the last.
class LineFields {
 public:
  explicit LineFields(std::string line) {
    while (!line.empty()) fields_.push_back(util::next_token(line));
  }
  std::string text(size_t k) const { return k <= fields_.size() ? fields_[k - 1] : std::string(); }
  std::optional<double> numeric(size_t k) const {
    return k <= fields_.size() ? numeric_field(fields_[k - 1]) : std::nullopt;
  }
  double leading(size_t k) const { return util::leading_number(text(k)); }

 private:
  std::vector<std::string> fields_;
};

// Resistivity layout, fields 10 on. False when a required field is missing.
bool read_resistivity_fields(const LineFields& f, int32_t n, double d, db::ReadingWithTexts& r) {
  const std::optional<double> resistivity = f.numeric(10);
  if (!resistivity) return false;
  r.ApparentResistivity = *resistivity;
  r.ApparentResistivityModel = kUnset;
  if (std::fabs(d) > kSmallestTerm) r.ApparentResistivity = std::fabs(*resistivity / d);
  if (!f.numeric(11)) return false;
  const std::optional<double> voltage = f.numeric(12);
  if (!voltage) return false;
  r.PrimaryVoltage = *voltage * 1000;
  const size_t windows = static_cast<size_t>(n);
  for (size_t i = 1; i <= windows; ++i) {
    const std::optional<double> value = f.numeric(12 + 2 * i);
    if (!value) return false;
    r.Mx = *value;
    for (int v = 4; v <= 6; ++v)
      r.ReadingData.at(v, static_cast<int32_t>(i)) = static_cast<float>(*value);
  }
  r.MxModel = kUnset;
  std::array<double, 4> tail{};  // SD, self potential, current, contact resistance
  for (size_t k = 0; k < tail.size(); ++k) {
    const std::optional<double> value = f.numeric(13 + 2 * windows + k);
    if (!value) return false;
    tail[k] = *value;
  }
  r.SD = tail[0];
  r.SelfPotential = tail[1];
  r.TransmitterCurrent = static_cast<float>(tail[2]);
  r.ContactResistance = tail[3];
  r.ReadingDateTime = tomography_date(f.text(17 + 2 * windows));
  r.ReadingChannel = static_cast<int32_t>(util::round_half_even(f.leading(19 + 2 * windows)));
  r.Gain = static_cast<float>(f.leading(21 + 2 * windows));
  return true;
}

// Voltage layout, fields 13 to 15.
void read_voltage_fields(const LineFields& f, double d, db::ReadingWithTexts& r) {
  const double factor = f.leading(13);
  // A factor of 0 gives no factor at all rather than an infinite one.
  r.GeometricFactor = factor != 0 ? 1 / (kPi * kPi * factor) : kUnset;
  r.PrimaryVoltage = f.leading(15) * 1000;
  r.TransmitterCurrent = 1000;
  if (std::fabs(d) > kSmallestTerm)
    r.ApparentResistivity = std::fabs(r.PrimaryVoltage / r.TransmitterCurrent / d) / kTwoPi;
  r.Mx = kUnset;
  r.MxModel = kUnset;
  r.ApparentResistivityModel = kUnset;
  r.ContactResistance = kUnset;
  r.ReadingChannel = 0;
  r.Gain = 1;
  r.ReadingDateTime = util::now_date();
}

void fill_dipole_end(import::ImportElectrode& e, const ReadingEnd& end) {
  // The store takes the cable and electrode numbers as the local position.
  e.X = end.cable;
  e.Y = end.number;
  e.Z = end.z;
  e.Depth = end.depth;
  e.MapX = end.map_x;
  e.MapY = end.map_y;
}

void fill_geometry(const std::array<ReadingEnd, 4>& ends, db::ReadingWithTexts& r) {
  const ReadingEnd& a = ends[0];
  const ReadingEnd& b = ends[1];
  const ReadingEnd& m = ends[2];
  const ReadingEnd& n = ends[3];
  r.TxLineNumber = a.cable;
  r.Tx2LineNumber = b.cable;
  r.RxLineNumber = m.cable;
  r.Rx2LineNumber = n.cable;
  r.TxLine = a.hole;
  r.Tx2Line = b.hole;
  r.RxLine = m.hole;
  r.Rx2Line = n.hole;
  r.C1 = a.number;
  r.C2 = b.number;
  r.P1 = m.number;
  r.P2 = n.number;
  r.C1electrodeID = a.id;
  r.C2electrodeID = b.id;
  r.P1electrodeID = m.id;
  r.P2electrodeID = n.id;
  r.C1X = a.x, r.C1Y = a.y, r.C1Z = a.z;
  r.C2X = b.x, r.C2Y = b.y, r.C2Z = b.z;
  r.P1X = m.x, r.P1Y = m.y, r.P1Z = m.z;
  r.P2X = n.x, r.P2Y = n.y, r.P2Z = n.z;
  r.C1Depth = a.depth;
  r.C2Depth = b.depth;
  r.P1Depth = m.depth;
  r.P2Depth = n.depth;
  r.MapC1X = a.map_x, r.MapC1Y = a.map_y;
  r.MapC2X = b.map_x, r.MapC2Y = b.map_y;
  r.MapP1X = m.map_x, r.MapP1Y = m.map_y;
  r.MapP2X = n.map_x, r.MapP2Y = n.map_y;
  r.Dipole = r.RxDipole = static_cast<float>(std::fabs(n.depth - m.depth));
  r.TxDipole = static_cast<float>(std::fabs(b.depth - a.depth));

  import::ImportState& s = import::import_state();
  fill_dipole_end(s.import_tx_dipole.ElectrodeA, a);
  fill_dipole_end(s.import_tx_dipole.ElectrodeB, b);
  fill_dipole_end(s.import_rx_dipole.ElectrodeA, m);
  fill_dipole_end(s.import_rx_dipole.ElectrodeB, n);
  s.import_tx_dipole.Line = a.hole;
  s.import_tx_dipole.LineNumber = a.cable;
  s.import_rx_dipole.Line = m.hole;
  s.import_rx_dipole.LineNumber = m.cable;
}

// Steps 11.1 to 11.6 for one data line; false when the line is skipped.
bool read_reading(const std::string& line, TomographyLayout layout, int32_t n,
                  kestrine::dao::Recordset& collars, kestrine::dao::Recordset& electrodes) {
  import::reset_reading_record(n);
  db::ReadingWithTexts& r = db::current_reading();
  const LineFields f(line);
  if (!f.numeric(1)) return false;
  std::array<ReadingEnd, 4> ends;
  for (size_t k = 0; k < ends.size(); ++k) {
    const std::optional<double> cable = f.numeric(2 + 2 * k);
    if (!cable) return false;
    ends[k].cable = *cable;
    ends[k].number = f.leading(3 + 2 * k);
    if (!locate_end(ends[k], collars, electrodes)) return false;
  }
  const auto position = [](const ReadingEnd& e) {
    return db::ElectrodePosition{e.x, e.y, e.depth};
  };
  const double g = db::calculate_geometric_factor(position(ends[2]), position(ends[3]),
                                                  position(ends[0]), position(ends[1]));
  const double d = g / (4 * kPi * kPi);
  if (layout == TomographyLayout::Resistivity) {
    if (!read_resistivity_fields(f, n, d, r)) return false;
    r.GeometricFactor = db::stored_geometric_factor(g, false);
  } else {
    read_voltage_fields(f, d, r);
  }
  fill_geometry(ends, r);
  r.ArrayTypeName = "Dipole-Dipole";
  r.SurveyType = db::code(db::SurveyType::DipoleDipole);
  r.DataType = db::code(db::DataType::TimeDomain);
  r.DownholeDataType = 3;
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.TotalChargeability = r.Mx;
  return true;
}

void set_import_settings() {
  import::import_state().import_file_type = 1;
  import::import_state().import_survey_type = db::code(db::SurveyType::DipoleDipole);
  import::ImportOptions& o = import::import_options();
  o.import_downhole_type = 3;
  o.import_array_name = "Dipole-Dipole";
  o.import_survey_type = db::code(db::SurveyType::DipoleDipole);
}

}  // namespace

TomographyLayout tomography_layout(std::string_view column_line) {
  if (column_line.find(kResistivityColumns) != std::string_view::npos)
    return TomographyLayout::Resistivity;
  const auto holds = [&](const char* word) {
    return column_line.find(word) != std::string_view::npos;
  };
  if (holds("ID") && holds("C_A") && holds("E_A")) return TomographyLayout::Voltage;
  return TomographyLayout::None;
}

double tomography_date(std::string_view field) {
  const auto part = [&](size_t from, size_t length) {
    return static_cast<int64_t>(util::leading_number(
        from < field.size() ? field.substr(from, length) : std::string_view()));
  };
  const int64_t year = part(0, 4), month = part(4, 2), day = part(6, 2);
  const int64_t seconds = part(9, 2) * 3600 + part(11, 2) * 60 + part(13, 2);
  const int64_t days = util::day_number(year, month, 1) + (day - 1);
  return util::date_value(days, 0) + static_cast<double>(seconds) / 86400.0;
}

TomographyImportResult import_tomography_file(const std::string& path) {
  // An edited copy is written back before readings are added.
  db::close_current_reading_dataset();
  dbmaint::create_drillhole_electrodes_table();
  dbmaint::create_drillhole_collars_table();
  TomographyLines lines(path);
  const std::string signature = lines.at_end() ? std::string() : lines.next();
  if (signature.empty() || signature.find("ERTLab") == std::string::npos)
    return TomographyImportResult::WrongFormat;

  TomographyWindows windows;
  for (std::string line = lines.required("#elec_start"); line != "#elec_start";
       line = lines.required("#elec_start"))
    windows.read_line(line);
  db::ReadingWithTexts& record = db::current_reading();
  if (windows.count > 0) {
    apply_tomography_windows(windows, processing::current_window_set());
    prepare_tomography_decay(windows, record);
  }

  const std::string electrode_columns = lines.required("the electrode columns");
  if (electrode_columns.find("Cbl") == std::string::npos &&
      electrode_columns.find("Cable") == std::string::npos)
    return TomographyImportResult::WrongFormat;
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Recordset& collars = survey.drillhole_collars.rs;
  kestrine::dao::Recordset& electrodes = survey.drillhole_electrodes.rs;
  {
    kestrine::dao::BulkWrite scope(survey.database);
    while (!lines.at_end()) {
      const std::string line = lines.next();
      if (line == "#elec_end") break;
      if (line.empty()) continue;
      if (!place_electrode(line, collars, electrodes)) return TomographyImportResult::WrongFormat;
    }
    scope.Commit();
  }

  if (db::store_data_record_setup(path, kInstrument) != 0) return TomographyImportResult::Ended;
  set_import_settings();
  int32_t owner = processing::select_or_create_node(0);
  if (owner < 0) return TomographyImportResult::Ended;

  lines.skip_to("#data_start");
  const TomographyLayout layout = tomography_layout(lines.required("the data columns"));
  if (layout == TomographyLayout::None) return TomographyImportResult::WrongFormat;
  if (layout == TomographyLayout::Resistivity) lines.required("the data units");

  const int32_t n = windows.count;
  const int32_t file_id = db::current_survey_file_id();
  {
    kestrine::dao::BulkWrite scope(survey.database);
    while (!lines.at_end()) {
      const std::string line = lines.next();
      if (line == "#data_end") break;
      if (line.empty() || !read_reading(line, layout, n, collars, electrodes)) continue;
      int32_t status = 0;
      import::store_data_record(owner, file_id, 1, -1, 0, 0, 0, 0, record, status);
      if (status != 0) return TomographyImportResult::Ended;
    }
    scope.Commit();
  }

  // The display starts again from the new readings (plot points, site map, first node
  // with data), in the coordinates it chooses afresh.
  display::display_controls().Combo_coordinates.deselect();
  int32_t status = 0;
  display::reset_database_display(status);
  db::append_audit_record("Readings Data Table", commands::audit_user(),
                          "Tomography electrode locations imported from: " + path);
  return TomographyImportResult::Imported;
}

void import_mpt_tomography_file() {
  if (util::util_state().program_busy) return;
  const kestrine::paths::KeptFolder folder;
  std::string path = "*.dat";
  int32_t status = 1;
  util::show_open_file_dialog(path,
                              "MPT tomography data Files (*.dat)|*.dat;*.data|All files (*.*)|*.*",
                              "Select MPT tomography File", 0, status);
  if (status != 0) return;
  TomographyImportResult result = TomographyImportResult::Ended;
  try {
    result = import_tomography_file(path);
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kElectrodeImportFailed, e);
    return;
  }
  if (result == TomographyImportResult::WrongFormat)
    kestrine::prompt::message_box(kWrongFileFormat);
  if (result == TomographyImportResult::Imported)
    kestrine::prompt::message_box("Tomography data import complete");
}

}  // namespace orvex::mainwin
