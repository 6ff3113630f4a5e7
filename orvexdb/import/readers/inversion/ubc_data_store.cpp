#include "import/readers/inversion/ubc_data_store.h"

#include "db/readings/electrode_location_index.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/inversion/inversion_pane.h"
#include "import/store/reading_store.h"
#include "util/numbers/number_format.h"

#include "dao/layer_state.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <utility>

namespace orvex::import {

namespace {

using kestrine::dao::Value;

bool pole_transmitter() {
  const std::string& name = db::current_reading().ArrayTypeName;
  return name == "Pole-Dipole" || name == "Pole-Pole";
}
bool pole_receiver() {
  const std::string& name = db::current_reading().ArrayTypeName;
  return name == "Dipole-Pole" || name == "Pole-Pole";
}

void take_xyz(ImportElectrode& e, const UbcFields& f, int32_t first, bool with_z) {
  e.X = f.value(first);
  e.Y = f.value(first + 1);
  if (with_z) e.Z = f.value(first + 2);
}
void copy_xyz(ImportElectrode& to, const ImportElectrode& from) {
  to.X = from.X;
  to.Y = from.Y;
  to.Z = from.Z;
}
void exchange_xyz(ImportElectrode& a, ImportElectrode& b) {
  std::swap(a.X, b.X);
  std::swap(a.Y, b.Y);
  std::swap(a.Z, b.Z);
}

std::optional<int32_t> whole_number(std::string_view text) {
  int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.as_text(); }
double double_of(const Value& v) {
  if (v.is_null()) throw std::runtime_error("A location value is Null");
  return v.as_double();
}

// The signed number of a line label (100S is -100).
double label_number(std::string label) {
  int32_t direction = 0;
  double number = 0;
  decode_line_label(0, 0, direction, label, number);
  return number;
}

void set_line(ImportDipole& d, const std::string& label, bool second) {
  if (second) {
    d.Line2 = label;
    d.Line2Number = label_number(label);
  } else {
    d.Line = label;
    d.LineNumber = label_number(label);
  }
}
void copy_line_to_second(ImportDipole& d) {
  d.Line2 = d.Line;
  d.Line2Number = d.LineNumber;
}

void exchange_transmitter_and_receiver(bool lines) {
  ImportState& s = import_state();
  const ImportElectrodes e = import_electrodes();
  std::swap(e.c1.Station, e.p1.Station);
  std::swap(e.c2.Station, e.p2.Station);
  exchange_xyz(e.c1, e.p1);
  exchange_xyz(e.c2, e.p2);
  if (!lines) return;
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  std::swap(tx.Line, rx.Line);
  std::swap(tx.LineNumber, rx.LineNumber);
  std::swap(tx.Line2, rx.Line2);
  std::swap(tx.Line2Number, rx.Line2Number);
}

void not_matched(const UbcFields& receiver) {
  append_to_pane_buffer("Data location was not matched in the database : " + receiver.text);
}

// Step 3: lines and coordinates of a 2-D datum; false when the datum is not placed.
bool place_2d(const UbcFields& receiver, UbcDatumOutcome& refused) {
  ImportState& s = import_state();
  ImportOptions& o = import_options();
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  const ImportElectrodes e = import_electrodes();
  if (o.import_use_location_table != 0) {
    const bool lines_given = !tx.Line.empty();
    const BoundCriteria c = ubc_2d_location_criteria();
    kestrine::dao::Recordset& rs = o.inversion_location_recordset;
    kestrine::dao::layer_state().current_sql = c.text;
    rs.FindFirst(c.text, c.values);
    // The recordset stays where it was when nothing matches: the row an earlier datum
    // found must not be taken for this one.
    if (rs.NoMatch()) {
      not_matched(receiver);
      return false;
    }
    if (!lines_given) {
      set_line(tx, text_of(rs.Fields("TxLine").value()), false);
      set_line(rx, text_of(rs.Fields("RxLine").value()), false);
    }
    if (o.location_table_has_tx2 != 0)
      set_line(tx, text_of(rs.Fields("Tx2Line").value()), true);
    else
      copy_line_to_second(tx);
    if (o.location_table_has_rx2 != 0)
      set_line(rx, text_of(rs.Fields("Rx2Line").value()), true);
    else
      copy_line_to_second(rx);
    const std::pair<ImportElectrode*, const char*> columns[] = {
        {&e.c1, "C1"}, {&e.c2, "C2"}, {&e.p1, "P1"}, {&e.p2, "P2"}};
    for (const auto& [electrode, name] : columns) {
      const std::string n = name;
      electrode->X = double_of(rs.Fields(n + "X").value());
      electrode->Y = double_of(rs.Fields(n + "Y").value());
      electrode->Z = double_of(rs.Fields(n + "Z").value());
    }
    return true;
  }
  if (tx.Line.empty() || tx.LineNumber == db::kNullValue) {
    kestrine::prompt::message_box("You need to specify the Tx line for 2D inversion data");
    refused = UbcDatumOutcome::Refused;
    return false;
  }
  copy_line_to_second(tx);
  rx.Line = rx.Line2 = tx.Line;
  rx.LineNumber = rx.Line2Number = tx.LineNumber;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(tx.Line.back())));
  const bool northing = letter == 'N' || letter == 'S';
  for (ImportElectrode* x : {&e.c1, &e.c2, &e.p1, &e.p2}) {
    x->X = northing ? x->Station : tx.LineNumber;
    x->Y = northing ? tx.LineNumber : x->Station;
    x->Z = 0;
  }
  return true;
}

std::array<double, 8> coordinate_list() {
  const ImportElectrodes e = import_electrodes();
  return {e.c1.X, e.c1.Y, e.c2.X, e.c2.Y, e.p1.X, e.p1.Y, e.p2.X, e.p2.Y};
}

// A line number of the 3-D list: the hole number of a downhole label.
double list_line_number(const std::string& label) {
  const ImportOptions& o = import_options();
  if (o.location_table_has_downhole == 0) return label_number(label);
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.drillhole_collars.open) return db::kNullValue;
  kestrine::dao::Recordset& rs = survey.drillhole_collars.rs;
  rs.FindFirst("HoleID = ?", {Value(label)});
  return rs.NoMatch() ? db::kNullValue : double_of(rs.Fields("HoleNumber").value());
}

// Step 4: the 3-D location list; true when an entry placed the datum.
bool place_by_location_list() {
  ImportState& s = import_state();
  const ImportOptions& o = import_options();
  db::ElectrodeLocationIndex& index = db::inversion_locations_index();
  std::array<double, 8> c = coordinate_list();
  int32_t p = db::find_location_by_coordinates(index, c);
  if (p < 0) {
    std::swap(c[4], c[6]);
    std::swap(c[5], c[7]);
    p = db::find_location_by_coordinates(index, c);
  }
  if (p < 0) return false;
  const int32_t k = index.coordinate_order.at(static_cast<size_t>(p));
  const auto& labels = index.line_names.at(static_cast<size_t>(k));
  const auto& stations = index.electrode_positions.at(static_cast<size_t>(k));
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  tx.Line = labels[0];
  tx.LineNumber = list_line_number(labels[0]);
  if (o.location_table_has_tx2 != 0) {
    tx.Line2 = labels[1];
    tx.Line2Number = list_line_number(labels[1]);
  } else {
    copy_line_to_second(tx);
  }
  rx.Line = labels[2];
  rx.LineNumber = list_line_number(labels[2]);
  if (o.location_table_has_rx2 != 0) {
    rx.Line2 = labels[3];
    rx.Line2Number = list_line_number(labels[3]);
  } else {
    copy_line_to_second(rx);
  }
  const ImportElectrodes e = import_electrodes();
  e.c1.Station = stations[0];
  e.c2.Station = stations[1];
  e.p1.Station = stations[2];
  e.p2.Station = stations[3];
  if (o.import_swap_tx_rx != 0) exchange_transmitter_and_receiver(true);
  return true;
}

BoundCriteria coordinate_criteria(bool map, bool exchanged) {
  const ImportElectrodes e = import_electrodes();
  const ImportElectrode& p1 = exchanged ? e.p2 : e.p1;
  const ImportElectrode& p2 = exchanged ? e.p1 : e.p2;
  const std::string prefix = map ? "MAP" : "";
  BoundCriteria c;
  const std::pair<const char*, const ImportElectrode*> terms[] = {
      {"C1", &e.c1}, {"C2", &e.c2}, {"P1", &p1}, {"P2", &p2}};
  for (const auto& [name, electrode] : terms) {
    for (const char axis : {'X', 'Y'}) {
      if (!c.text.empty()) c.text += " AND ";
      c.text += "ABS(" + prefix + name + axis + " - ?)<1";
      c.values.emplace_back(axis == 'X' ? electrode->X : electrode->Y);
    }
  }
  return c;
}

std::string coordinate_label(double number, bool easting) {
  const char* letter = easting ? (number >= 0 ? "E" : "W") : (number >= 0 ? "N" : "S");
  return util::format_pattern(std::fabs(number), "0", '.') + letter;
}

// Step 5: the stored reading at the datum's coordinates, or lines derived from them.
bool place_by_database(const UbcFields& receiver, const UbcDatumContext& context) {
  ImportState& s = import_state();
  const ImportOptions& o = import_options();
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  const ImportElectrodes e = import_electrodes();
  if (o.import_swap_tx_rx != 0) exchange_transmitter_and_receiver(false);
  if (context.coordinate_mode == 0 || context.coordinate_mode == 1) {
    const bool map = context.coordinate_mode == 1;
    kestrine::dao::Recordset& rs = db::survey_database().readings.rs;
    bool found = false;
    for (const bool exchanged : {false, true}) {
      const BoundCriteria c = coordinate_criteria(map, exchanged);
      kestrine::dao::layer_state().current_sql = c.text;
      rs.FindFirst(c.text, c.values);
      if (!rs.NoMatch()) {
        found = true;
        break;
      }
    }
    if (!found) {
      not_matched(receiver);
      return false;
    }
    set_line(tx, text_of(rs.Fields("TxLine").value()), false);
    set_line(tx, text_of(rs.Fields("Tx2Line").value()), true);
    set_line(rx, text_of(rs.Fields("RxLine").value()), false);
    set_line(rx, text_of(rs.Fields("Rx2Line").value()), true);
    e.c1.Station = double_of(rs.Fields("C1").value());
    e.c2.Station = double_of(rs.Fields("C2").value());
    e.p1.Station = double_of(rs.Fields("P1").value());
    e.p2.Station = double_of(rs.Fields("P2").value());
    return true;
  }
  const bool easting = o.import_line_direction == 2;
  for (ImportElectrode* x : {&e.c1, &e.c2, &e.p1, &e.p2}) x->Station = easting ? x->Y : x->X;
  auto line_of = [easting](const ImportElectrode& x) { return easting ? x.X : x.Y; };
  tx.LineNumber = line_of(e.c1);
  tx.Line2Number = line_of(e.c2);
  rx.LineNumber = line_of(e.p1);
  rx.Line2Number = line_of(e.p2);
  tx.Line = coordinate_label(tx.LineNumber, easting);
  tx.Line2 = coordinate_label(tx.Line2Number, easting);
  rx.Line = coordinate_label(rx.LineNumber, easting);
  rx.Line2 = coordinate_label(rx.Line2Number, easting);
  return true;
}

// Step 7: electrodes in drillholes take their Z, depth and electrode ID.
void look_up_drillhole_electrodes(const UbcDatumContext& context) {
  db::ReadingWithTexts& r = db::current_reading();
  r.DownholeDataType = 0;
  db::SurveyDatabase& survey = db::survey_database();
  if (!context.drillholes || !survey.drillhole_electrodes.open) return;
  const ImportState& s = import_state();
  kestrine::dao::Recordset& rs = survey.drillhole_electrodes.rs;
  const ImportElectrodes e = import_electrodes();
  const std::tuple<ImportElectrode*, const std::string*, double*> looked_up[] = {
      {&e.c1, &s.import_tx_dipole.Line, &r.C1electrodeID},
      {&e.c2, &s.import_tx_dipole.Line2, &r.C2electrodeID},
      {&e.p1, &s.import_rx_dipole.Line, &r.P1electrodeID},
      {&e.p2, &s.import_rx_dipole.Line2, &r.P2electrodeID}};
  for (const auto& [electrode, hole, id] : looked_up) {
    const std::string criteria = "HoleID = ? AND ABS(Station - ?) < 0.005";
    kestrine::dao::layer_state().current_sql = criteria;
    rs.FindFirst(criteria, {Value(*hole), Value(electrode->Station)});
    if (rs.NoMatch()) continue;
    electrode->Z = double_of(rs.Fields("Z").value());
    electrode->Depth = double_of(rs.Fields("Depth").value());
    *id = double_of(rs.Fields("ID").value());
    r.DownholeDataType = 1;
  }
}

// Step 8: the factor, the value and the error in the reading's units; returns F.
double set_values(const UbcFields& receiver, const UbcDatumContext& context) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportElectrodes e = import_electrodes();
  double f = 0;
  if (context.file_index == 0) {
    auto at = [&context](const ImportElectrode& x) {
      return context.three_d ? db::ElectrodePosition{x.X, x.Y, x.Depth}
                             : db::ElectrodePosition{x.Station, 0, x.Depth};
    };
    const double g = db::calculate_geometric_factor(at(e.p1), at(e.p2), at(e.c1), at(e.c2));
    f = db::stored_geometric_factor(g, r.DataType == db::DataType::FrequencyDomain);
  }
  const bool usable = std::fabs(f) > 0;
  const UbcValue v = ubc_value(receiver, context);
  if (context.file_index == 0) {
    const double volts = v.value * 1000;
    if (context.observed) {
      r.PrimaryVoltage = volts;
      r.ApparentResistivity = usable ? std::fabs(volts / 1000 / f) : v.value;
    } else {
      r.ApparentResistivityModel = usable ? std::fabs(volts / 1000 / f) : volts;
    }
    r.UseReading = usable ? -1 : 0;
    if (v.error != db::kNullData)
      r.ApparentResistivityError = usable ? std::fabs(v.error / f) : v.error;
  } else {
    if (context.observed)
      r.Mx = v.value;
    else
      r.MxModel = v.value;
    if (v.error != db::kNullData) r.MxError = v.error;
  }
  return f;
}

void copy_into_reading(double f, int32_t file_index) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportElectrodes e = import_electrodes();
  r.C1 = e.c1.Station;
  r.C2 = e.c2.Station;
  r.P1 = e.p1.Station;
  r.P2 = e.p2.Station;
  r.C1X = e.c1.X;
  r.C1Y = e.c1.Y;
  r.C2X = e.c2.X;
  r.C2Y = e.c2.Y;
  r.P1X = e.p1.X;
  r.P1Y = e.p1.Y;
  r.P2X = e.p2.X;
  r.P2Y = e.p2.Y;
  r.C1Z = e.c1.Z;
  r.C2Z = e.c2.Z;
  r.P1Z = e.p1.Z;
  r.P2Z = e.p2.Z;
  r.C1Depth = e.c1.Depth;
  r.C2Depth = e.c2.Depth;
  r.P1Depth = e.p1.Depth;
  r.P2Depth = e.p2.Depth;
  r.Dipole = static_cast<float>(std::fabs(e.p2.Station - e.p1.Station));
  copy_dipole_lines(r);
  if (file_index == 0) r.GeometricFactor = f;
}

}  // namespace

void read_ubc_transmitter(const UbcFields& f, bool three_d, bool general) {
  const ImportOptions& o = import_options();
  const ImportElectrodes e = import_electrodes();
  const bool c1_fixed = o.import_fixed_tx_electrode == 1;
  ImportElectrode& first = c1_fixed ? e.c2 : e.c1;
  ImportElectrode& second = c1_fixed ? e.c1 : e.c2;
  const bool remote = pole_transmitter() && o.import_tx_infinite != 0;
  if (!three_d) {
    first.Station = f.value(1);
    second.Station = f.value(2);
    if (remote) e.c2.Station = e.c1.Station;
    return;
  }
  if (general) {
    take_xyz(first, f, 1, true);
    take_xyz(second, f, 4, true);
  } else {
    take_xyz(first, f, 1, false);
    take_xyz(second, f, 3, false);
    e.c1.Z = e.c2.Z = 0;
  }
  if (remote) copy_xyz(e.c2, e.c1);
}

void read_ubc_receiver(const UbcFields& f, const UbcDatumContext& context) {
  const ImportOptions& o = import_options();
  const ImportElectrodes e = import_electrodes();
  const bool pole = pole_receiver();
  if (!context.three_d) {
    const int32_t first = context.layout == Ubc2dLayout::Blocked ? 1 : 3;
    e.p1.Station = f.value(first);
    e.p2.Station = f.value(first + 1);
    if (pole && o.import_fixed_rx_electrode == 1) std::swap(e.p1.Station, e.p2.Station);
    if (pole && o.import_rx_infinite != 0) e.p2.Station = e.p1.Station;
    return;
  }
  if (context.general_receiver) {
    take_xyz(e.p1, f, 1, true);
    take_xyz(e.p2, f, 4, true);
  } else {
    take_xyz(e.p1, f, 1, false);
    take_xyz(e.p2, f, 3, false);
  }
  if (pole && o.import_fixed_rx_electrode == 1) exchange_xyz(e.p1, e.p2);
  if (pole && o.import_rx_infinite != 0) copy_xyz(e.p2, e.p1);
}

UbcValue ubc_value(const UbcFields& f, const UbcDatumContext& context) {
  int32_t column = 5;
  if (!context.three_d && context.layout == Ubc2dLayout::Blocked) column = 3;
  if (context.three_d && context.general_receiver) column = 7;
  UbcValue v;
  v.value = f.value(column);
  if (context.observed) {
    if (f.count() > column) v.error = f.value(column + 1);
  } else if (context.three_d && !context.general_receiver && f.count() == 7) {
    v.error = f.value(6) - f.value(5);
  }
  return v;
}

std::optional<CompanionLine> parse_companion_line(const std::string& line) {
  std::string text = line;
  if (const auto bang = text.rfind('!'); bang != std::string::npos) text = text.substr(bang + 1);
  const UbcFields f = ubc_fields(kestrine::text::trim(text));
  if (f.count() < 2) return std::nullopt;
  const std::optional<int32_t> number = whole_number(f.fields[0]);
  const std::optional<int32_t> id = whole_number(f.fields[1]);
  if (!number || !id) return std::nullopt;
  CompanionLine c;
  c.running_number = *number;
  c.reading_id = *id;
  c.fields.assign(f.fields.begin() + 1, f.fields.end());
  return c;
}

BoundCriteria ubc_2d_location_criteria() {
  const ImportState& s = import_state();
  const int32_t survey_type = import_options().import_survey_type;
  const ImportDipole& tx = s.import_tx_dipole;
  const ImportElectrodes e = import_electrodes();
  BoundCriteria c;
  auto station = [&c](const char* column, double value) {
    if (!c.text.empty()) c.text += " AND ";
    c.text += std::string("ABS(") + column + " - ?) < 0.005";
    c.values.emplace_back(value);
  };
  if (!tx.Line.empty()) {
    c.text = "TxLine = ? AND RxLine = ?";
    c.values = {Value(kestrine::text::trim(tx.Line)),
                Value(kestrine::text::trim(s.import_rx_dipole.Line))};
  }
  const bool pole_tx =
      survey_type == db::SurveyType::PoleDipole || survey_type == db::SurveyType::PolePole;
  if (!pole_tx) station("C1", e.c1.Station);
  station("C2", e.c2.Station);
  if (survey_type != db::SurveyType::PolePole && survey_type != db::SurveyType::DipolePole)
    station("P1", e.p1.Station);
  station("P2", e.p2.Station);
  return c;
}

UbcDatumOutcome store_ubc_datum(const UbcFields& receiver, UbcDatumContext& context,
                                ReaderCall& call) {
  ImportState& s = import_state();
  const ImportOptions& o = import_options();
  const bool table = o.import_use_location_table != 0;
  if (!context.companion_open) {
    if (!context.three_d) {
      UbcDatumOutcome refused = UbcDatumOutcome::NotMatched;
      if (!place_2d(receiver, refused)) return refused;
    } else if (!(table && place_by_location_list()) && !place_by_database(receiver, context)) {
      return UbcDatumOutcome::NotMatched;
    }
  }
  if (!table && context.coordinate_mode == -1) {
    complete_reading_geometry(call);
  }
  look_up_drillhole_electrodes(context);
  const double f = set_values(receiver, context);
  if (!context.companion_open) copy_into_reading(f, context.file_index);
  // A datum a companion line placed is written into the row that line named, which the
  // store takes only on its merge road.
  const bool companion_row = context.companion_open && s.listed_reading_count > 0;
  const int16_t merge = table || companion_row ? -1 : 0;
  int32_t status = 0;
  store_data_record(call.owner, context.survey_file_id, s.import_file_type, 0, -1, merge,
                    s.result_downhole_type, context.file_index, db::current_reading(), status);
  return status < 0 ? UbcDatumOutcome::StoreRefused : UbcDatumOutcome::Stored;
}

}  // namespace orvex::import
